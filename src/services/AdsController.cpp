/*
 * Runs the game's ads on top of the platform's ad service, with one live controller per engine.
 * Awake claims that place, Start initialises the service, and its answer loads the first ads and
 * begins listening for app state changes. Full-screen ads live in slots: a show method presents
 * what its slot holds and queues a reload, which Update turns into a request once its time has
 * come. Banners are created when their slot is empty and then shown or hidden, while the native ad
 * swaps places with a house ad. OnDestroy gives up the place and destroys the ads.
 */
#include "services/AdsController.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <charconv>
#include <string>

namespace Game::Services {

using Platform::Ads::AdService;
using Platform::Ads::BannerSize;
using Platform::Ads::Format;
namespace TestUnits = Platform::Ads::TestUnits;

namespace {

// Where the running engine keeps its living ads controller.
class LiveAdsController final : public Platform::EngineSystem {
public:
    AdsController* instance = nullptr;
};

double Now() {
    return Platform::Time::CurrentClock().Now();
}

std::string_view Label(Format format) {
    switch (format) {
    case Format::Interstitial:
        return "Interstitial ad";
    case Format::Rewarded:
        return "Rewarded ad";
    case Format::RewardedInterstitial:
        return "Rewarded interstitial ad";
    case Format::AppOpen:
        return "App open ad";
    case Format::Native:
        return "Native ad";
    case Format::Banner:
        return "Banner ad";
    }
    return "Ad";
}

} // namespace

// Null when there is no current engine, when the engine has no such system, or when no controller
// has claimed the place, so callers must test the result.
AdsController* AdsController::Instance() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    const LiveAdsController* live = engine->FindSystem<LiveAdsController>();
    return live != nullptr ? live->instance : nullptr;
}

// Each member is handed over under a text name, and the visitor knows it by that name. Renaming a
// member leaves the name alone, while editing a string, odd spelling included, changes what the
// visitor sees.
void AdsController::Fields(Platform::FieldVisitor& f) {
    f.String("BannerID_Menu", BannerID_Menu);
    f.String("BannerID_GamePlay", BannerID_GamePlay);
    f.String("IntID", IntID);
    f.String("RewardedID", RewardedID);
    f.String("OpenAppID", OpenAppID);
    f.String("NativeAdanceID", NativeAdanceID);
    f.String("bannerID_Rect", bannerID_Rect);
    f.String("IntID_P", IntID_P);
    f.String("RewardedIntID", RewardedIntID);
    f.String("TestDeviceID", TestDeviceID);
    f.Int("BannerPosition", BannerPosition);
    f.Int("_AppOpen_ScreenOrientation", _AppOpen_ScreenOrientation);
    f.Bool("test", test);
    f.ObjectRef("HouseAd", HouseAd);
    f.ObjectRef("NativeAd", NativeAd);
    f.ObjectRef("NativeAdCanvas", NativeAdCanvas);
}

AdService& AdsController::Service() const {
    return Platform::Engine::Current().System<AdService>();
}

void AdsController::Awake() {
    auto& live = Platform::Engine::Current().System<LiveAdsController>();
    // The first controller to wake keeps the place. A later one destroys its own game object and
    // returns before setting _live, which Start and OnDestroy check so that it neither initialises
    // the service nor tears down the first one's ads.
    if (live.instance != nullptr && live.instance != this) {
        Platform::GameObject::Destroy(gameObject());
        return;
    }
    live.instance = this;
    _live = true;
    // Replaced now rather than in Start, so a banner asked for during start-up is a test one too.
    if (test) {
        ApplyTestUnits();
    }
}

