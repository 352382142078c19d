#pragma once

struct LaunchOptions;
class App;

// Runs the game in an SDL2 window with OpenGL 3.3 and Dear ImGui until the player
// quits or the engine asks to. With a screenshot requested it renders off screen
// (hidden window), writes the PNG at the asked time and quits. Returns the process
// exit code. Returns kNoDisplay without touching the app when no display can be
// opened, so the caller can fall back to headless or refuse; where a display is there
// but the window cannot open, and no headless run was asked for, it says so in a message box.
int RunDesktop(const LaunchOptions& options, App& app);

// Exit code of RunDesktop when no window can be opened (no display, no GL 3.3).
inline constexpr int kNoDisplay = 75;
