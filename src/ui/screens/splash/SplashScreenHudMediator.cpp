/*
 * Drives the splash screen from the timer's tick. Show writes the version, reads the duration,
 * picks the saved hotel's icon and starts listening; each tick then adds the frame time, and the
 * screen hides itself once the duration is reached.
 */
#include "ui/screens/splash/SplashScreenHudMediator.h"

#include "core/Delegate.h"
#include "domain/GameModel.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/AppInfo.h"

#include <string>

namespace Game::UI {

namespace {
// The loading bar shows once the splash has been up this long, in seconds.
constexpr float FillBarDelay = 0.1f;
} // namespace

void SplashScreenHudMediator::Show() {
    if (Platform::Text* version = View().AppVersionText()) {
        version->SetText("v" + std::string(AppInfo::Version));
    }
    // Read before UpdateBar, which divides by it.
    _duration = _config->SplashScreenDuration;
    SetIcon();
    UpdateBar();
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&SplashScreenHudMediator::OnTick>(this));
}

void SplashScreenHudMediator::Hide() {
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&SplashScreenHudMediator::OnTick>(this));
}

void SplashScreenHudMediator::SetIcon() {
    const Domain::GameModel model = Domain::GameModel::Load(*_config);
    _hotel = model.Hotel;
    for (const Config::HotelConfig& hotel : _config->Hotels) {
        // The saved hotel is matched by SceneIndex, not by its place in the list, and the first
        // match wins.
        if (hotel.SceneIndex == _hotel) {
            if (Platform::Image* icon = View().Icon()) {
                icon->SetSprite(hotel.Icon);
            }
            return;
        }
    }
}

void SplashScreenHudMediator::UpdateBar() const {
    if (Platform::Image* bar = View().FillBarImage()) {
        // After 0.5 of 2 seconds the bar is a quarter full. A duration of zero gives an empty bar
        // instead of a division by zero.
        bar->SetFillAmount(_duration > 0.0f ? _elapsed / _duration : 0.0f);
    }
}

void SplashScreenHudMediator::OnTick() {
    UpdateBar();
    _elapsed += Platform::Time::DeltaTime();
    if (_elapsed > FillBarDelay) {
        if (Platform::GameObject* bar = View().FillBarObject()) {
            bar->SetActive(true);
        }
    }
    // With a duration of zero this already holds on the first tick.
    if (_elapsed >= _duration) {
        InternalHide();
    }
}

} // namespace Game::UI
