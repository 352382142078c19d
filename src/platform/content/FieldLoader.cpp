/*
 * Fills C++ fields from parsed JSON and reports each mismatch under its field path. Load opens a
 * frame for one JSON object and runs the caller's visit callback, which calls back into the typed
 * overloads with field names; Take finds the matching value and FieldScope adds the name to path_
 * while it is read. Record re-enters Load for nested objects, and Array hands out unnamed elements
 * through element_. Unknown keys can be reported only after the callback, once the declared names
 * are collected. Pictures, sounds, models, assets and templates come from folder_, while object
 * paths are looked up in objects_. An absent key leaves its field untouched.
 */
#include "platform/content/FieldLoader.h"

#include <cxxabi.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <typeindex>

#include "platform/content/ContentFolder.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Math.h"

using nlohmann::json;

namespace {

// The buffer from __cxa_demangle is allocated with malloc, so it is released with free, which also
// accepts the null of a failed call. On failure the mangled name itself is returned, so a message
// still names something.
std::string Demangled(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : mangled;
    std::free(text);
    return out;
}

// "fields_detail::RecordOf<WeaponsAsset>" -> "WeaponsAsset"
std::string RecordTypeName(const RecordAccess& record) {
    // typeid on the reference gives the dynamic type, which carries the record type as its
    // template argument. Taking the first '<' and the last '>' keeps nested arguments whole:
    // "A<B<C>>" gives "B<C>". A name without brackets is returned in full.
    std::string full = Demangled(typeid(record).name());
    size_t open = full.find('<'), close = full.rfind('>');
    return open == std::string::npos || close == std::string::npos ? full
                                                                   : full.substr(open + 1, close - open - 1);
}

std::string Quoted(std::string_view s) { return ContentReport::Quote(s); }

std::string NameList(const EnumNameList& names) {
    std::string out;
    for (size_t i = 0; i < names.count; ++i) out += (i ? ", " : "") + Quoted(names.names[i]);
    return out;
}

// Returns 0 to 15 for a digit in either case, or -1, which callers must test before doing
// arithmetic with it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"
bool ParseHexColor(const std::string& s, Color& out) {
    // The length test comes first, so s[0] exists and the digits after '#' form complete pairs;
    // s[i + 1] below therefore stays in range.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form is opaque. "#ff8000" gives 255/255 = 1, 128/255 =
    // about 0.502, 0 and alpha 1; with eight digits the fourth pair replaces the alpha.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[c] = float(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

}  // namespace

// Names the field while its value is read, so errors carry the full path.
class FieldLoader::FieldScope {
public:
    // A null name means an array element, whose "[i]" segment Array has already pushed, so nothing
    // is added here. Callers create the scope after Take has found a value, and the destructor
    // removes the segment on every early return.
    FieldScope(FieldLoader& l, const char* name) : l_(l), pushed_(name != nullptr) {
        if (pushed_) l_.path_.emplace_back(name);
    }
    ~FieldScope() {
        if (pushed_) l_.path_.pop_back();
    }
    // A copy would pop the same path segment a second time.
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    FieldLoader& l_;
    bool pushed_;
};

// Words for the "found ..." part of messages. Signed, unsigned and floating-point numbers are
// separate JSON types and share the default case.
std::string FieldLoader::Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a bool";
        default:
            return "a number";
    }
}

// `node` must be an object and must outlive the call, because the frame keeps a pointer to it.
// Calls nest: a Record field met during visit runs Load again one level deeper.
void FieldLoader::Load(const json& node, const std::function<void(FieldVisitor&)>& visit,
                       std::initializer_list<std::string_view> reserved) {
    // depth_ counts the frames in use, while frames_ only grows here and its entries are reused.
    // That is why a reused frame has its declared names cleared; leftovers would make unknown keys
    // of this object pass as known.
    if (frames_.size() == depth_) frames_.emplace_back();
    frames_[depth_].node = &node;
    frames_[depth_].declared.clear();
    ++depth_;
    for (const auto& key : file_.TakeDuplicates(node))
        FailAt(key, "given more than once (only the last one would count); keep one");
    visit(*this);
    // Has to follow visit, which fills the declared list. The frame is indexed afresh because
    // nested loads may have added to frames_ in the meantime.
    ReportUnknownKeys(frames_[depth_ - 1], reserved);
    --depth_;
}