// Overwrites the unit fields themselves, so RequestBanner, UnitOf and RequestNative need no test
// switch of their own. The configured ids are gone from this object afterwards.
void AdsController::ApplyTestUnits() {
    BannerID_Menu = BannerID_GamePlay = bannerID_Rect = std::string(TestUnits::Banner);
    IntID = IntID_P = std::string(TestUnits::Interstitial);
    RewardedID = std::string(TestUnits::Rewarded);
    RewardedIntID = std::string(TestUnits::RewardedInterstitial);
    OpenAppID = std::string(TestUnits::AppOpen);
    NativeAdanceID = std::string(TestUnits::Native);
}

void AdsController::Start() {
    if (!_live) {
        return;
    }
    if (NativeAdCanvas != nullptr) {
        NativeAdCanvas->SetActive(false);
    }
    AdService& service = Service();
    service.SetTestDevices({"EMULATOR", TestDeviceID});
    // Loading waits for the service's answer. The app state listener is set after LoadAds, so the
    // app open ad has been requested before a return to the foreground can ask for it.
    service.Initialize([this] {
        LoadAds();
        Service().SetAppStateListener([this](Platform::Ads::AppState state) { OnAppState(state); });
    });
}

void AdsController::OnDestroy() {
    // The place is cleared only if this object holds it; a duplicate being destroyed must leave
    // the first controller registered.
    if (auto* live = Platform::Engine::Current().FindSystem<LiveAdsController>();
        live && live->instance == this) {
        live->instance = nullptr;
    }
    if (!_live) {
        return;
    }
    _live = false;
    if (auto* service = Platform::Engine::Current().FindSystem<AdService>()) {
        service->SetAppStateListener(nullptr);
        // The service may still hold an ad on screen: it must not call back into this object.
        for (AdPtr* ad :
             {&appOpenAd, &interstitialAd, &interstitialAd_P, &rewardedAd, &rewardedInterstitialAd}) {
            if (*ad) {
                (*ad)->Destroy();
            }
        }
        // The ad on screen may no longer be in a slot, since RequestFullScreen lets go of it while
        // it is showing. The loop above would miss it, so the service is asked as well.
        if (Platform::Ads::FullScreenAd* showing = service->Showing()) {
            showing->Destroy();
        }
        for (BannerPtr* banner : {&bannerView, &Adaptive_BannerView, &Rect_BannerView}) {
            if (*banner) {
                (*banner)->Destroy();
            }
        }
    }
}

void AdsController::Status(std::string_view message) const {
    Platform::Log::Info(message);
}

// Joins the parts in a member string whose memory is reused from message to message, and skips the
// work when info messages are not written. The parts are read during the call only, so views of
// temporaries are fine.
void AdsController::Status(std::initializer_list<std::string_view> parts) {
    if (!Platform::Log::IsInfoWritten()) {
        return;
    }
    _statusLine.clear();
    for (const std::string_view part : parts) {
        _statusLine.append(part);
    }
    Platform::Log::Info(_statusLine);
}

void AdsController::LoadAds() {
    if (!_live) {
        return;
    }
    // A banner may already have been asked for before the service answered; the test keeps it from
    // being replaced. The gameplay banner is loaded hidden, the menu banner is not.
    if (!bannerView) {
        RequestBanner(bannerView, BannerID_GamePlay, BannerSize::Standard, true);
    }
    if (!Adaptive_BannerView) {
        RequestBanner(Adaptive_BannerView, BannerID_Menu, BannerSize::Adaptive, false);
    }
    // The other three slots are not requested here. Their show methods queue the load, so the
    // first call to one of those finds an empty slot and starts the loading.
    RequestFullScreen(Slot::AppOpen);
    RequestFullScreen(Slot::Interstitial);
}

