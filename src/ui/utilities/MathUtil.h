#pragma once

#include <string>
#include <string_view>

namespace Utilities {

class MathUtil {
public:
    // The short cash form of the price labels: 950, 1.5k, 12.3k, 1000.0k, 1.23m, 2.15b. Amounts of
    // four to six digits get one decimal, longer ones two; the suffix follows the thousands
    // exponent, which is worked out in single precision like the value itself. The decimal
    // separator is the one of the current C locale.
    static std::string NiceCash(int cash);
    // The same with a given decimal separator.
    static std::string NiceCash(int cash, std::string_view decimalSeparator);

    MathUtil() = delete;
};

} // namespace Utilities
