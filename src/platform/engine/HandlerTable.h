#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Fields.h"

class Component;

// What a handler reads from a binding's authored argument: nothing, an index ("3"), a
// pair of indices ("0,2"), a number ("0.5") or the text as is.
enum class HandlerArg { None, Index, IndexPair, Number, Text };

// A binding's argument, read for the handler's kind.
struct HandlerValue {
    int first = 0;
    int second = 0;
    float number = 0;
    const std::string* text = nullptr;
};

// The handlers of one component type that authored content calls by name (a button's
// click bindings), each with the argument it reads. A type declares its table once, in a
// static `Handlers()` member that SNIPER_COMPONENT registers; the content check refuses a
// binding that names a handler the table lacks or an argument its kind cannot read.
class HandlerTable {
public:
    using Call = std::function<void(Component&, const HandlerValue&)>;
    struct Entry {
        std::string_view name;
        HandlerArg kind;
        Call call;

        Entry(std::string_view n, HandlerArg k, Call c) : name(n), kind(k), call(std::move(c)) {}
        template <class T>
        Entry(std::string_view n, void (T::*m)())
            : Entry(n, HandlerArg::None,
                    [m](Component& c, const HandlerValue&) { (static_cast<T&>(c).*m)(); }) {}
        template <class T>
        Entry(std::string_view n, void (T::*m)(int))
            : Entry(n, HandlerArg::Index,
                    [m](Component& c, const HandlerValue& v) { (static_cast<T&>(c).*m)(v.first); }) {}
        template <class T>
        Entry(std::string_view n, void (T::*m)(int, int))
            : Entry(n, HandlerArg::IndexPair, [m](Component& c, const HandlerValue& v) {
                  (static_cast<T&>(c).*m)(v.first, v.second);
              }) {}
        template <class T>
        Entry(std::string_view n, void (T::*m)(float))
            : Entry(n, HandlerArg::Number,
                    [m](Component& c, const HandlerValue& v) { (static_cast<T&>(c).*m)(v.number); }) {}
        template <class T>
        Entry(std::string_view n, void (T::*m)(const std::string&))
            : Entry(n, HandlerArg::Text,
                    [m](Component& c, const HandlerValue& v) { (static_cast<T&>(c).*m)(*v.text); }) {}
        template <class T>
        Entry(std::string_view n, void (T::*m)(std::string))
            : Entry(n, HandlerArg::Text,
                    [m](Component& c, const HandlerValue& v) { (static_cast<T&>(c).*m)(*v.text); }) {}
    };

    // A table part several types offer alike (see CommonHandlers), declared once.
    using Part = std::reference_wrapper<const HandlerTable>;

    HandlerTable(std::initializer_list<Entry> entries) : entries_(entries) {}
    // The entries of `parts`, then the type's own; each name may stand only once.
    HandlerTable(std::initializer_list<Part> parts, std::initializer_list<Entry> own);

    // A handler whose body is not one member: `f(T&, const HandlerValue&)`.
    template <class T, class F>
    static Entry With(std::string_view name, HandlerArg kind, F f) {
        return Entry(name, kind, [f](Component& c, const HandlerValue& v) { f(static_cast<T&>(c), v); });
    }

    // A handler of a yes/no text: "true" or "1" is yes, anything else no.
    template <class T>
    static Entry Flag(std::string_view name, void (T::*m)(bool)) {
        return With<T>(name, HandlerArg::Text,
                       [m](T& t, const HandlerValue& v) { (t.*m)(*v.text == "true" || *v.text == "1"); });
    }

    // This type's handler `name`, or null.
    const Entry* Find(std::string_view name) const;
    // Calls `name` on `component` (of this table's type) with `argument`. Returns false
    // when there is no such handler; an argument that does not read is refused with a
    // warning and the handler does nothing.
    bool Invoke(Component& component, std::string_view name, const std::string& argument) const;

    // The handlers' names, for messages: "a, b, c".
    std::string Names() const;
    // Reports under "argument" an authored argument that `entry` cannot read.
    static void CheckArgument(const Entry& entry, const std::string& argument, const FieldProblem& problem);

    // Reads `argument` for `kind`; false when it does not read.
    static bool Read(HandlerArg kind, const std::string& argument, HandlerValue& out);
    // What `kind` needs, for messages ("a whole number").
    static const char* Expected(HandlerArg kind);

private:
    void Add(const Entry& entry);

    std::vector<Entry> entries_;
};