// Overwrites the slot without destroying what it held, so callers must check that it is empty
// first. The callbacks are attached before Load, so that an early answer is not missed.
void AdsController::RequestBanner(BannerPtr& slot, const std::string& unit, BannerSize size, bool hide) {
    slot = Service().CreateBanner(unit, size, BannerPosition);
    slot->loaded = [this] {
        Status("Banner ad loaded.");
        OnAdLoadedEvent.Invoke();
    };
    slot->failedToLoad = [this](std::string_view error) {
        Status("Banner ad failed to load with error: " + std::string(error));
        OnAdFailedToLoadEvent.Invoke();
    };
    slot->callbacks.opened = [this] { Status("Banner view opened."); };
    slot->callbacks.closed = [this] { Status("Banner view closed."); };
    slot->callbacks.paid = [this](std::string_view currency, long long micros) {
        Status("Banner view paid (currency: " + std::string(currency) + ", value: " + std::to_string(micros));
    };
    slot->Load();
    if (hide) {
        slot->Hide();
    }
}

// Returns the pointer itself by reference, so callers can reset or replace what the slot holds. A
// new slot has to be added here, in FormatOf and in UnitOf; otherwise it falls through to the
// ordinary interstitial's values.
AdsController::AdPtr& AdsController::Held(Slot slot) {
    switch (slot) {
    case Slot::AppOpen:
        return appOpenAd;
    case Slot::Interstitial:
        return interstitialAd;
    case Slot::InterstitialP:
        return interstitialAd_P;
    case Slot::Rewarded:
        return rewardedAd;
    case Slot::RewardedInterstitial:
        return rewardedInterstitialAd;
    }
    return interstitialAd;
}

Format AdsController::FormatOf(Slot slot) {
    switch (slot) {
    case Slot::AppOpen:
        return Format::AppOpen;
    case Slot::Interstitial:
    // Both interstitial slots share a format, and therefore the same label in the log; they differ
    // in their unit id and in the pointer that holds the ad.
    case Slot::InterstitialP:
        return Format::Interstitial;
    case Slot::Rewarded:
        return Format::Rewarded;
    case Slot::RewardedInterstitial:
        return Format::RewardedInterstitial;
    }
    return Format::Interstitial;
}

const std::string& AdsController::UnitOf(Slot slot) const {
    switch (slot) {
    case Slot::AppOpen:
        return OpenAppID;
    case Slot::Interstitial:
        return IntID;
    case Slot::InterstitialP:
        return IntID_P;
    case Slot::Rewarded:
        return RewardedID;
    case Slot::RewardedInterstitial:
        return RewardedIntID;
    }
    return IntID;
}

// Empties the slot first and fills it again when the load succeeds. Until then, and after a failed
// load, the slot stays null, which the show methods treat as not ready.
void AdsController::RequestFullScreen(Slot slot) {
    if (AdPtr& held = Held(slot); held) {
        // Released, not freed: the service keeps one on screen alive until it closes, and its
        // close still reaches this controller.
        if (Service().Showing() != held.get()) {
            held->Destroy();
        }
        held.reset();
    }
    Service().LoadFullScreen(FormatOf(slot), UnitOf(slot), [this, slot](AdPtr ad, std::string_view error) {
        if (!_live) {
            return;
        }
        const Format format = FormatOf(slot);
        const std::string_view label = Label(format);
        // A non-empty error text marks a failure. The null test that follows covers an answer with
        // neither an error nor an ad.
        if (!error.empty()) {
            Status({label, " failed to load with error: ", error});
            return;
        }
        if (!ad) {
            Status({label, " failed to load."});
            return;
        }
        Status({label, " loaded."});
        if (format == Format::AppOpen) {
            // Counted from the moment the ad arrives, not from the request. IsAppOpenAdAvailable
            // compares against this time.
            appOpenExpireTime = Now() + APPOPEN_TIMEOUT;
        }
        // The callbacks go on before the ad enters its slot, so an ad that can be shown already
        // reports its events.
        AttachFullScreen(*ad, format);
        Held(slot) = std::move(ad);
    });
}