// Keys are accepted when they are reserved by the caller or were asked for through Take. Only
// declared names are listed as suggestions, so reserved keys do not appear in the message.
void FieldLoader::ReportUnknownKeys(const Frame& frame, std::initializer_list<std::string_view> reserved) {
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        const std::string& key = it.key();
        auto is = [&](std::string_view k) { return k == key; };
        if (std::any_of(reserved.begin(), reserved.end(), is) ||
            std::any_of(frame.declared.begin(), frame.declared.end(), is))
            continue;
        std::string known;
        for (auto d : frame.declared) known += (known.empty() ? "" : ", ") + std::string(d);
        FailAt(key, "unknown field" + (known.empty() ? std::string(" (this type has no fields)")
                                                     : " (fields: " + known + ")"));
    }
}

// Returns the JSON value for a field, or null when the key is absent, which callers treat as "keep
// the current value". An explicit JSON null is different: it comes back as a valid pointer to a
// null value. A null name stands for the current array element.
const json* FieldLoader::Take(const char* name) {
    if (!name) return element_;
    Frame& frame = frames_[depth_ - 1];
    // Recorded before the lookup, so fields missing from the JSON still appear in the list of
    // known fields.
    frame.declared.emplace_back(name);
    auto it = frame.node->find(name);
    return it == frame.node->end() ? nullptr : &*it;
}

// Joins segments with dots, except before an index: "levels", "[2]", "count" becomes
// "levels[2].count". A non-empty `key` is appended as a last segment without changing path_.
std::string FieldLoader::PathTo(std::string_view key) const {
    std::string out;
    for (const auto& seg : path_) {
        if (!out.empty() && seg[0] != '[') out += '.';
        out += seg;
    }
    if (!key.empty()) out += (out.empty() ? "" : ".") + std::string(key);
    return out;
}

void FieldLoader::Fail(const std::string& message) { report_.Error(PathTo({}), message); }
void FieldLoader::FailAt(std::string_view key, const std::string& message) {
    report_.Error(PathTo(key), message);
}

// --- Plain values ---

void FieldLoader::Value(const char* name, bool& v) {
    // The pattern of the plain overloads: take the value, leave on absence, open the scope, then
    // assign only if the type fits. A bad value is reported and the field keeps what it had.
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (n->is_boolean())
        v = n->get<bool>();
    else
        Fail("expected a bool, found " + Describe(*n));
}

void FieldLoader::Value(const char* name, int32_t& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    const std::string range = "a whole number in -2147483648..2147483647";
    // Must be tested before is_number_integer, which is also true for unsigned values. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (n->is_number_unsigned()) {
        const uint64_t u = n->get<uint64_t>();
        if (u > uint64_t(INT32_MAX)) return Fail("expected " + range + ", found " + std::to_string(u));
        v = int32_t(u);
    } else if (n->is_number_integer()) {
        const int64_t i = n->get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return Fail("expected " + range + ", found " + std::to_string(i));
        v = int32_t(i);
    } else if (n->is_number_float()) {
        const double d = n->get<double>();
        // Whole numbers written in floating-point form are accepted: 1e3 loads as 1000, while 2.5
        // and 1e10 are refused. The range test must precede the cast, since converting an
        // out-of-range double to int32_t is undefined.
        if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX)
            return Fail("expected " + range + ", found " + n->dump());
        v = int32_t(d);
    } else {
        Fail("expected a whole number, found " + Describe(*n));
    }
}

void FieldLoader::Value(const char* name, float& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (!n->is_number()) return Fail("expected a number, found " + Describe(*n));
    const double d = n->get<double>();
    // A finite double may exceed what float can hold, for example 1e39, so it is checked before
    // narrowing.
    if (std::fabs(d) > FLT_MAX) return Fail("the number " + n->dump() + " is too large");
    v = float(d);
}

void FieldLoader::Value(const char* name, std::string& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (n->is_string())
        v = n->get<std::string>();
    else
        Fail("expected a string, found " + Describe(*n));
}

