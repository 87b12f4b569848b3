#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

#include <array>

namespace Platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumTraits<SliderDirection> {
    static constexpr std::array<EnumEntry, 4> Entries{
        {{0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"}, {3, "TopToBottom"}}};
};

// A value between MinValue and MaxValue, set from code or by pressing and dragging along the
// slider's rectangle. OnValueChanged is raised with the new value whenever the value changes;
// setting the same value again raises nothing. With WholeNumbers the value is rounded. A value
// that is not a number is ignored.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float MinValue() const { return _minValue; }
    // Changing a limit keeps the value inside the limits (which may raise OnValueChanged).
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction) { _direction = direction; }

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void Fields(FieldVisitor& f) override;

    UIEvent<float> OnValueChanged;

protected:
    void Awake() override { Set(_value, false); }

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void FollowPointer(glm::vec2 position);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    bool _interactable = true;
    SliderDirection _direction = SliderDirection::LeftToRight;
};

} // namespace Platform
