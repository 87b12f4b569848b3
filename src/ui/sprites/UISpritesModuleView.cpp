/*
 * Launches progress icons one by one and counts their landings. ShowParticles adds the batch to
 * the total and starts a routine that runs SpawnOne for each point. A point comes back through
 * OnMoveComplete when its icon arrives, or through LandWithoutIcon on a timer, and Land counts it
 * after ON_ONE_FINISHED. When the landed points equal the total, the counters return to zero and
 * ON_ALL_FINISHED is raised.
 */
#include "ui/sprites/UISpritesModuleView.h"

#include "core/Delegate.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/sprites/SpriteView.h"

#include <algorithm>
#include <string>

namespace Game::UI {

namespace {
// Room for the icons usually in flight at once, so launching one does not allocate.
constexpr std::size_t FlyingCapacity = 32;

using MoveComplete = ::Core::Delegate<void(SpriteView*)>;
} // namespace

void UISpritesModuleView::Awake() {
    _flying.reserve(FlyingCapacity);
}

void UISpritesModuleView::OnApplicationQuit() {
    ON_APP_QUIT.Invoke();
}

glm::vec3 UISpritesModuleView::EndPosition() const {
    if (_progressSprite == nullptr) {
        return glm::vec3(0.0f);
    }
    // The rectangle's centre, whatever its pivot; placed even while the gameplay screen is hidden.
    return glm::vec3(_progressSprite->ScreenRect().Center(), 0.0f);
}

void UISpritesModuleView::ShowParticles(int count, const glm::vec3& startPosition) {
    if (count < 1) {
        return;
    }
    // The whole batch counts before its first launch, so Land cannot take an early landing for the
    // last one. With 3 points and 1 landed, a further batch of 2 makes it 1 of 5.
    _count += count;
    if (_spriteStartSource != nullptr) {
        _spriteStartSource->Play();
    }
    const glm::vec3 start(startPosition.x, startPosition.y, 0.0f);
    Platform::RoutineSteps steps;
    for (int i = 0; i < count; ++i) {
        // The start point is captured by value because the steps outlive this call. Three icons
        // leave at 0, 0.1 and 0.2 s.
        steps.Call([this, start] { SpawnOne(start); }).Wait(_spawnDelay);
    }
    Platform::RoutineRunner::Current().Start(*this, std::move(steps));
}

void UISpritesModuleView::SpawnOne(const glm::vec3& startPosition) {
    ++_inFlight;
    SpriteView* icon = _progressSpritePool != nullptr ? _progressSpritePool->Get<SpriteView>() : nullptr;
    if (icon == nullptr) {
        // The point is not lost for want of a picture: it lands when its icon would have.
        Platform::Log::Warning(
            gameObject().Path() +
            ": UISpritesModuleView._progressSpritePool: no progress icon to fly; the point "
            "lands without one");
        // The wait is both flight stages, 0.75 + 1 = 1.75 s. It is started on this component, so
        // StopParticles cancels it with the launches.
        Platform::RoutineRunner::Current().Start(
            *this, SpriteView::_introDuration + SpriteView::_moveDuration, [this] { LandWithoutIcon(); });
        return;
    }
    Platform::Transform& moved =
        icon->RectTransform() != nullptr ? icon->RectTransform()->transform() : icon->transform();
    moved.SetPosition(startPosition);
    // The icon grows from nothing, whatever scale its last flight left on it.
    moved.SetLocalScale(glm::vec3(0.0f));
    // The radius is in units of the overlay canvas; positions are screen pixels.
    const Platform::Transform* parent = moved.Parent();
    // A canvas scale of 2 turns the radius of 325 into 650 pixels.
    const float canvasScale = parent != nullptr ? parent->LossyScale().x : 1.0f;
    glm::vec3 scatter = Platform::Random::InsideUnitSphere() * (_spriteRadius * canvasScale);
    scatter.z = 0.0f;
    // Added for one flight and removed on landing or stopping, so a reused icon does not report
    // twice.
    icon->ON_MOVE_COMPLETE.Add(MoveComplete::Bind<&UISpritesModuleView::OnMoveComplete>(this));
    _flying.push_back(icon);
    icon->DoIntroAnimation(startPosition + scatter, EndPosition());
}

void UISpritesModuleView::OnMoveComplete(SpriteView* icon) {
    if (icon == nullptr) {
        return;
    }
    icon->ON_MOVE_COMPLETE.Remove(MoveComplete::Bind<&UISpritesModuleView::OnMoveComplete>(this));
    const auto found = std::find(_flying.begin(), _flying.end(), icon);
    if (found == _flying.end()) {
        return; // stopped already
    }
    _flying.erase(found);
    const unsigned generation = _generation;
    ON_ONE_FINISHED.Invoke();
    if (generation != _generation) {
        return; // a listener stopped every icon; this one went back with them
    }
    if (_progressSpritePool != nullptr) {
        _progressSpritePool->Release(*icon);
    }
    Land();
}

void UISpritesModuleView::LandWithoutIcon() {
    // A listener may call StopParticles, which zeroes the counters; landing after that would leave
    // _inFlight at -1 and _displayed at 1.
    const unsigned generation = _generation;
    ON_ONE_FINISHED.Invoke();
    if (generation == _generation) {
        Land();
    }
}

void UISpritesModuleView::Land() {
    --_inFlight;
    if (_spriteEndSource != nullptr && !_spriteEndSource->IsPlaying()) {
        _spriteEndSource->Play();
    }
    _displayed += 1;
    if (_displayed == _count) {
        // The counters are cleared before the event, so a batch launched by a listener starts from
        // zero and is not wiped afterwards.
        const int landed = _displayed;
        _displayed = 0;
        _count = 0;
        ON_ALL_FINISHED.Invoke(landed);
    }
}

void UISpritesModuleView::StopParticles() {
    ++_generation;
    // Ends the launches still to come and the timers of points without an icon, neither of which
    // is in _flying.
    Platform::RoutineRunner::Current().StopAll(*this);
    for (SpriteView* icon : _flying) {
        icon->ON_MOVE_COMPLETE.Remove(MoveComplete::Bind<&UISpritesModuleView::OnMoveComplete>(this));
        icon->Stop();
        if (_progressSpritePool != nullptr) {
            _progressSpritePool->Release(*icon);
        }
    }
    _flying.clear();
    _displayed = 0;
    _count = 0;
    _inFlight = 0;
}

} // namespace Game::UI
