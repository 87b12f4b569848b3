#pragma once

#include "platform/scene/Component.h"

namespace Game::Services {

// The game's one way to the advertising service. One instance lives for the whole run; a second
// copy that comes up while one lives destroys itself.
//
// So far the requests are only written to the info log; the ad formats come with the
// advertising service.
class AdsController : public Platform::Component {
public:
    // The living instance of the running engine, or null.
    static AdsController* Instance();

    void ShowBanner_GamePlay();
    void ShowInterstitialAd();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Game::Services
