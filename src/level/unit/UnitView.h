#pragma once

#include "level/unit/AnimationType.h"
#include "level/unit/DialogueHolder.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Transform.h"

#include <glm/glm.hpp>

namespace Platform {
class Animator;
class Canvas;
class NavMeshAgent;
class ParticleSystem;
class Text;

} // namespace Platform

namespace Game::Level {

// A walking character on the scene: customers and receptionists, and through its subclasses the
// player and the staff. Layer 0 of its animator plays the states named after AnimationType;
// layer 1 is the carry layer, weighted in while the character holds something.
class UnitView : public Platform::Component {
public:
    // The pool the view came from: customers have several looks, one pool each.
    int Index = 0;

    Platform::Transform* LocalTransform() const { return _localTransform; }
    Platform::Animator* Animator() const { return _animator; }
    Platform::NavMeshAgent* NavMeshAgent() const { return _navMeshAgent; }
    Platform::ParticleSystem* UnitParticle() const { return _unitParticle; }
    AnimationType CurrentType() const { return _currentType; }
    float TimeValue() const { return _timeValue; }
    int CurrentDialogueType() const { return _currentDialogueType; }

    // Plays the animation on layer 0 from `timeValue` seconds into it, applied in this frame.
    void PlayAnimation(AnimationType animationType, float timeValue);
    // A start time in [0, 1], so that characters side by side do not move in step.
    static float GetRandomTime();
    // The carry layer is on while the character holds at least one item.
    void SetLayerWeight(int inventories);
    void Walk(int inventories);
    void Idle(int inventories);
    void PlayWalkAnimation() { Service(AnimationType::Walk); }
    void PlayIdleAnimation() { Service(AnimationType::Idle); }
    void Sleep() { Service(AnimationType::Sleep); }
    void Clean() { Service(AnimationType::Clean); }
    void Reception() { Service(AnimationType::Reception); }
    void Throw() { Service(AnimationType::Throw); }
    void OnItem() { Service(AnimationType::OnItem); }
    void Defeat() { Service(AnimationType::Defeat); }
    void Service(AnimationType animationType) { PlayAnimation(animationType, GetRandomTime()); }
    // Replays the current animation from its start time with the carry layer for a new count.
    void UpdateCurrentAnimation(int inventories);

    void Hide();
    void Unhide();
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);

    // Shows a random line of the occasion in the speech bubble, restarting the bubble's show.
    // Nothing happens without a bubble, lines asset or text, or when the asset has no lines for it.
    void PlayDialogue(DialogueTypeName typeName);
    // Whether the speech bubble is up: there is one and its object is active in the scene.
    bool IsDialogueShowing() const;

    void Fields(Platform::FieldVisitor& f) override;

protected:
    // Subclasses that add an Awake call this one.
    void Awake() override;
    // Keeps the bubble pitched toward the camera whatever way the character faces, while it shows.
    void LateUpdate() override;

private:
    void FaceBubble();

    // The bubble's object, looked at every frame: one step from the view, not two.
    Platform::GameObject* _bubble = nullptr;
    Platform::Transform* _localTransform = nullptr;
    Platform::Animator* _animator = nullptr;
    Platform::NavMeshAgent* _navMeshAgent = nullptr;
    Platform::ParticleSystem* _unitParticle = nullptr;
    Platform::AssetRef<DialogueHolder> _dialogueHolder;
    Platform::Text* _dialogueText = nullptr;
    Platform::Canvas* _dialogueCanvas = nullptr;

    AnimationType _currentType = AnimationType::Idle;
    float _timeValue = 0.0f;
    int _currentDialogueType = 0;
    int _dialogueLinesLength = 0;
    int _randomDialogue = 0;
    // The bubble's last turn and the angles it was made from.
    glm::vec3 _bubbleAngles{0.0f};
    glm::quat _bubbleTurn{1.0f, 0.0f, 0.0f, 0.0f};
    bool _bubbleTurnKept = false;
};

// A character that carries items on a stack: the player and the loaders.
class UnitStaffView : public UnitView {
public:
    Platform::Transform* InventoryHolder() const { return _inventoryHolder; }

    void Fields(Platform::FieldVisitor& f) override {
        UnitView::Fields(f);
        f("_inventoryHolder", _inventoryHolder);
    }

private:
    Platform::Transform* _inventoryHolder = nullptr;
};

} // namespace Game::Level
