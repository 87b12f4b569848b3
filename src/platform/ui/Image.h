#pragma once

#include "platform/ui/Graphic.h"

#include <array>
#include <string>

namespace Platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumTraits<ImageType> {
    static constexpr std::array<EnumEntry, 4> Entries{
        {{0, "Simple"}, {1, "Sliced"}, {2, "Tiled"}, {3, "Filled"}}};
};
template <>
struct EnumTraits<FillMethod> {
    static constexpr std::array<EnumEntry, 5> Entries{
        {{0, "Horizontal"}, {1, "Vertical"}, {2, "Radial90"}, {3, "Radial180"}, {4, "Radial360"}}};
};

// A picture, named by its sprite, tinted by its colour. A Filled image shows only the part given
// by its fill amount (progress bars, loading bars): along its width or height from the fill
// origin, or as a sweep for the radial methods.
class Image : public Graphic {
public:
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // 0 = the start edge (left, bottom, or the first corner for radial fills).
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1; a value that is not a number (0 / 0 from an empty level) reads as 0.
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

    void Fields(FieldVisitor& f) override;

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};

} // namespace Platform