bool FieldLoader::ReadNumbers(const json& n, size_t minCount, size_t maxCount, float* out,
                              const char* shape) {
    // The size is checked only for arrays, and the limits are inclusive. maxCount must not exceed
    // the room in `out`, as nothing later bounds the writes.
    const bool sized = n.is_array() && n.size() >= minCount && n.size() <= maxCount;
    if (!sized || !std::all_of(n.begin(), n.end(), [](const json& e) { return e.is_number(); })) {
        Fail(std::string("expected ") + shape + ", found " +
             (n.is_array() ? "an array of " + std::to_string(n.size()) + " values" : Describe(n)));
        return false;
    }
    for (size_t i = 0; i < n.size(); ++i) {
        const double d = n[i].get<double>();
        if (std::fabs(d) > FLT_MAX) {
            Fail("the number " + n[i].dump() + " is too large");
            return false;
        }
        // Earlier entries are already written when a later number proves too large, so callers
        // read into a local array and use it only on true.
        out[i] = float(d);
    }
    return true;
}

void FieldLoader::Value(const char* name, Vec2& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    float f[2];
    if (ReadNumbers(*n, 2, 2, f, "[x, y]")) v = Vec2(f[0], f[1]);
}

void FieldLoader::Value(const char* name, Vec3& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    float f[3];
    if (ReadNumbers(*n, 3, 3, f, "[x, y, z]")) v = Vec3(f[0], f[1], f[2]);
}

void FieldLoader::Value(const char* name, Quat& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    float f[3];
    // The JSON holds three angles in degrees rather than quaternion components; Math::Euler makes
    // the rotation from them.
    if (ReadNumbers(*n, 3, 3, f, "Euler angles in degrees [x, y, z]")) v = Math::Euler(f[0], f[1], f[2]);
}

bool FieldLoader::ReadColor(const json& n, Color& out) {
    if (n.is_string()) {
        if (ParseHexColor(n.get<std::string>(), out)) return true;
        Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " +
             Quoted(n.get_ref<const std::string&>()));
        return false;
    }
    // With three numbers the fourth entry stays 1, giving an opaque colour that also passes the
    // range check below.
    float f[4] = {1, 1, 1, 1};
    if (!ReadNumbers(n, 3, 4, f, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"")) return false;
    // Array channels are fractions, so [255, 0, 0] is refused at its first value and the message
    // points to the hex form, where "#ff0000" means the same colour.
    for (float c : f)
        if (c < 0 || c > 1) {
            Fail("colour channels are 0..1 (found " + json(c).dump() +
                 "); write 0..255 values as \"#rrggbb\"");
            return false;
        }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

void FieldLoader::Value(const char* name, Color& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    Color c;
    if (ReadColor(*n, c)) v = c;
}

void FieldLoader::Value(const char* name, std::shared_ptr<Picture>& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    // An explicit null clears the field, unlike an absent key. A wrong type or a failed lookup is
    // reported and leaves the old picture in place; sounds and models follow the same steps.
    if (n->is_null()) return v.reset();
    if (!n->is_string()) return Fail("expected a picture name, found " + Describe(*n));
    std::string error;
    auto picture = folder_.PictureFor(n->get<std::string>(), error);
    if (!picture) return Fail(error);
    v = std::move(picture);
}

void FieldLoader::Value(const char* name, std::shared_ptr<AudioClip>& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (n->is_null()) return v.reset();
    if (!n->is_string()) return Fail("expected a sound name, found " + Describe(*n));
    std::string error;
    auto clip = folder_.ClipFor(n->get<std::string>(), error);
    if (!clip) return Fail(error);
    v = std::move(clip);
}

void FieldLoader::Value(const char* name, std::shared_ptr<SkinnedModel>& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (n->is_null()) return v.reset();
    if (!n->is_string()) return Fail("expected a model name, found " + Describe(*n));
    std::string error;
    auto model = folder_.ModelFor(n->get<std::string>(), error);
    if (!model) return Fail(error);
    v = std::move(model);
}

void FieldLoader::Value(const char* name, SceneName& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    // Null is not accepted here, unlike for pictures and references. The field stores only the
    // name, after the folder has agreed that it may be used.
    if (!n->is_string()) return Fail("expected a scene name, found " + Describe(*n));
    std::string error;
    if (!folder_.CheckSceneName(n->get_ref<const std::string&>(), error)) return Fail(error);
    v.name = n->get<std::string>();
}