void AdsController::AttachFullScreen(Platform::Ads::FullScreenAd& ad, Format format) {
    ad.callbacks.opened = [this, format] {
        Status({Label(format), " full screen content opened."});
        OnAdOpeningEvent.Invoke();
    };
    ad.callbacks.closed = [this, format] {
        Status({Label(format), " full screen content closed."});
        OnAdClosedEvent.Invoke();
        // The app open ad is replaced as soon as it closes. The other formats rely on the delayed
        // reload queued by their show methods.
        if (format == Format::AppOpen) {
            RequestFullScreen(Slot::AppOpen);
        }
    };
    ad.callbacks.impression = [this, format] { Status({Label(format), " recorded an impression."}); };
    ad.callbacks.clicked = [this, format] { Status({Label(format), " was clicked."}); };
    ad.callbacks.failedToShow = [this, format](std::string_view error) {
        Status({Label(format), " failed to open full screen content with error: ", error});
        OnAdFailedToShowEvent.Invoke();
    };
    ad.callbacks.paid = [this, format](std::string_view currency, long long micros) {
        // The longest long long, with its sign, takes 20 characters, so 24 are enough and the
        // conversion cannot fail. to_chars adds no terminator, hence the explicit length.
        char value[24];
        const auto written = std::to_chars(value, value + sizeof value, micros);
        Status({Label(format), " paid (currency: ", currency,
                ", value: ", std::string_view(value, static_cast<std::size_t>(written.ptr - value))});
    };
}

// Does nothing for an empty slot or an ad that cannot be shown, so callers may pass a slot without
// checking it.
void AdsController::ShowFullScreen(AdPtr& ad) {
    if (ad && ad->CanShow()) {
        Service().Show(ad);
    }
}

// Keeps at most one entry per slot. A repeated call moves the due time back instead of adding an
// entry: shown at 10 and again at 11, the slot reloads at 11 + ReloadDelay.
void AdsController::ReloadLater(Slot slot) {
    for (int i = 0; i < _reloadCount; ++i) {
        if (_reloads[i].slot == slot) {
            _reloads[i].at = Now() + ReloadDelay;
            return;
        }
    }
    if (_reloadCount < SlotCount) {
        _reloads[_reloadCount++] = {slot, Now() + ReloadDelay};
    }
}

void AdsController::Update() {
    if (_reloadCount == 0) {
        return;
    }
    const double now = Now();
    for (int i = 0; i < _reloadCount;) {
        if (_reloads[i].at > now) {
            ++i;
            continue;
        }
        const Slot slot = _reloads[i].slot;
        // Removes the entry by moving the last one into its place. The index is not advanced, so
        // the moved entry is checked in the same pass. The slot was copied beforehand because this
        // line overwrites it.
        _reloads[i] = _reloads[--_reloadCount];
        RequestFullScreen(slot);
    }
}

void AdsController::ShowBanner_GamePlay() {
    Status("ShowBanner_GamePlay");
    if (bannerView) {
        bannerView->Show();
    } else {
        RequestBanner(bannerView, BannerID_GamePlay, BannerSize::Standard, true);
    }
}
void AdsController::HideBanner_GamePlay() {
    if (bannerView) {
        bannerView->Hide();
    }
}
// Resetting the pointer is what allows a later ShowBanner_GamePlay or LoadAds to create a new
// banner; hiding alone keeps the old one.
void AdsController::DestroyBannerAd() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}
void AdsController::Show_AdaptiveBanner_Menu() {
    if (Adaptive_BannerView) {
        Adaptive_BannerView->Show();
    } else {
        RequestBanner(Adaptive_BannerView, BannerID_Menu, BannerSize::Adaptive, false);
    }
}
void AdsController::Hide_AdaptiveBanner_Menu() {
    if (Adaptive_BannerView) {
        Adaptive_BannerView->Hide();
    }
}
void AdsController::ShowBanner_Rect() {
    if (Rect_BannerView) {
        Rect_BannerView->Show();
    } else {
        RequestBanner(Rect_BannerView, bannerID_Rect, BannerSize::MediumRectangle, false);
    }
}
void AdsController::HideBanner_Rect() {
    if (Rect_BannerView) {
        Rect_BannerView->Hide();
    }
}
void AdsController::DestroyRectBanner() {
    if (Rect_BannerView) {
        Rect_BannerView->Destroy();
        Rect_BannerView.reset();
    }
}

