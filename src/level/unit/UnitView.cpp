/*
 * Drives what a walking character shows: its animation, its carry layer and a speech bubble. The
 * named animation calls in the header end in PlayAnimation, which remembers the state and start
 * time so that UpdateCurrentAnimation can replay them when the carried count changes. PlayDialogue
 * fills the bubble and has FaceBubble turn it as it appears; LateUpdate keeps turning it while it
 * stays active.
 */
#include "level/unit/UnitView.h"

#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <cstddef>
#include <cstring>

namespace Game::Level {

namespace {
constexpr int kBaseLayer = 0;
constexpr int kCarryLayer = 1;
constexpr float kBubblePitch = 30.0f;
} // namespace

void UnitView::Fields(Platform::FieldVisitor& f) {
    f("_localTransform", _localTransform);
    f("_animator", _animator);
    f("_navMeshAgent", _navMeshAgent);
    f("_unitParticle", _unitParticle);
    f("_dialogueHolder", _dialogueHolder);
    f("_dialogueText", _dialogueText);
    f("_dialogueCanvas", _dialogueCanvas);
    f("Index", Index);
}

// The type and start time are stored even without an animator, so CurrentType and TimeValue still
// answer with the last request.
void UnitView::PlayAnimation(AnimationType animationType, float timeValue) {
    _currentType = animationType;
    _timeValue = timeValue;
    if (_animator == nullptr) {
        return;
    }
    _animator->PlayInFixedTime(AnimationStateName(animationType), kBaseLayer, timeValue);
    // A zero-length update applies the state just set without advancing its time.
    _animator->Update(0.0f);
}

float UnitView::GetRandomTime() {
    return Platform::Random::Range(0.0f, 1.0f);
}

void UnitView::SetLayerWeight(int inventories) {
    if (_animator != nullptr) {
        _animator->SetLayerWeight(kCarryLayer, inventories > 0 ? 1.0f : 0.0f);
    }
}

void UnitView::Walk(int inventories) {
    SetLayerWeight(inventories);
    PlayWalkAnimation();
}

void UnitView::Idle(int inventories) {
    SetLayerWeight(inventories);
    PlayIdleAnimation();
}

void UnitView::UpdateCurrentAnimation(int inventories) {
    SetLayerWeight(inventories);
    PlayAnimation(_currentType, _timeValue);
}

void UnitView::Hide() {
    gameObject().SetActive(false);
}

void UnitView::Unhide() {
    gameObject().SetActive(true);
}

glm::vec3 UnitView::Position() const {
    return transform().Position();
}

void UnitView::SetPosition(const glm::vec3& position) {
    transform().SetPosition(position);
}

void UnitView::PlayDialogue(DialogueTypeName typeName) {
    if (_dialogueCanvas == nullptr || !_dialogueHolder || _dialogueText == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(typeName);
    const auto& types = _dialogueHolder->DialogueTypes;
    // A negative enumerator cast to size_t becomes huge, so the one upper bound rejects it too.
    // With 3 occasions, indices 0 to 2 pass.
    if (index >= types.size() || types[index].DialogueLines.empty()) {
        return;
    }
    Platform::GameObject& bubble = _dialogueCanvas->gameObject();
    bubble.SetActive(false);
    bubble.SetActive(true);
    // Under an inactive parent the bubble stays inactive even after SetActive(true); LateUpdate
    // turns it once it is really up.
    if (bubble.ActiveInHierarchy()) {
        FaceBubble();
    }
    _currentDialogueType = static_cast<int>(typeName);
    const auto& lines = types[index].DialogueLines;
    _dialogueLinesLength = static_cast<int>(lines.size());
    _randomDialogue = Platform::Random::Range(0, _dialogueLinesLength);
    _dialogueText->SetText(lines[static_cast<std::size_t>(_randomDialogue)]);
}

bool UnitView::IsDialogueShowing() const {
    return _dialogueCanvas != nullptr && _dialogueCanvas->gameObject().ActiveInHierarchy();
}

void UnitView::Awake() {
    // LateUpdate tests this pointer alone, so the canvas must be set before Awake runs.
    _bubble = _dialogueCanvas != nullptr ? &_dialogueCanvas->gameObject() : nullptr;
}

void UnitView::LateUpdate() {
    // A hidden bubble does no work; it is turned at once when it shows.
    if (_bubble != nullptr && _bubble->ActiveInHierarchy()) {
        FaceBubble();
    }
}

// Both callers have made sure there is a canvas, so it is not tested again here.
void UnitView::FaceBubble() {
    const glm::quat rotation = transform().Rotation();
    const glm::vec3 angles(kBubblePitch, -rotation.y, -rotation.z);
    // Most frames the character has not turned: the turn made last time is the one wanted, and
    // setting it again leaves the bubble's pose as it is.
    if (!_bubbleTurnKept || std::memcmp(&angles, &_bubbleAngles, sizeof angles) != 0) {
        _bubbleAngles = angles;
        _bubbleTurn = Platform::Transform::FromEuler(angles);
        _bubbleTurnKept = true;
    }
    _dialogueCanvas->transform().SetRotation(_bubbleTurn);
}

} // namespace Game::Level
