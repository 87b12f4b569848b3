/*
 * Shortens a cash amount to a label such as 12.3k. The integer's digit count picks the number of
 * decimals, while a single-precision logarithm picks the divisor and suffix, so the two choices
 * are independent. The digits come from std::to_chars, which ignores the locale, and the separator
 * is put in by hand.
 */
#include "ui/utilities/MathUtil.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Utilities {

namespace {

// Both tables are indexed by the same thousands exponent, so they must keep the same length and
// order.
constexpr std::array<std::string_view, 4> Suffixes = {"", "k", "m", "b"};
constexpr std::array<float, 4> Divisors = {1.0f, 1e3f, 1e6f, 1e9f};

// Expects a value that is not negative: 0 gives 1 and 1000 gives 4, but a negative one would skip
// the loop and give 1.
int DigitCount(std::int64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Writes v with exactly `decimals` decimals. The value is taken at the shortest decimal form that
// reads back as the same float (what the player would call the number), then rounded half away
// from zero, so 1.05 gives 1.1 and 1.25 gives 1.3 rather than the binary neighbours' digits.
void AppendFixed(std::string& out, float v, int decimals, std::string_view separator) {
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

    // All digits kept, then the decimal point goes `decimals` from the end.
    std::string digits(whole);
    // Missing decimals are filled with zeros: 2 with one decimal becomes the digits "20".
    for (int i = 0; i < decimals; ++i) {
        digits.push_back(static_cast<std::size_t>(i) < fraction.size() ? fraction[static_cast<std::size_t>(i)]
                                                                       : '0');
    }
    const bool roundUp = static_cast<std::size_t>(decimals) < fraction.size() &&
                         fraction[static_cast<std::size_t>(decimals)] >= '5';
    // The carry runs leftwards through the nines. For 9.96 with one decimal, "99" turns to "00"
    // and gains a leading 1, so "100" is written as 10.0.
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0) {
                digits.insert(digits.begin(), '1');
            }
        }
    }

    if (negative) {
        out.push_back('-');
    }
    // Measured after the carry, so an added leading digit falls into the whole part.
    const std::size_t wholeLength = digits.size() - static_cast<std::size_t>(decimals);
    out.append(digits, 0, wholeLength);
    if (decimals > 0) {
        out.append(separator);
        out.append(digits, wholeLength, std::string::npos);
    }
}

void AppendShortest(std::string& out, float v, std::string_view separator) {
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed);
    for (const char* c = buffer.data(); c != result.ptr; ++c) {
        if (*c == '.') {
            out.append(separator);
        } else {
            out.push_back(*c);
        }
    }
}

} // namespace

std::string MathUtil::NiceCash(int cash) {
    const std::lconv* conventions = std::localeconv();
    // A missing or empty locale separator falls back to a point.
    const char* point = conventions != nullptr ? conventions->decimal_point : nullptr;
    return NiceCash(cash,
                    point != nullptr && *point != '\0' ? std::string_view(point) : std::string_view("."));
}

std::string MathUtil::NiceCash(int cash, std::string_view decimalSeparator) {
    // Zero must leave here, since its logarithm is minus infinity and cannot be converted to an
    // index.
    if (cash == 0) {
        return "0";
    }
    // In 64 bits, so that the lowest int has an absolute value too.
    const std::int64_t absolute = std::llabs(static_cast<std::int64_t>(cash));
    const int digits = DigitCount(absolute);

    // For 12345 the logarithm is about 4.09, a third of it 1.36, so e is 1 and the value 12.345 is
    // written as 12.3k.
    const float exponent = std::log10(static_cast<float>(absolute)) / 3.0f;
    std::size_t e = static_cast<std::size_t>(std::trunc(exponent));
    // The largest int gives about 3.1, which is still the last entry; the clamp guards the table
    // lookups.
    if (e >= Suffixes.size()) {
        e = Suffixes.size() - 1;
    }
    const float v = static_cast<float>(cash) / Divisors[e];

    std::string out;
    // The count is that of the unrounded integer: 999999 has six digits and stays in thousands, so
    // 999.999 rounds to 1000.0k rather than moving on to 1.00m.
    if (digits <= 3) {
        AppendShortest(out, v, decimalSeparator);
    } else if (digits <= 6) {
        AppendFixed(out, v, 1, decimalSeparator);
    } else {
        AppendFixed(out, v, 2, decimalSeparator);
    }
    out.append(Suffixes[e]);
    return out;
}

} // namespace Utilities