void AdsController::ShowInterstitialAd() {
    Status("ShowInterstitialAd");
    ShowFullScreen(interstitialAd);
    // Queued whether or not an ad was shown, so a call that found nothing ready still leads to a
    // new load. The delay starts at the call, not when the ad closes.
    ReloadLater(Slot::Interstitial);
}

void AdsController::ShowInterstitialAd_P() {
    // ShowFullScreen repeats this test; it is made here as well to choose between showing and
    // logging.
    if (interstitialAd_P && interstitialAd_P->CanShow()) {
        ShowFullScreen(interstitialAd_P);
    } else {
        Status("Interstitial ad is not ready yet.");
    }
    ReloadLater(Slot::InterstitialP);
}

void AdsController::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->CanShow()) {
        ShowFullScreen(rewardedAd);
        Status("Rewarded ad granted a reward.");
    }
    ReloadLater(Slot::Rewarded);
}

void AdsController::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd && rewardedInterstitialAd->CanShow()) {
        ShowFullScreen(rewardedInterstitialAd);
        Status("Rewarded interstitial ad granted a reward.");
    }
    ReloadLater(Slot::RewardedInterstitial);
}

// Holding an ad is not enough: it must also be younger than APPOPEN_TIMEOUT. At exactly the expiry
// time it already counts as expired.
bool AdsController::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShow() && Now() < appOpenExpireTime;
}

void AdsController::ShowAppOpenAd() {
    if (IsAppOpenAdAvailable()) {
        ShowFullScreen(appOpenAd);
    }
}

// Returning to the foreground is the trigger for the app open ad; other states are ignored.
void AdsController::OnAppState(Platform::Ads::AppState state) {
    if (state == Platform::Ads::AppState::Foreground) {
        ShowAppOpenAd();
    }
}

void AdsController::RequestNative() {
    Service().LoadNative(NativeAdanceID,
                         [this](std::shared_ptr<Platform::Ads::NativeAd> ad, std::string_view error) {
                             // On failure nothing changes, so a house ad put up by
                             // ShowNativeAdvance stays visible.
                             if (!_live || !error.empty() || !ad) {
                                 return;
                             }
                             Status("Native ad loaded.");
                             nativeAd = std::move(ad);
                             nativeAdLoaded = true;
                             // NativeAd is the scene object and nativeAd the loaded ad. The house
                             // ad is switched off only once the real one is there.
                             if (NativeAd != nullptr) {
                                 NativeAd->SetActive(true);
                             }
                             if (HouseAd != nullptr) {
                                 HouseAd->SetActive(false);
                             }
                         });
}

void AdsController::ShowNativeAdvance() {
    if (NativeAdCanvas != nullptr) {
        NativeAdCanvas->SetActive(true);
    }
    // While no native ad has loaded, each call puts up the house ad and sends another request.
    // After a success the canvas is simply switched on again.
    if (!nativeAdLoaded) {
        if (HouseAd != nullptr) {
            HouseAd->SetActive(true);
        }
        RequestNative();
    }
}

void AdsController::HideNativeAdvance() {
    if (NativeAdCanvas != nullptr) {
        NativeAdCanvas->SetActive(false);
    }
}

// Clearing the flag together with the ad makes the next ShowNativeAdvance request a new one.
void AdsController::DestroyNative() {
    nativeAd.reset();
    nativeAdLoaded = false;
}

void AdsController::OpenAdInspector() {
    Service().OpenAdInspector([this](std::string_view error) {
        // An empty error text means the inspector was opened and then closed normally.
        if (!error.empty()) {
            Status("Ad inspector failed to open with error: " + std::string(error));
        } else {
            Status("Ad inspector closed.");
        }
    });
}

} // namespace Game::Services