void FieldLoader::EnumValue(const char* name, int32_t& v, EnumNameList names) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (!n->is_string()) return Fail("expected one of " + NameList(names) + ", found " + Describe(*n));
    const std::string& s = n->get_ref<const std::string&>();
    // The stored value is the position in `names`, so the list must follow the enum's numbering
    // from 0 without gaps: a match on the third name stores 2. The comparison is case-sensitive.
    for (size_t i = 0; i < names.count; ++i)
        if (s == names.names[i]) {
            v = int32_t(i);
            return;
        }
    Fail("expected one of " + NameList(names) + ", found " + Quoted(s));
}

// --- References ---

bool FieldLoader::ReadRefTarget(const json& n, bool allowComponent, RefTarget& out) {
    // The accepted forms, worded for the error messages. The component form is offered only when
    // the field can take one.
    const char* shape = allowComponent
                            ? "{\"object\": \"Path/To/Object\"} (optionally with \"component\": \"Type\"), "
                              "{\"template\": \"Name\"} or null"
                            : "{\"object\": \"Path/To/Object\"}, {\"template\": \"Name\"} or null";
    if (!n.is_object()) {
        Fail(std::string("expected a reference ") + shape + ", found " + Describe(n));
        return false;
    }
    for (const auto& key : file_.TakeDuplicates(n))
        Fail("reference key " + Quoted(key) + " given more than once");
    bool ok = true;
    for (auto it = n.begin(); it != n.end(); ++it) {
        // Chooses the string that the key fills. For a plain object reference "component" gets no
        // slot and is reported as unknown. The loop continues after a bad key, so one pass reports
        // them all.
        std::string* slot = it.key() == "object"                        ? &out.object
                            : it.key() == "template"                    ? &out.templateName
                            : allowComponent && it.key() == "component" ? &out.component
                                                                        : nullptr;
        if (!slot) {
            Fail("unknown reference key " + Quoted(it.key()) + "; expected " + shape);
            ok = false;
        } else if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            Fail("reference key " + Quoted(it.key()) + " needs a name, found " + Describe(*it));
            ok = false;
        } else {
            *slot = it->get<std::string>();
        }
    }
    // The two emptiness tests are equal when both names are missing or both are given.
    // {"component": "Button"} alone therefore fails, as does an object combined with a template.
    if (ok && out.object.empty() == out.templateName.empty()) {
        Fail(std::string("a reference names exactly one \"object\" or \"template\": ") + shape);
        ok = false;
    }
    return ok;
}

// Expects a target that passed ReadRefTarget. Each null result has already been reported, so
// callers simply return.
GameObject* FieldLoader::ResolveObject(const RefTarget& target) {
    if (!target.templateName.empty()) {
        std::string error;
        std::vector<std::string> templateErrors;
        GameObject* root = folder_.TemplateFor(target.templateName, error, templateErrors);
        if (!root) {
            Fail(error);
            // These lines already name the template's file, so they are added as they are instead
            // of under the current field.
            report_.AddLines(templateErrors);
        }
        return root;
    }
    // objects_ is null when the file being loaded has no objects of its own; templates can still
    // be referenced, as they were handled above.
    if (!objects_) {
        Fail("no object " + Quoted(target.object) +
             ": an asset file holds no objects (name a template instead)");
        return nullptr;
    }
    auto it = objects_->find(target.object);
    if (it == objects_->end()) {
        Fail("no object " + Quoted(target.object) +
             " in this file (paths start at the file's roots: \"Root/Child\")");
        return nullptr;
    }
    // A null entry marks a path shared by several objects. It is refused because choosing one
    // would be arbitrary.
    if (!it->second)
        Fail("the path " + Quoted(target.object) + " names more than one object; give them distinct names");
    return it->second;
}

void FieldLoader::ObjectRef(const char* name, Ref<GameObject>& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (n->is_null()) return v.SetSlot(nullptr);
    RefTarget target;
    if (!ReadRefTarget(*n, false, target)) return;
    if (GameObject* go = ResolveObject(target)) v = Ref<GameObject>(go);
}

