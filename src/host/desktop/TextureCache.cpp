/*
 * Turns picture paths into OpenGL textures, loading each path from disk once and keeping the
 * result until the cache is destroyed. Get looks the path up and calls Load on a miss; both need a
 * current OpenGL context.
 */
#include "host/desktop/TextureCache.h"

#include <stb_image.h>

#include "platform/engine/Log.h"
#include "platform/engine/Picture.h"

TextureCache::TextureCache(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

TextureCache::~TextureCache() {
    for (auto& [path, entry] : textures_)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
}

// A failed load is remembered too, as texture 0 with size 0, so a missing file is read and warned
// about just once.
GLuint TextureCache::Get(Picture& picture) {
    auto it = textures_.find(picture.path);
    if (it == textures_.end()) {
        Entry e;
        e.texture = Load(picture.path, e.width, e.height);
        it = textures_.emplace(picture.path, e).first;
    }
    // Written on every call, since several Picture objects may share a path and each needs the
    // size.
    picture.width = it->second.width;
    picture.height = it->second.height;
    return it->second.texture;
}

GLuint TextureCache::Load(const std::string& relativePath, int& width, int& height) {
    const std::filesystem::path file = root_ / relativePath;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, matching the upload format below.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Warning("Picture '" + relativePath + "' could not be read from " + file.string() + " (" +
                     stbi_failure_reason() + "); drawing it as plain colour.");
        width = height = 0;
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Shapes map their picture once (0..1) and widgets stretch theirs: repeating would only
    // bleed the opposite edge into the border. Surfaces (a material's tiling) repeat.
    const GLint wrap = relativePath.rfind(kTiledFolder, 0) == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // The search is pinned to position 0, so only a path that begins with the tiled folder
    // repeats.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    stbi_image_free(pixels);
    return texture;
}
