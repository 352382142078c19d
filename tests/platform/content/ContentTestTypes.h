#pragma once
// Component and asset types the content tests load; registered in ContentTestTypes.cpp.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/content/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HandlerTable.h"
#include "platform/engine/Picture.h"

enum class CtMode { Idle, Patrol, Hunt };
SNIPER_ENUM_NAMES(CtMode, "Idle", "Patrol", "Hunt")

struct CtWave {
    int32_t count = 0;
    float delay = 0;
    std::vector<std::string> tags;
    void Fields(FieldVisitor& v) {
        v.Field("count", count);
        v.Field("delay", delay);
        v.Field("tags", tags);
    }
};

struct CtCatalogue {
    std::vector<std::string> names;
    Ref<GameObject> model;
    std::shared_ptr<Picture> icon;
    void Fields(FieldVisitor& v) {
        v.Field("names", names);
        v.Field("model", model);
        v.Field("icon", icon);
    }
};

struct CtOtherAsset {
    int32_t x = 0;
    void Fields(FieldVisitor& v) { v.Field("x", x); }
};

class CtTarget : public Component {
public:
    int32_t hp = 0;
    void Fields(FieldVisitor& v) override { v.Field("hp", hp); }
    // Click handlers, so bindings to it can be checked.
    void Heal(int amount) { hp += amount; }
    void Reset() { hp = 0; }
    static const HandlerTable& Handlers() {
        static const HandlerTable table{{"Heal", &CtTarget::Heal}, {"Reset", &CtTarget::Reset}};
        return table;
    }
};

// Every kind of field; counts its creation and records what it saw then.
class CtEverything : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    Vec2 size{0, 0};
    Vec3 offset{0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    CtMode mode = CtMode::Idle;
    std::shared_ptr<Picture> icon;
    std::shared_ptr<AudioClip> sound;
    Ref<GameObject> target;
    Ref<GameObject> prefab;
    Ref<CtTarget> targetComponent;
    CtWave wave;
    std::vector<CtWave> waves;
    std::vector<int32_t> numbers;
    std::vector<bool> flags;
    std::vector<std::vector<float>> grid;
    std::vector<Ref<GameObject>> refs;
    Asset<CtCatalogue> catalogue;
    SceneName nextScene;

    int createdCount = 0;
    int countAtCreate = -1;

    void OnCreate() override {
        ++createdCount;
        countAtCreate = count;
    }
    void Fields(FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Field("mode", mode);
        v.Field("icon", icon);
        v.Field("sound", sound);
        v.Field("target", target);
        v.Field("prefab", prefab);
        v.Field("targetComponent", targetComponent);
        v.Field("wave", wave);
        v.Field("waves", waves);
        v.Field("numbers", numbers);
        v.Field("flags", flags);
        v.Field("grid", grid);
        v.Field("refs", refs);
        v.Field("catalogue", catalogue);
        v.Field("nextScene", nextScene);
    }
};

// A fresh folder under the system temp folder, removed again with the object.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    // Writes `text` to the relative path, creating folders on the way.
    void Write(const std::string& relative, const std::string& text) const;
    void WriteAll(const std::map<std::string, std::string>& files) const;
    // A minimal PNG header (what the loader reads) of the given size.
    void WritePng(const std::string& relative, uint32_t width, uint32_t height) const;
    // A PCM WAV file with `frames` frames of silence.
    void WriteWav(const std::string& relative, uint16_t channels, uint32_t rate, uint32_t frames) const;
    // Opens the folder (failing the test if it cannot).
    void Open(ContentFolder& folder) const;

private:
    std::filesystem::path dir_;
};

std::string JoinedLines(const std::vector<std::string>& lines);
