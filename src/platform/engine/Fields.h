#pragma once
// Field declarations: every component and record type lists its authored fields once,
// in a `void Fields(FieldVisitor& v)` member, with `v.Field("name", member)`. The same
// declaration loads content, checks it, and remaps references when a template is copied.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/math/MathTypes.h"

class GameObject;
class Component;
class FieldVisitor;
struct Picture;
struct AudioClip;
struct SkinnedModel;

// Names of an enum's values, index = value. Specialise with SNIPER_ENUM_NAMES.
template <class E>
struct EnumNames;

#define SNIPER_ENUM_NAMES(E, ...)                                                              \
    template <>                                                                                \
    struct EnumNames<E> {                                                                      \
        static constexpr std::array<const char*, std::size({__VA_ARGS__})> names{__VA_ARGS__}; \
    };

struct EnumNameList {
    const char* const* names;
    size_t count;
};

// A shared, read-mostly data asset (campaign tree, weapon catalogue, character list).
// Every field naming the same asset file shares one instance for the whole run.
// The loaded instance is shared; `name` is the asset file's name as authored.
template <class T>
struct Asset {
    using element_type = T;
    std::string name;
    std::shared_ptr<T> data;
    T* operator->() const { return data.get(); }
    T& operator*() const { return *data; }
    explicit operator bool() const { return data != nullptr; }
};

// The name of a scene of the content folder ("Menu"), authored as a string. Declared as a
// scene so the content check refuses a name that no scene file answers to; set like a
// string in code (`backSceneName = "Menu"`).
struct SceneName {
    std::string name;
    SceneName() = default;
    SceneName(std::string n) : name(std::move(n)) {}
    SceneName(const char* n) : name(n) {}
};

// How a record reports what its fields cannot show one by one (a name that must match an
// entry of another field): the field's path, such as "transitions[0].from", and the message.
using FieldProblem = std::function<void(const std::string& field, const std::string& message)>;

// Type-erased access to a vector field, so visitors need not know the element type.
class ArrayAccess {
public:
    virtual ~ArrayAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    // Visits element i as an unnamed field of the visitor's current node.
    virtual void VisitElement(FieldVisitor& v, size_t i) = 0;
};

// Type-erased access to a nested record (a struct with a Fields member).
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void VisitFields(FieldVisitor& v) = 0;
    // What the loaded fields cannot show one by one, for a record with
    // `void Check(const FieldProblem&) const`.
    virtual void Check(const FieldProblem&) const {}
};

// A reference field to a component type: lets a visitor check and bind the target.
class ComponentRefAccess {
public:
    virtual ~ComponentRefAccess() = default;
    virtual const char* TypeName() const = 0;
    // Whether `component` can be held by this field (is of the field's type).
    virtual bool Accepts(const Component* component) const = 0;
    // Binds to the first component of the field's type on `object`, or returns false.
    virtual bool BindOn(GameObject* object) = 0;
    virtual SlotHandle GetSlot() const = 0;
    // Only for a slot of a component of the same type (template copies remap this way).
    virtual void SetSlot(SlotHandle slot) = 0;
};

// A data-asset field: the visitor supplies the asset's file name and its loaded record.
class AssetAccess {
public:
    virtual ~AssetAccess() = default;
    virtual std::string& Name() = 0;               // asset name, as authored
    virtual RecordAccess* Create() = 0;            // makes a fresh instance to fill
    virtual std::shared_ptr<void> Instance() = 0;  // the bound instance (may be null)
    virtual void Bind(std::shared_ptr<void> instance) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // A name of nullptr means "the current node itself" (array elements).
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int32_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vec2& v) = 0;
    virtual void Value(const char* name, Vec3& v) = 0;
    // Rotations are authored as Euler angles in degrees.
    virtual void Value(const char* name, Quat& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Value(const char* name, std::shared_ptr<Picture>& v) = 0;
    virtual void Value(const char* name, std::shared_ptr<AudioClip>& v) = 0;
    virtual void Value(const char* name, std::shared_ptr<SkinnedModel>& v) = 0;
    virtual void Value(const char* name, SceneName& v) = 0;
    virtual void EnumValue(const char* name, int32_t& v, EnumNameList names) = 0;
    // An object in the same file, or a template (spawnable object tree).
    virtual void ObjectRef(const char* name, Ref<GameObject>& v) = 0;
    virtual void ComponentRef(const char* name, ComponentRefAccess& v) = 0;
    virtual void AssetRef(const char* name, AssetAccess& v) = 0;
    virtual void Record(const char* name, RecordAccess& v) = 0;
    virtual void Array(const char* name, ArrayAccess& v) = 0;

    template <class T>
    void Field(const char* name, T& value);
};

