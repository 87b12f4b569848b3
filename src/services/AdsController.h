#pragma once

#include "core/listeners/Event.h"
#include "platform/ads/AdService.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class GameObject;
}

namespace Game::Services {

// The game's one way to the advertising service. One instance lives for the whole run; a second
// copy that comes up while one lives destroys itself.
class AdsController : public Platform::Component {
public:
    // A loaded app-open ad is shown only this long after it loaded (seconds).
    static constexpr double APPOPEN_TIMEOUT = 4.0 * 60.0 * 60.0;
    // Full-screen formats are asked for again this long after every show attempt.
    static constexpr float ReloadDelay = 0.3f;

    // The living instance of the running engine, or null.
    static AdsController* Instance();

    void ShowBanner_GamePlay();
    void HideBanner_GamePlay();
    void DestroyBannerAd();
    void Show_AdaptiveBanner_Menu();
    void Hide_AdaptiveBanner_Menu();
    void ShowBanner_Rect();
    void HideBanner_Rect();
    void DestroyRectBanner();
    void ShowInterstitialAd();
    void ShowInterstitialAd_P();
    void ShowRewardedAd();
    void ShowRewardedInterstitialAd();
    void ShowAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void ShowNativeAdvance();
    void HideNativeAdvance();
    void DestroyNative();
    void OpenAdInspector();
    void RewardUser() {}

    bool Test() const { return test; }
    bool HasInterstitial() const { return interstitialAd != nullptr; }
    Platform::Ads::BannerView* GamePlayBanner() const { return bannerView.get(); }

    void Fields(Platform::FieldVisitor& f) override;

    Core::Event<> OnAdLoadedEvent;
    Core::Event<> OnAdFailedToLoadEvent;
    Core::Event<> OnAdOpeningEvent;
    Core::Event<> OnAdFailedToShowEvent;
    Core::Event<> OnUserEarnedRewardEvent;
    Core::Event<> OnAdClosedEvent;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    using AdPtr = std::shared_ptr<Platform::Ads::FullScreenAd>;
    using BannerPtr = std::shared_ptr<Platform::Ads::BannerView>;

    Platform::Ads::AdService& Service() const;
    void ApplyTestUnits();
    void LoadAds();
    void RequestBanner(BannerPtr& slot, const std::string& unit, Platform::Ads::BannerSize size, bool hide);
    // Where a loaded full-screen ad is held. Small, so a callback capturing it with `this` fits
    // std::function's own storage and setting it allocates nothing.
    enum class Slot : std::uint8_t { AppOpen, Interstitial, InterstitialP, Rewarded, RewardedInterstitial };
    static constexpr int SlotCount = 5;
    AdPtr& Held(Slot slot);
    static Platform::Ads::Format FormatOf(Slot slot);
    const std::string& UnitOf(Slot slot) const;
    void RequestFullScreen(Slot slot);
    void AttachFullScreen(Platform::Ads::FullScreenAd& ad, Platform::Ads::Format format);
    void ShowFullScreen(AdPtr& ad);
    void RequestNative();
    void OnAppState(Platform::Ads::AppState state);
    void Status(std::string_view message) const;
    // A status line of several parts, composed in a buffer that keeps its capacity, and only
    // when the log would write it.
    void Status(std::initializer_list<std::string_view> parts);
    // Queues a request `ReloadDelay` seconds from now.
    void ReloadLater(Slot slot);

public:
    // Designer fields.
    std::string BannerID_Menu = "banner-menu";
    std::string BannerID_GamePlay = "banner-gameplay";
    std::string IntID = "interstitial";
    std::string RewardedID = "rewarded";
    std::string OpenAppID = "app-open";
    std::string NativeAdanceID = "native";
    std::string bannerID_Rect = "banner-rect";
    std::string IntID_P = "interstitial-p";
    std::string RewardedIntID = "rewarded-interstitial";
    std::string TestDeviceID = "00000000-0000-0000-0000-000000000000";
    int BannerPosition = 1;
    int _AppOpen_ScreenOrientation = 3;
    bool test = true;
    Platform::GameObject* HouseAd = nullptr;
    Platform::GameObject* NativeAd = nullptr;
    Platform::GameObject* NativeAdCanvas = nullptr;

private:
    AdPtr appOpenAd;
    BannerPtr bannerView;
    BannerPtr Adaptive_BannerView;
    BannerPtr Rect_BannerView;
    AdPtr interstitialAd;
    AdPtr interstitialAd_P;
    AdPtr rewardedAd;
    AdPtr rewardedInterstitialAd;
    std::shared_ptr<Platform::Ads::NativeAd> nativeAd;
    bool nativeAdLoaded = false;
    double appOpenExpireTime = 0.0;
    bool _live = false;

    struct Reload {
        Slot slot;
        double at;
    };
    // At most one pending reload per slot, no allocation.
    Reload _reloads[SlotCount]{};
    int _reloadCount = 0;
    std::string _statusLine;
};

} // namespace Game::Services
