/*
 * Plays a staggered squash over a list of objects by queueing one call and one wait per object in
 * a single routine.
 */
#include "level/creation/ObjectEnabler.h"

#include "platform/routine/RoutineRunner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/widgets/SquashAnimation.h"

namespace Game::Level {

void ObjectEnabler::Play() {
    Platform::RoutineSteps steps;
    // With three objects the squashes start at 0, 0.08 and 0.16 seconds; a null entry adds no
    // wait.
    for (Platform::GameObject* object : _objects) {
        if (object == nullptr) {
            continue;
        }
        // An object may be destroyed before its turn, so the token is checked before the pointer
        // is used.
        const std::weak_ptr<const void> life = object->transform().LifeToken();
        steps.Call([object, life, this] {
            if (!life.expired()) {
                UI::SquashAnimation::Play(object->transform(), _duration, 1);
            }
        });
        steps.Wait(_stagger);
    }
    if (!steps.Empty()) {
        Platform::RoutineRunner::Current().Start(*this, std::move(steps));
    }
}

} // namespace Game::Level
