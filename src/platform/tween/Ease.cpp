/*
 * Turns a time fraction into an eased value and maps easings to and from their names. EaseValue
 * settles both ends itself and hands what lies strictly between 0 and 1 to Fraction, which runs a
 * tweeny curve or, for a back curve with another overshoot, one of the local formulas. The
 * fraction is then scaled onto the caller's range. Both name lookups search the same EnumTraits
 * table.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

namespace Platform {

namespace {

// The back curves with a chosen overshoot; the library's own use the default one.
float BackIn(float t, float s) {
    // For a positive s the result stays negative until t passes s / (s + 1). With s = 2 and t =
    // 0.5 it is 0.25 * (1.5 - 2) = -0.125.
    return t * t * ((s + 1.0f) * t - s);
}

float BackOut(float t, float s) {
    // Shifting t to -1..0 mirrors BackIn, so the curve passes 1 before settling: s = 2 and t = 0.5
    // give 1.125.
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float BackInOut(float t, float s) {
    s *= 1.525f;
    // Each half of the time runs one back curve at half height. Both formulas give 0.5 at the
    // midpoint, so the halves join without a jump.
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * (t * t * ((s + 1.0f) * t - s));
    }
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

// The eased fraction for 0 < t < 1. The curves are always run from 0 to 1 and then scaled, so
// every curve treats any pair of end values alike.
float Fraction(Ease ease, float t, float overshoot) {
    using E = tweeny::easing;
    constexpr float a = 0.0f;
    constexpr float b = 1.0f;
    switch (ease) {
    // The tween manager replaces Unset before storing an easing, so this case serves direct
    // callers of EaseValue.
    case Ease::Unset:
    case Ease::Linear:
        return E::linear.run(t, a, b);
    case Ease::InSine:
        return E::sinusoidalIn.run(t, a, b);
    case Ease::OutSine:
        return E::sinusoidalOut.run(t, a, b);
    case Ease::InOutSine:
        return E::sinusoidalInOut.run(t, a, b);
    case Ease::InQuad:
        return E::quadraticIn.run(t, a, b);
    case Ease::OutQuad:
        return E::quadraticOut.run(t, a, b);
    case Ease::InOutQuad:
        return E::quadraticInOut.run(t, a, b);
    case Ease::InCubic:
        return E::cubicIn.run(t, a, b);
    case Ease::OutCubic:
        return E::cubicOut.run(t, a, b);
    case Ease::InOutCubic:
        return E::cubicInOut.run(t, a, b);
    case Ease::InQuart:
        return E::quarticIn.run(t, a, b);
    case Ease::OutQuart:
        return E::quarticOut.run(t, a, b);
    case Ease::InOutQuart:
        return E::quarticInOut.run(t, a, b);
    case Ease::InQuint:
        return E::quinticIn.run(t, a, b);
    case Ease::OutQuint:
        return E::quinticOut.run(t, a, b);
    case Ease::InOutQuint:
        return E::quinticInOut.run(t, a, b);
    case Ease::InExpo:
        return E::exponentialIn.run(t, a, b);
    case Ease::OutExpo:
        return E::exponentialOut.run(t, a, b);
    case Ease::InOutExpo:
        return E::exponentialInOut.run(t, a, b);
    case Ease::InCirc:
        return E::circularIn.run(t, a, b);
    case Ease::OutCirc:
        return E::circularOut.run(t, a, b);
    case Ease::InOutCirc:
        return E::circularInOut.run(t, a, b);
    case Ease::InElastic:
        return E::elasticIn.run(t, a, b);
    case Ease::OutElastic:
        return E::elasticOut.run(t, a, b);
    case Ease::InOutElastic:
        return E::elasticInOut.run(t, a, b);
    case Ease::InBack:
        // An exact float comparison is enough, because an omitted overshoot arrives as this very
        // constant.
        return overshoot == DefaultOvershoot ? E::backIn.run(t, a, b) : BackIn(t, overshoot);
    case Ease::OutBack:
        return overshoot == DefaultOvershoot ? E::backOut.run(t, a, b) : BackOut(t, overshoot);
    case Ease::InOutBack:
        return overshoot == DefaultOvershoot ? E::backInOut.run(t, a, b) : BackInOut(t, overshoot);
    case Ease::InBounce:
        return E::bounceIn.run(t, a, b);
    case Ease::OutBounce:
        return E::bounceOut.run(t, a, b);
    case Ease::InOutBounce:
        return E::bounceInOut.run(t, a, b);
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

} // namespace

float EaseValue(Ease ease, float t, float from, float to, float overshoot) {
    if (!(t > 0.0f)) { // also catches NaN
        return from;
    }
    // Returning `to` itself avoids the rounding error that from + (to - from) can carry.
    if (t >= 1.0f) {
        return to;
    }
    // The fraction is not clamped, so back curves can leave the range: from 10 to 20, a fraction
    // of -0.125 gives 8.75.
    return from + (to - from) * Fraction(ease, t, overshoot);
}

std::string_view EaseName(Ease ease) {
    for (const EnumEntry& entry : EnumTraits<Ease>::Entries) {
        if (entry.value == static_cast<int>(ease)) {
            return entry.name;
        }
    }
    return "Unset";
}

// The match is exact, case included. "Unset" is in the table too, so it yields Ease::Unset rather
// than nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const EnumEntry& entry : EnumTraits<Ease>::Entries) {
        if (entry.name == name) {
            return static_cast<Ease>(entry.value);
        }
    }
    return std::nullopt;
}

} // namespace Platform
