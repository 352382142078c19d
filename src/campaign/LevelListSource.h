#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Picture.h"

// What the level list needs of a wave director: how many levels it holds, their names
// and, where the director has them, a line about each and its place's picture, in level
// order. The wave director implements it beside being a component.
class LevelListSource {
public:
    virtual ~LevelListSource() = default;
    virtual int32_t LevelCount() const = 0;
    virtual std::string LevelName(int32_t index) const = 0;
    virtual std::string LevelDescription(int32_t) const { return {}; }
    virtual std::shared_ptr<Picture> LevelPreview(int32_t) const { return nullptr; }
};
