#pragma once
#include <cstdio>
#include <string>

// Holds what the process writes to its standard error while it lives: libraries that
// print for themselves (the sound system's back ends) are kept off the console, and
// their words can go through the game's log instead.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores standard error and returns what was written meanwhile (empty when the
    // capture could not be set up: the text then went to the console as usual).
    std::string Finish();

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};
