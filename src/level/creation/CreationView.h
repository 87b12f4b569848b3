#pragma once

#include "config/EntityConfigs.h"
#include "level/area/ConstructionItemView.h"
#include "level/creation/ObjectEnabler.h"
#include "level/entity/EntityWithHudView.h"
#include "level/item/ItemView.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenManager.h"

#include <stdexcept>
#include <vector>

namespace Game::Level {

// A decoration or attraction bought once (a fountain, a lounge, a pool): its pay-in zone, the
// object holding its parts, each part in one look per hotel level, and its purchase effects.
class CreationView : public EntityWithHudView {
public:
    float maxDuration = 0.6f;
    int vibrationCount = 1;

    ItemView* ItemBuyUpdateView() const { return _itemBuyUpdateView; }
    Platform::GameObject* ObjectHolder() const { return _objectHolder; }
    const std::vector<ConstructionItemView*>& ObjectViews() const { return _objectViews; }
    Level::ObjectEnabler* ObjectEnabler() const { return _objectEnabler; }
    Platform::ParticleSystem* Particles() const { return _particles; }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::CreationConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the creation view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

    void MeshHolderShow() const { SetHolderActive(true); }
    void MeshHolderHide() const { SetHolderActive(false); }
    void HideObjects() const;
    void UpdateObjects(int lvl) const;
    void PlayUnitParticles() const;
    // The object enabler's flourish, then the squash of a bought place on the creation itself.
    Platform::Sequence Vibrate();

    void Fields(Platform::FieldVisitor& f) override;

protected:
    // Takes the parts from the holder's active children, whether or not the holder is shown.
    void Awake() override;

private:
    void SetHolderActive(bool active) const {
        if (_objectHolder != nullptr) {
            _objectHolder->SetActive(active);
        }
    }

    ItemView* _itemBuyUpdateView = nullptr;
    Platform::GameObject* _objectHolder = nullptr;
    std::vector<ConstructionItemView*> _objectViews;
    Platform::AssetRef<Game::Config::CreationConfig> _config;
    Level::ObjectEnabler* _objectEnabler = nullptr;
    Platform::ParticleSystem* _particles = nullptr;
};

} // namespace Game::Level
