#pragma once

#include "core/listeners/Event.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/RectTransform.h"
#include "ui/hud/ComponentPoolFactory.h"

namespace Game::UI {

// The progress icons' view on the start scene's game view: where the icons land (the progress
// icon of the gameplay screen), their pool and the launch and landing sounds.
class UISpritesModuleView : public Platform::Component {
public:
    // One icon has landed.
    Core::Event<> ON_ONE_FINISHED;
    // The last icon of a batch has landed; the argument is the number of icons.
    Core::Event<int> ON_ALL_FINISHED;

    static constexpr float _spawnDelay = 0.1f;
    static constexpr float _spriteRadius = 325.0f;

    Platform::RectTransform* ProgressSprite() const { return _progressSprite; }
    ComponentPoolFactory* ProgressSpritePool() const { return _progressSpritePool; }
    Platform::AudioSource* SpriteStartSource() const { return _spriteStartSource; }
    Platform::AudioSource* SpriteEndSource() const { return _spriteEndSource; }

    void Fields(Platform::FieldVisitor& f) override {
        f("_progressSprite", _progressSprite);
        f("_progressSpritePool", _progressSpritePool);
        f("_spriteStartSource", _spriteStartSource);
        f("_spriteEndSource", _spriteEndSource);
    }

private:
    Platform::RectTransform* _progressSprite = nullptr;
    ComponentPoolFactory* _progressSpritePool = nullptr;
    Platform::AudioSource* _spriteStartSource = nullptr;
    Platform::AudioSource* _spriteEndSource = nullptr;
    int _displayed = 0;
    int _count = 0;
};

} // namespace Game::UI
