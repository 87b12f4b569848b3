#pragma once

#include "platform/scene/FieldVisitor.h"

#include <array>
#include <optional>
#include <string_view>

namespace Platform {

// The standard easing curves. `Unset` stands for the tween manager's default easing.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

template <>
struct EnumTraits<Ease> {
    static constexpr std::array<EnumEntry, 32> Entries{{
        {0, "Unset"},         {1, "Linear"},       {2, "InSine"},     {3, "OutSine"},     {4, "InOutSine"},
        {5, "InQuad"},        {6, "OutQuad"},      {7, "InOutQuad"},  {8, "InCubic"},     {9, "OutCubic"},
        {10, "InOutCubic"},   {11, "InQuart"},     {12, "OutQuart"},  {13, "InOutQuart"}, {14, "InQuint"},
        {15, "OutQuint"},     {16, "InOutQuint"},  {17, "InExpo"},    {18, "OutExpo"},    {19, "InOutExpo"},
        {20, "InCirc"},       {21, "OutCirc"},     {22, "InOutCirc"}, {23, "InElastic"},  {24, "OutElastic"},
        {25, "InOutElastic"}, {26, "InBack"},      {27, "OutBack"},   {28, "InOutBack"},  {29, "InBounce"},
        {30, "OutBounce"},    {31, "InOutBounce"},
    }};
};

// The overshoot of the back curves when none is given.
inline constexpr float DefaultOvershoot = 1.70158f;

// The eased value between `from` and `to` at `t` (0..1, clamped; exactly `from` at 0 and `to`
// at 1). Only the back curves read `overshoot`. `Unset` eases linearly.
float EaseValue(Ease ease, float t, float from, float to, float overshoot = DefaultOvershoot);
// The eased fraction at `t`: EaseValue(ease, t, 0, 1, overshoot).
inline float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot) {
    return EaseValue(ease, t, 0.0f, 1.0f, overshoot);
}

std::string_view EaseName(Ease ease);
// The easing of that name ("OutQuad"), or nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace Platform
