/*
 * Creates a framebuffer backed by two renderbuffers, and turns what was drawn into it into an
 * opaque PNG. The constructor records completeness for ok(), then callers Bind(), render and call
 * WritePng(), which reads through a pixel buffer kept between calls. Construction and destruction
 * both need a current GL context.
 */
#include "host/desktop/OffscreenTarget.h"

#include <stb_image_write.h>

#include <cstring>

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Completeness is judged while the framebuffer is still bound, after both attachments are in
    // place; the default framebuffer is bound again afterwards.
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

std::string OffscreenTarget::WritePng(const std::filesystem::path& file) {
    const size_t row = static_cast<size_t>(width_) * 4;
    pixels_.resize(row * static_cast<size_t>(height_));
    // glReadPixels reads the bound framebuffer, so this one is bound first, and it stays bound
    // after the call.
    Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    // GL reads bottom row first; PNG wants the top row first.
    std::vector<unsigned char> swap(row);
    // Stops at half the height: with 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays put.
    for (int y = 0; y < height_ / 2; ++y) {
        unsigned char* a = pixels_.data() + static_cast<size_t>(y) * row;
        unsigned char* b = pixels_.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The picture is opaque: widgets blended over the scene leave partial alpha behind.
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    if (!stbi_write_png(file.string().c_str(), width_, height_, 4, pixels_.data(), static_cast<int>(row)))
        return "cannot write " + file.string();
    return {};
}
