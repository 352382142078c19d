#pragma once
#include <string>

// A picture from the content folder (PNG), by name. The desktop client loads the
// pixels; the engine only carries the reference. `path` is relative to content/.
struct Picture {
    std::string name;
    std::string path;
    int width = 0;  // pixels, 0 until known
    int height = 0;
};