namespace fields_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {};
template <class T>
concept HasFields = requires(T t, FieldVisitor& v) {
    t.Fields(v);
};
template <class T>
concept HasTypeName = requires {
    T::TypeName;
};

template <class T>
class RecordOf final : public RecordAccess {
public:
    explicit RecordOf(T& r) : r_(r) {}
    void VisitFields(FieldVisitor& v) override { r_.Fields(v); }
    void Check(const FieldProblem& problem) const override {
        if constexpr (requires(const T& t) { t.Check(problem); }) r_.Check(problem);
    }

private:
    T& r_;
};

template <class T>
class ArrayOf final : public ArrayAccess {
public:
    explicit ArrayOf(std::vector<T>& vec) : vec_(vec) {}
    size_t Size() const override { return vec_.size(); }
    void Resize(size_t n) override { vec_.resize(n); }
    void VisitElement(FieldVisitor& v, size_t i) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = vec_[i];  // vector<bool> has no element references
            v.Field(nullptr, b);
            vec_[i] = b;
        } else {
            v.Field(nullptr, vec_[i]);
        }
    }

private:
    std::vector<T>& vec_;
};

template <class T>
class AssetOf final : public AssetAccess {
public:
    explicit AssetOf(Asset<T>& a) : p_(a.data), name_(a.name) {}
    std::string& Name() override { return name_; }
    RecordAccess* Create() override {
        fresh_ = std::make_shared<T>();
        rec_ = std::make_unique<RecordOf<T>>(*fresh_);
        return rec_.get();
    }
    std::shared_ptr<void> Instance() override { return fresh_ ? fresh_ : p_; }
    void Bind(std::shared_ptr<void> instance) override { p_ = std::static_pointer_cast<T>(instance); }

private:
    std::shared_ptr<T>& p_;
    std::string& name_;
    std::shared_ptr<T> fresh_;
    std::unique_ptr<RecordOf<T>> rec_;
};
}  // namespace fields_detail

// Defined in Component.h / GameObject.h (needs the full types).
template <class T>
class ComponentRefOf;

template <class T>
void FieldVisitor::Field(const char* name, T& value) {
    using namespace fields_detail;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                  std::is_same_v<T, Quat> || std::is_same_v<T, Color> ||
                  std::is_same_v<T, std::shared_ptr<Picture>> ||
                  std::is_same_v<T, std::shared_ptr<AudioClip>> ||
                  std::is_same_v<T, std::shared_ptr<SkinnedModel>> || std::is_same_v<T, SceneName>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int32_t raw = static_cast<int32_t>(value);
        EnumValue(name, raw, EnumNameList{EnumNames<T>::names.data(), EnumNames<T>::names.size()});
        value = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        ObjectRef(name, value);
    } else if constexpr (IsAsset<T>::value) {
        AssetOf<typename T::element_type> access(value);
        AssetRef(name, access);
    } else if constexpr (IsRef<T>::value) {
        ComponentRefOf<typename T::element_type> access(value);
        ComponentRef(name, access);
    } else if constexpr (IsVector<T>::value) {
        ArrayOf<typename T::value_type> access(value);
        Array(name, access);
    } else if constexpr (HasFields<T>) {
        RecordOf<T> access(value);
        Record(name, access);
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}
