/*
 * Clamps a slider's value to its limits and turns pointer positions into values. Value setters,
 * limit changes and pointer input all end in Set, which stores the clamped value and raises the
 * event only if it changed and the caller wants it.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Slider::Clamp(float value) const {
    if (std::isnan(value)) {
        value = _value; // not a number: stay where it is
    }
    // The limits may be given in reverse order, but std::clamp requires the lower bound first.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    value = std::clamp(value, lo, hi);
    if (_wholeNumbers) {
        value = std::round(value);
    }
    return value;
}

void Slider::Set(float value, bool notify) {
    const float next = Clamp(value);
    if (next == _value) {
        return;
    }
    // Stored before the event, so a listener reading Value gets the new one, and a listener
    // setting that value again stops at the comparison above.
    _value = next;
    if (notify) {
        OnValueChanged.Invoke(_value);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
}

float Slider::NormalizedValue() const {
    const float range = _maxValue - _minValue;
    // Reversed limits work as well: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return range != 0.0f ? (_value - _minValue) / range : 0.0f;
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::FollowPointer(glm::vec2 position) {
    if (!_interactable || !IsActiveAndEnabled()) {
        return;
    }
    const auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const Rect area = rect->ScreenRect();
    const bool horizontal =
        _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
    const float length = horizontal ? area.width : area.height;
    if (!(length > 0.0f)) {
        return;
    }
    // On an area starting at x 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 from right
    // to left. Positions beyond the edges fall outside 0 to 1 and are cut by SetNormalizedValue.
    float fraction = horizontal ? (position.x - area.x) / length : (position.y - area.y) / length;
    if (_direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom) {
        fraction = 1.0f - fraction;
    }
    SetNormalizedValue(fraction);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    FollowPointer(eventData.Position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    FollowPointer(eventData.Position);
}

void Slider::Fields(FieldVisitor& f) {
    // The members are visited directly, without Set, so no event is raised here; Awake does the
    // clamping silently.
    f("MinValue", _minValue);
    f("MaxValue", _maxValue);
    f("Value", _value);
    f("WholeNumbers", _wholeNumbers);
    f("Interactable", _interactable);
    f("Direction", _direction);
    f("OnValueChanged", OnValueChanged.PersistentCalls);
}

} // namespace Platform
