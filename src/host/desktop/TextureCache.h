#pragma once
#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <unordered_map>

struct Picture;

// GL textures of the content folder's pictures, loaded from PNG on first use and kept
// for the run. A picture that cannot be read is reported once and draws as plain colour.
class TextureCache {
public:
    // Pictures of this folder repeat (surfaces a material tiles over the world).
    static constexpr const char* kTiledFolder = "pictures/surfaces/";

    explicit TextureCache(std::filesystem::path contentRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `picture` (0 when it cannot be loaded). Fills in the picture's size.
    GLuint Get(Picture& picture);

private:
    GLuint Load(const std::string& relativePath, int& width, int& height);

    struct Entry {
        GLuint texture = 0;
        int width = 0, height = 0;
    };
    std::filesystem::path root_;
    std::unordered_map<std::string, Entry> textures_;
};
