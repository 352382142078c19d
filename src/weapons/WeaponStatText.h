#pragma once
#include <string>

// A weapon statistic as every window shows it: plain decimal with only the digits the
// value needs ("2.5", "100", "0.1", "2000000"), never rounded to six digits nor written
// with an exponent, so the store and the adventure window always agree.
class WeaponStatText {
public:
    static std::string Of(float value);
};
