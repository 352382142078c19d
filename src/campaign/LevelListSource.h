#pragma once
#include <cstdint>
#include <string>

// What the level list needs of a wave director: how many levels it holds and their
// names, in level order. The wave director implements it beside being a component.
class LevelListSource {
public:
    virtual ~LevelListSource() = default;
    virtual int32_t LevelCount() const = 0;
    virtual std::string LevelName(int32_t index) const = 0;
};
