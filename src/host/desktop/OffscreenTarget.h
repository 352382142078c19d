#pragma once
#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <vector>

// A framebuffer of its own (colour and depth) for rendering without a visible window,
// and for reading the result back as a PNG.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return complete_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void Bind() const;

    // Writes the target's pixels to `file` (PNG, top row first). Returns an empty string
    // on success, else the reason.
    std::string WritePng(const std::filesystem::path& file);

private:
    int width_, height_;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    bool complete_ = false;
    std::vector<unsigned char> pixels_;
};
