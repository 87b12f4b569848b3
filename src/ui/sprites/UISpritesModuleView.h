#pragma once

#include "core/listeners/Event.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/RectTransform.h"
#include "ui/hud/ComponentPoolFactory.h"

#include <glm/glm.hpp>

#include <vector>

namespace Game::UI {

class SpriteView;

// The progress icons' view on the start scene's game view: where the icons land (the progress
// icon of the gameplay screen), their pool and the launch and landing sounds.
//
// Batches that overlap add up: the icons of every batch in flight count toward one total, and
// ON_ALL_FINISHED comes once, when the last icon of them all has landed.
class UISpritesModuleView : public Platform::Component {
public:
    // One icon has landed.
    Core::Event<> ON_ONE_FINISHED;
    // The last icon in flight has landed; the argument is the number of icons landed since the
    // icons last came to rest.
    Core::Event<int> ON_ALL_FINISHED;
    // The app quits (while icons may still be on their way).
    Core::Event<> ON_APP_QUIT;

    static constexpr float _spawnDelay = 0.1f;
    static constexpr float _spriteRadius = 325.0f;

    Platform::RectTransform* ProgressSprite() const { return _progressSprite; }
    ComponentPoolFactory* ProgressSpritePool() const { return _progressSpritePool; }
    Platform::AudioSource* SpriteStartSource() const { return _spriteStartSource; }
    Platform::AudioSource* SpriteEndSource() const { return _spriteEndSource; }

    // Launches `count` icons from the screen point, one every 0.1 s, the first at once; each
    // scatters up to 325 screen units around it and then flies to the progress icon. Without a
    // pool to take icons from, a point still lands when its icon would have.
    void ShowParticles(int count, const glm::vec3& startPosition);
    // Stops every icon and launch in flight and returns the icons to the pool; nothing lands and
    // no event is raised for them. The counters start again from 0.
    void StopParticles();

    // Icons landed and icons launched or still to launch since the icons last came to rest.
    int Displayed() const { return _displayed; }
    int Count() const { return _count; }
    // Icons on their way now (launched, not landed).
    int InFlight() const { return _inFlight; }
    // Points not landed yet: the icons on their way and those still to launch.
    int Pending() const { return _count - _displayed; }
    // The icons on their way, oldest first.
    const std::vector<SpriteView*>& Flying() const { return _flying; }
    // The screen point the icons fly to: the centre of the progress icon.
    glm::vec3 EndPosition() const;

    void Fields(Platform::FieldVisitor& f) override {
        f("_progressSprite", _progressSprite);
        f("_progressSpritePool", _progressSpritePool);
        f("_spriteStartSource", _spriteStartSource);
        f("_spriteEndSource", _spriteEndSource);
    }

protected:
    void Awake() override;
    void OnApplicationQuit() override;

private:
    void SpawnOne(const glm::vec3& startPosition);
    void OnMoveComplete(SpriteView* icon);
    // Counts one landed point: raises ON_ONE_FINISHED, then ON_ALL_FINISHED after the last one.
    void Land();
    void LandWithoutIcon();

    Platform::RectTransform* _progressSprite = nullptr;
    ComponentPoolFactory* _progressSpritePool = nullptr;
    Platform::AudioSource* _spriteStartSource = nullptr;
    Platform::AudioSource* _spriteEndSource = nullptr;
    int _displayed = 0;
    int _count = 0;
    int _inFlight = 0;
    // Raised by every StopParticles, so a landing that a listener stopped goes no further.
    unsigned _generation = 0;
    std::vector<SpriteView*> _flying;
};

} // namespace Game::UI
