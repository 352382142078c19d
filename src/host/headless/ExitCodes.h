#pragma once

// Process exit codes of sniper (the desktop client's kNoDisplay never leaves the process).
inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptFailed = 1;    // a script check or click failed
inline constexpr int kExitUsage = 2;           // bad command line or unparsable script
inline constexpr int kExitContentError = 3;    // content (or settings.json) is broken
inline constexpr int kExitInternalError = 4;   // a reader let malformed data through (a bug); nothing saved
inline constexpr int kExitDataFolderBusy = 5;  // another copy of the game is running on the data folder
inline constexpr int kExitNoDisplay = 6;       // no display, or no OpenGL 3.3, and no headless run asked for
