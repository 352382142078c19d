#pragma once
#include <string>

// A 64 MB text stands in a case table as kHugeToken and is made only by the case that
// reads it: built at start-up, it cost every test process of the binary a second.
inline const std::string kHugeToken = "<64 MB of 'a'>";

inline std::string WithHugeText(std::string text) {
    if (const size_t at = text.find(kHugeToken); at != std::string::npos)
        text.replace(at, kHugeToken.size(), std::string(64u << 20, 'a'));
    return text;
}
