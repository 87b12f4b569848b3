/*
 * Gathers the parts under the holder once in Awake and then applies looks and purchase effects to
 * them. HideObjects and UpdateObjects walk that gathered list, so they change nothing before Awake
 * has run or when there is no holder.
 */
#include "level/creation/CreationView.h"

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "ui/widgets/SquashAnimation.h"

#include <string>

namespace Game::Level {

void CreationView::Fields(Platform::FieldVisitor& f) {
    EntityWithHudView::Fields(f);
    f("_itemBuyUpdateView", _itemBuyUpdateView);
    f("_objectHolder", _objectHolder);
    f("_config", _config);
    f("_objectEnabler", _objectEnabler);
    f("_particles", _particles);
    f("maxDuration", maxDuration);
    f("vibrationCount", vibrationCount);
}

void CreationView::Awake() {
    _objectViews.clear();
    if (_objectHolder == nullptr) {
        return;
    }
    const Platform::Transform& holder = _objectHolder->transform();
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
        const Platform::GameObject& child = holder.GetChild(i).gameObject();
        // Tests the child's own flag, so a switched-off holder doesn't lose its parts, while a
        // child switched off by itself is left out with all its parts.
        if (!child.ActiveSelf()) {
            continue;
        }
        std::vector<ConstructionItemView*> views;
        child.GetComponentsInChildren(views, false);
        _objectViews.insert(_objectViews.end(), views.begin(), views.end());
    }
}

void CreationView::HideObjects() const {
    for (const ConstructionItemView* view : _objectViews) {
        view->HideAllMeshes();
    }
}

void CreationView::UpdateObjects(int lvl) const {
    for (const ConstructionItemView* view : _objectViews) {
        view->MeshesVisibilityLvl(lvl);
    }
}

void CreationView::PlayUnitParticles() const {
    if (_particles != nullptr) {
        _particles->Play();
    }
}

// The enabler's objects and the creation itself spring independently, and either effect works
// without the other. The squash sequence is returned for callers that want to follow it; the
// purchase handler ignores it.
Platform::Sequence CreationView::Vibrate() {
    if (_objectEnabler != nullptr) {
        _objectEnabler->Play();
    }
    Platform::Sequence squash = UI::SquashAnimation::Play(transform(), maxDuration, vibrationCount);
    Platform::Log::Info("CreationView " + gameObject().Name() + " vibrates in " +
                        std::to_string(squash.StepCount()) + " steps");
    return squash;
}

} // namespace Game::Level
