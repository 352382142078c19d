#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Fields.h"

// Data-asset record types by the name an asset file declares in its "type" key, so the
// loader can build a file on its own (validation) and check it against the record type
// of an Asset<T> field. Register each type once in its .cpp with SNIPER_ASSET(Type).
// A type whose fields name one another (a transition names a state) also declares
// `void Check(const FieldProblem& problem) const`, which the loader runs once its fields
// are set.
class AssetRegistry {
public:
    struct Entry {
        std::string name;
        // typeid of the field record wrapper of this type: what AssetAccess::Create() hands out.
        std::type_index recordType;
        std::function<std::shared_ptr<void>()> create;
        std::function<void(void* instance, FieldVisitor& v)> visitFields;
        std::function<void(const void* instance, const FieldProblem& problem)> check;  // may be empty
    };

    template <class T>
    static bool Register(const char* name) {
        Add(Entry{name, std::type_index(typeid(fields_detail::RecordOf<T>)),
                  [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
                  [](void* instance, FieldVisitor& v) { static_cast<T*>(instance)->Fields(v); },
                  CheckOf<T>()});
        return true;
    }
    static const Entry* ByName(const std::string& name);
    static const Entry* ByRecordType(std::type_index recordType);
    static std::vector<std::string> Names();

private:
    template <class T>
    static std::function<void(const void*, const FieldProblem&)> CheckOf() {
        if constexpr (requires(const T& t, const FieldProblem& p) { t.Check(p); })
            return [](const void* instance, const FieldProblem& p) {
                static_cast<const T*>(instance)->Check(p);
            };
        else
            return nullptr;
    }
    static void Add(Entry entry);
};

#define SNIPER_ASSET(T) \
    [[maybe_unused]] static const bool sniperAssetRegistered_##T = AssetRegistry::Register<T>(#T);