void FieldLoader::ComponentRef(const char* name, ComponentRefAccess& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (n->is_null()) return v.SetSlot(nullptr);
    RefTarget target;
    if (!ReadRefTarget(*n, true, target)) return;
    GameObject* go = ResolveObject(target);
    if (!go) return;
    const std::string where =
        target.object.empty() ? "template " + Quoted(target.templateName) : "object " + Quoted(target.object);
    if (target.component.empty()) {
        // Without a component name, the first component that fits the field's type is used. The
        // result is remembered per object and type, including a null for "none", so repeated
        // references skip the search. Entries are not refreshed here, so the object's components
        // must be in place before its references are read.
        auto [first, fresh] = firstOfFieldType_.try_emplace({go, v.TypeName()});
        if (fresh) {
            v.BindOn(go);
            first->second = v.GetSlot();
        } else {
            v.SetSlot(first->second);
        }
        if (!first->second) Fail(where + " has no " + Demangled(v.TypeName()) + " component");
        return;
    }
    // Separates a type name that is not registered from a known type that this object lacks, which
    // is reported further down.
    if (!ComponentRegistry::ByName(target.component))
        return Fail("unknown component type " + Quoted(target.component));
    // A second cache, keyed by the written type name. The first component with exactly that name
    // wins, and a null entry records that there was none.
    auto [named, fresh] = firstNamed_.try_emplace({go, target.component});
    if (fresh)
        for (const auto& c : go->Components())
            if (std::strcmp(c->TypeName(), target.component.c_str()) == 0) {
                named->second = c.get();
                break;
            }
    if (!named->second) return Fail(where + " has no " + Quoted(target.component) + " component");
    // The name alone does not prove that the component fits the field, so the field itself
    // decides. On a mismatch the reference is cleared as well as reported.
    if (v.Accepts(named->second)) return v.SetSlot(named->second->Slot());
    v.SetSlot(nullptr);
    Fail("component " + Quoted(target.component) + " on " + where + " is not a " + Demangled(v.TypeName()));
}

void FieldLoader::AssetRef(const char* name, AssetAccess& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    // Clears the name together with the instance so that the two never disagree.
    if (n->is_null()) {
        v.Name().clear();
        return v.Bind(nullptr);
    }
    if (!n->is_string()) return Fail("expected an asset name, found " + Describe(*n));
    const std::string assetName = n->get<std::string>();
    std::string error;
    const ContentFolder::LoadedAsset* asset = folder_.Asset(assetName, error);
    if (!asset) return Fail(error);
    // The asset's own errors are passed on to this file's report, but they do not stop the binding
    // as long as the asset's type is known.
    report_.AddLines(asset->errors);
    if (!asset->entry) return;  // its own errors say why
    // The instance is held as shared_ptr<void>, so nothing in its type protects Bind. Comparing
    // the dynamic type of the field's record with the registered one must come first.
    RecordAccess* probe = v.Create();
    if (std::type_index(typeid(*probe)) != asset->entry->recordType)
        return Fail("asset " + Quoted(assetName) + " is a " + asset->entry->name + ", not a " +
                    RecordTypeName(*probe));
    v.Name() = assetName;
    v.Bind(asset->instance);
}

// --- Structure ---

void FieldLoader::Record(const char* name, RecordAccess& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (!n->is_object()) return Fail("expected an object with the record's fields, found " + Describe(*n));
    // Loads the nested object in its own frame, with no reserved keys. path_ still holds this
    // field's name, so errors inside get it as a prefix.
    Load(*n, [&](FieldVisitor& visitor) { v.VisitFields(visitor); }, {});
    // Runs after all fields are read, so it can compare them with each other, and it runs even if
    // some failed to load. A complaint about "min" inside "levels[2]" is reported as
    // "levels[2].min".
    v.Check([this](const std::string& field, const std::string& message) { FailAt(field, message); });
}

void FieldLoader::Array(const char* name, ArrayAccess& v) {
    const json* n = Take(name);
    if (!n) return;
    FieldScope scope(*this, name);
    if (!n->is_array()) return Fail("expected an array, found " + Describe(*n));
    // The array takes the length of the JSON array before any element is visited, so an empty one
    // empties the field.
    v.Resize(n->size());
    // An array inside an element overwrites element_; putting the old pointer back afterwards
    // leaves the enclosing element as it was.
    const json* outer = element_;
    for (size_t i = 0; i < n->size(); ++i) {
        element_ = &(*n)[i];
        path_.push_back("[" + std::to_string(i) + "]");
        // The element is expected to be read with a null name, which makes Take return element_
        // and FieldScope add nothing, since the index is already on the path.
        v.VisitElement(*this, i);
        path_.pop_back();
    }
    element_ = outer;
}
