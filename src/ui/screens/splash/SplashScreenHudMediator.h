#pragma once

#include "config/GameConfig.h"
#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "ui/hud/Mediator.h"
#include "ui/screens/splash/SplashScreenHudView.h"

namespace Game::UI {

// The splash screen while a hotel loads: shows the hotel's icon and fills its bar over
// SplashScreenDuration seconds of frame time, then hides itself.
class SplashScreenHudMediator : public Hud::Mediator<SplashScreenHudView> {
public:
    void Show() override;
    void Hide() override;

private:
    // The icon of the saved hotel; unchanged when no hotel configuration matches it.
    void SetIcon();
    void UpdateBar() const;
    void OnTick();

    Injection::Inject<Config::GameConfig> _config{this};
    Injection::Inject<::Core::Timer> _timer{this};
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    int _hotel = 0;
};

} // namespace Game::UI
