#pragma once
#include <stb_image.h>

#include <cstddef>
#include <filesystem>

#include "XvfbServer.h"

struct Pixel {
    int r, g, b;
};

// One screenshot of the game's window and the run that wrote it, read back as RGB.
struct Picture {
    XvfbServer::Run run;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;

    // Reads `file`; pixels stays null when there is none.
    void Load(const std::filesystem::path& file) {
        int channels = 0;
        pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    }
    void Free() {
        if (pixels) stbi_image_free(pixels);
        pixels = nullptr;
    }
    // (x, y) from the top-left corner, as the picture is stored.
    Pixel At(int x, int y) const {
        const unsigned char* p =
            pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};
