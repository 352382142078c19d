#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentReport.h"
#include "platform/content/JsonFile.h"
#include "platform/engine/Fields.h"

class ContentFolder;
class GameObject;

// Loads authored JSON values into the fields a type declares. Every problem goes to the
// report with the field's path and loading carries on, leaving the field at its default.
// Object paths resolve through `objects` (the file's objects by path; a null entry marks
// a path that names more than one); asset files have none and may name templates only.
class FieldLoader final : public FieldVisitor {
public:
    using ObjectIndex = std::unordered_map<std::string, GameObject*>;

    FieldLoader(ContentFolder& folder, JsonFile& file, ContentReport& report, const ObjectIndex* objects)
        : folder_(folder), file_(file), report_(report), objects_(objects) {}

    // Loads the keys of the JSON object `node` into the fields `visit` declares. Keys in
    // `reserved` belong to the caller; any other key no field takes is reported unknown.
    void Load(const nlohmann::json& node, const std::function<void(FieldVisitor&)>& visit,
              std::initializer_list<std::string_view> reserved);

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int32_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vec2& v) override;
    void Value(const char* name, Vec3& v) override;
    void Value(const char* name, Quat& v) override;
    void Value(const char* name, Color& v) override;
    void Value(const char* name, std::shared_ptr<Picture>& v) override;
    void Value(const char* name, std::shared_ptr<AudioClip>& v) override;
    void Value(const char* name, std::shared_ptr<SkinnedModel>& v) override;
    void Value(const char* name, SceneName& v) override;
    void EnumValue(const char* name, int32_t& v, EnumNameList names) override;
    void ObjectRef(const char* name, Ref<GameObject>& v) override;
    void ComponentRef(const char* name, ComponentRefAccess& v) override;
    void AssetRef(const char* name, AssetAccess& v) override;
    void Record(const char* name, RecordAccess& v) override;
    void Array(const char* name, ArrayAccess& v) override;

    // "a string", "an array", ... for messages.
    static std::string Describe(const nlohmann::json& value);

private:
    struct Frame {
        const nlohmann::json* node = nullptr;
        std::vector<std::string_view> declared;
    };
    struct RefTarget {
        std::string object, templateName, component;
    };
    class FieldScope;

    const nlohmann::json* Take(const char* name);
    void Fail(const std::string& message);
    void FailAt(std::string_view key, const std::string& message);
    std::string PathTo(std::string_view key) const;
    void ReportUnknownKeys(const Frame& frame, std::initializer_list<std::string_view> reserved);
    bool ReadNumbers(const nlohmann::json& n, size_t minCount, size_t maxCount, float* out,
                     const char* shape);
    bool ReadColor(const nlohmann::json& n, Color& out);
    bool ReadRefTarget(const nlohmann::json& n, bool allowComponent, RefTarget& out);
    GameObject* ResolveObject(const RefTarget& target);

    ContentFolder& folder_;
    JsonFile& file_;
    ContentReport& report_;
    const ObjectIndex* objects_;
    std::vector<Frame> frames_;  // open records; reused between records
    size_t depth_ = 0;
    const nlohmann::json* element_ = nullptr;  // the array element being visited
    std::vector<std::string> path_;            // field path segments ("levels", "[2]", "count")
    // Component lookups on an object, by field type or by registered name, kept for the
    // file: many references into one object of many components would rescan them all.
    using Lookup = std::pair<const GameObject*, std::string>;
    std::map<Lookup, SlotHandle> firstOfFieldType_;
    std::map<Lookup, const Component*> firstNamed_;
};
