#include "weapons/WeaponStatText.h"

#include <charconv>

std::string WeaponStatText::Of(float value) {
    // Fixed notation of the largest float needs 39 digits, a sign and a point.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    return std::string(buf, end);
}
