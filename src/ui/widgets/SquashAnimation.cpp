#include "ui/widgets/SquashAnimation.h"

#include <algorithm>

namespace Game::UI {

namespace {

constexpr float HighUp = 1.2f;
constexpr float HighDown = 0.4f;
constexpr float LowUp = 1.1f;
constexpr float LowDown = 0.8f;
constexpr float Rest = 1.0f;

} // namespace

// A count below one (a designer slip) plays no springs, only the settle step over the whole time,
// instead of dividing by zero into an endless tween.
int SquashAnimation::StepCount(int vibrationCount) {
    return 4 * std::max(vibrationCount, 0) + 1;
}

float SquashAnimation::StepDuration(float maxDuration, int vibrationCount) {
    const float duration = std::max(maxDuration, 0.0f);
    return vibrationCount >= 1 ? duration / (2.0f * static_cast<float>(vibrationCount)) : duration;
}

float SquashAnimation::StepTarget(int index, int vibrationCount) {
    const int count = std::max(vibrationCount, 0);
    if (index < 2 * count) {
        return index % 2 == 0 ? HighUp : HighDown;
    }
    if (index < 4 * count) {
        return index % 2 == 0 ? LowUp : LowDown;
    }
    return Rest;
}

Platform::Sequence SquashAnimation::Play(Platform::Transform& transform, float maxDuration,
                                         int vibrationCount) {
    Platform::TweenManager& tweens = Platform::TweenManager::Current();
    const float step = StepDuration(maxDuration, vibrationCount);
    const int steps = StepCount(vibrationCount);
    Platform::Sequence sequence = tweens.CreateSequence();
    for (int i = 0; i < steps; ++i) {
        sequence.Append(
            tweens.ScaleY(transform, StepTarget(i, vibrationCount), step).SetEase(Platform::Ease::InOutQuad));
    }
    return sequence;
}

} // namespace Game::UI
