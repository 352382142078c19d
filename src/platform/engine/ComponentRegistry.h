#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/HandlerTable.h"

class Component;

// Component types by their content name, so files can name them and templates can be
// copied. Register each type once in its .cpp with SNIPER_COMPONENT(Type); a type with a
// `static const HandlerTable& Handlers()` registers its click handlers with it.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::function<std::unique_ptr<Component>(const Component&)> clone;
        const HandlerTable* handlers = nullptr;  // the type's `Handlers()`, if it has any
    };

    template <class T>
    static bool Register(const char* name) {
        Entry e{name,
                [] {
                    auto made = std::make_unique<T>();
                    made->SetFrameCalls(T::template FrameCallsOf<T>());
                    return made;
                },
                [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); }};
        if constexpr (requires { T::Handlers(); }) e.handlers = &T::Handlers();
        Add(std::type_index(typeid(T)), std::move(e));
        return true;
    }
    static const Entry* ByName(const std::string& name);
    static const Entry* ByType(std::type_index type);
    static std::vector<std::string> Names();

private:
    static void Add(std::type_index type, Entry entry);
};

#define SNIPER_COMPONENT(T) \
    [[maybe_unused]] static const bool sniperRegistered_##T = ComponentRegistry::Register<T>(#T);
