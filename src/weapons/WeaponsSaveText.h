#pragma once
#include <optional>
#include <string>
#include <vector>

class WeaponsAsset;

// The saved text of the catalogue's flags, one line:
//   {"Weapons":[ {"selected":"true", "WeaponsList":[ {"unlock":"true", "buy":"true", "selected":"true"} ]} ]}
// Every value is a quoted "true" / "false" (read back by SavedFlag); members are
// separated by ", ", arrays open with "[ " and close with " ]" (an empty one is "[  ]").
// Saved installs depend on this exact form.
class WeaponsSaveText {
public:
    struct Weapon {
        bool unlock = false;
        bool buy = false;
        bool selected = false;
    };
    struct Category {
        bool selected = false;
        std::vector<Weapon> weapons;
    };

    // Our saves nest 5 levels; deeper than this is not ours.
    static constexpr int kMaxDepth = 16;

    static std::string Write(const WeaponsAsset& asset);

    // The stored flags in stored order. A missing "Weapons" or "WeaponsList" reads as an
    // empty array and a missing flag as false. Text that is not this shape (bad JSON, an array
    // that is not one, an entry that is not an object) gives nullopt and `why`. A value
    // SavedJson spoils (nesting past kMaxDepth, a number out of range, a member named twice)
    // reads as absent, and `why` names it beside the flags read; else `why` is left empty.
    static std::optional<std::vector<Category>> Read(const std::string& text, std::string& why);
};
