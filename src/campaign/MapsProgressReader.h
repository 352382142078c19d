#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "campaign/MapsData.h"

// Reads a "SaveMapData" text into the campaign tree, matching records by position only;
// flags are read by SavedFlag.
// Stored entries beyond the authored tree are ignored (and counted); authored records
// beyond the stored arrays keep their flags. Text that is not a JSON object (or holds an
// entry that is not an object) is unreadable and changes nothing. A value SavedJson spoils
// (nested deeper than any save can, a number out of range, a member named twice) reads as
// absent and is named in `spoilt`.
class MapsProgressReader {
public:
    struct Result {
        bool readable = true;
        std::string error;     // why the text is unreadable
        std::string document;  // the parsed document, one line
        int surplus = 0;       // stored regions, groups and missions with no authored record
        std::string spoilt;    // the values left out, for a warning; empty when none
    };

    // Deeper than our own saves can nest (7 levels) by a margin; deeper is not ours.
    static constexpr int kMaxDepth = 16;

    static Result Read(const std::string& text, MapsData& tree);
};
