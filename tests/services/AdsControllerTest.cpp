/*
 * Runs the ads controller, the analytics setup and the consent flow against the platform's own
 * services, with time moved on by stepping the engine. An ads test makes a controller, runs frames
 * until the service has initialised and loaded, calls a show method and then reads the service's
 * requests, banners and shown ads. Failures are switched on through the service's settings, which
 * must be set before the frames in which the load is answered. Analytics and the key-value store
 * are installed globally, so the tests using them take them out again at the end.
 */
#include "services/AdsController.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/consent/ConsentService.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"
#include "platform/time/Time.h"
#include "services/AnalyticsSetup.h"
#include "services/ConsentFlow.h"
#include "support/AllocationCount.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Game::Services::AdsController;
using Platform::Engine;
using Platform::GameObject;
using Platform::Ads::AdService;
using Platform::Ads::Format;

class AdsControllerTest : public testing::Test {
protected:
    AdService& Service() { return engine->System<AdService>(); }
    // As the scene loader does: the designer fields are set before the object wakes.
    AdsController& Make(bool test = true, const std::string& gamePlayBanner = "designer-banner") {
        GameObject& object = GameObject::Create("Services");
        // On an active object the component would wake inside AddComponent, before test and the
        // banner id are set.
        object.SetActive(false);
        auto& ads = object.AddComponent<AdsController>();
        ads.test = test;
        ads.BannerID_GamePlay = gamePlayBanner;
        object.SetActive(true);
        return ads;
    }
    // Seconds of the platform clock, in frames.
    void Run(double seconds) { engine->StepFrames(static_cast<int>(seconds * 60.0) + 1); }
    int RequestsOf(Format format) {
        int count = 0;
        for (const auto& request : Service().Requests()) {
            count += request.format == format ? 1 : 0;
        }
        return count;
    }

    // A new engine for each test, so requests and counts start from nothing.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(AdsControllerTest, ShowWithNoInterstitialLoadedRequestsOneThreeTenthsOfASecondLater) {
    AdsController& ads = Make();
    Service().Settings().fail = true; // nothing ever loads
    Run(1.0);
    ASSERT_FALSE(ads.HasInterstitial());
    // Requests made at startup are already in the list, so the test compares against this count
    // rather than with zero.
    const int before = RequestsOf(Format::Interstitial);

    ads.ShowInterstitialAd();
    // The delay is 0.3 seconds: after 0.25 nothing may have been asked for, and after 0.25 + 0.1 =
    // 0.35 exactly one request must have been.
    engine->Step(0.25);
    EXPECT_EQ(RequestsOf(Format::Interstitial), before);
    engine->Step(0.1);
    EXPECT_EQ(RequestsOf(Format::Interstitial), before + 1);
    EXPECT_EQ(Service().ShownCount(), 0);
}

TEST_F(AdsControllerTest, LoadedInterstitialIsShownClosesItselfAndIsReplaced) {
    AdsController& ads = Make();
    int opened = 0;
    int closed = 0;
    ads.OnAdOpeningEvent.Add(Core::Delegate<void()>::BindLambda(&opened, [&opened] { ++opened; }));
    ads.OnAdClosedEvent.Add(Core::Delegate<void()>::BindLambda(&closed, [&closed] { ++closed; }));
    Run(2.0);
    ASSERT_TRUE(ads.HasInterstitial());

    ads.ShowInterstitialAd();
    EXPECT_EQ(Service().ShownCount(), 1);
    EXPECT_EQ(opened, 1);
    // The re-request lands while the ad is still on screen: it must stay alive and report its close.
    Run(1.0);
    // This needs a show time longer than the 61 frames just run. Together with the next run the ad
    // has then been up for more than its full time and must have closed.
    ASSERT_NE(Service().Showing(), nullptr);
    Run(Service().Settings().showTime);
    EXPECT_EQ(Service().Showing(), nullptr);
    EXPECT_EQ(closed, 1);
    // The ad shown is used up, so this one can only be the replacement asked for while it was on
    // screen.
    EXPECT_TRUE(ads.HasInterstitial());
}

// The game shows an interstitial once a minute for as long as it runs: once a cycle has run, the
// next ones (request, answer, callbacks, show, impression, close, request again) allocate nothing.
TEST_F(AdsControllerTest, SteadyInterstitialCycleAllocatesNothingAfterTheFirst) {
    if (!TestAllocations::Counted()) {
        GTEST_SKIP() << "allocations are counted in the plain build";
    }
    AdsController& ads = Make();
    int opened = 0;
    int closed = 0;
    ads.OnAdOpeningEvent.Add(Core::Delegate<void()>::BindLambda(&opened, [&opened] { ++opened; }));
    ads.OnAdClosedEvent.Add(Core::Delegate<void()>::BindLambda(&closed, [&closed] { ++closed; }));
    Run(2.0);
    const auto cycle = [&] {
        ads.ShowInterstitialAd();
        // The extra second leaves room for the close and for the next ad to load, so each cycle
        // starts with an ad ready.
        Run(Service().Settings().showTime + 1.0);
    };
    // The first cycle isn't measured: lists and buffers may still grow in it. The request count is
    // taken after it, so the three measured cycles must add exactly three requests, while the
    // event counts include it and come to four.
    cycle();
    const std::size_t requests = Service().RequestCount();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TestAllocations::During(cycle), 0) << "cycle " << i + 2;
    }
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(Service().ShownCount(), 4);
    EXPECT_EQ(Service().RequestCount(), requests + 3);
    EXPECT_TRUE(ads.HasInterstitial());
}

TEST_F(AdsControllerTest, InterstitialCallbacksLogTheirStatusLines) {
    AdsController& ads = Make();
    Run(2.0);
    // Capturing starts after the first load, so the "loaded" line looked for below has to come
    // from the replacement ad.
    Platform::LogCapture log;
    ads.ShowInterstitialAd();
    Run(Service().Settings().showTime + 1.0);
    for (const char* line :
         {"Interstitial ad full screen content opened.", "Interstitial ad recorded an impression.",
          "Interstitial ad paid (currency: USD, value: 1000", "Interstitial ad full screen content closed.",
          "Interstitial ad loaded."}) {
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, line)) << line;
    }
}

TEST_F(AdsControllerTest, GamePlayBannerBeforeInitialisationIsCreatedHiddenAndNotDuplicated) {
    AdsController& ads = Make();
    engine->Step(); // Awake and Start: the service starts initialising
    ads.ShowBanner_GamePlay();
    // The banner exists at once but stays hidden, because the service is still initialising after
    // a single frame.
    ASSERT_NE(ads.GamePlayBanner(), nullptr);
    EXPECT_FALSE(ads.GamePlayBanner()->IsVisible());
    Run(2.0);
    ASSERT_TRUE(Service().IsInitialized());
    int standard = 0;
    for (const auto& banner : Service().Banners()) {
        // Other banner sizes are left out of the count. The load that follows initialisation must
        // find the gameplay banner already there and not make a second one.
        standard += banner->Size() == Platform::Ads::BannerSize::Standard ? 1 : 0;
    }
    EXPECT_EQ(standard, 1);
    EXPECT_FALSE(ads.GamePlayBanner()->IsVisible());
    // The early call isn't remembered as a wish to show: the banner appears only when asked for
    // again after initialisation.
    ads.ShowBanner_GamePlay();
    EXPECT_TRUE(ads.GamePlayBanner()->IsVisible());
}

TEST_F(AdsControllerTest, AppOpenAdExpiresFourHoursAfterItLoaded) {
    auto clock = std::make_shared<Platform::VirtualClock>(1000.0);
    Platform::Time::UseClock(clock);
    AdsController& ads = Make();
    // Stands in for Run(2.0): the clock in use is moved by hand, one sixtieth of a second before
    // each frame, 120 times.
    for (int i = 0; i < 120; ++i) {
        clock->Advance(1.0 / 60.0);
        engine->Step();
    }
    ASSERT_TRUE(ads.IsAppOpenAdAvailable());

    // The ad loaded within the two seconds above, so it is now at most 3 h 59 min 2 s old and
    // still good. Two more minutes make it at least 4 h 1 min, past the limit.
    clock->Advance(3.0 * 3600.0 + 59.0 * 60.0);
    EXPECT_TRUE(ads.IsAppOpenAdAvailable());
    clock->Advance(2.0 * 60.0);
    EXPECT_FALSE(ads.IsAppOpenAdAvailable());
    // Coming to the foreground is what shows an app-open ad, so an expired one must be refused
    // here too.
    Service().NotifyAppState(Platform::Ads::AppState::Foreground);
    EXPECT_EQ(Service().ShownCount(), 0);
    // The clock is set for the whole process, so it is handed back before the next test.
    Platform::Time::UseClock(nullptr);
}

TEST_F(AdsControllerTest, AppOpenAdShowsWhenTheAppReturnsBeforeExpiry) {
    Make();
    Run(2.0);
    Service().NotifyAppState(Platform::Ads::AppState::Background);
    EXPECT_EQ(Service().ShownCount(), 0);
    // No frame is run between the notice and the check: the ad is shown within the call itself.
    Service().NotifyAppState(Platform::Ads::AppState::Foreground);
    EXPECT_EQ(Service().ShownCount(), 1);
    EXPECT_EQ(Service().Showing()->GetFormat(), Format::AppOpen);
}

TEST_F(AdsControllerTest, TestModeRequestsOnlyTestUnitsEvenForTheFirstBanner) {
    AdsController& ads = Make(true, "designer-banner");
    engine->Step();
    // Asked for before the service is ready, which is the case where the designer's unit could
    // slip through in test mode.
    ads.ShowBanner_GamePlay();
    Run(2.0);
    ads.ShowBanner_Rect();
    ads.ShowInterstitialAd_P();
    ads.ShowRewardedAd();
    ads.ShowRewardedInterstitialAd();
    ads.ShowNativeAdvance();
    Run(1.0);
    // Without a minimum the loop below would also pass on a short list, having checked few of the
    // formats.
    ASSERT_GE(Service().Requests().size(), 8u);
    for (const auto& request : Service().Requests()) {
        EXPECT_TRUE(Platform::Ads::TestUnits::IsTestUnit(request.unit)) << request.unit;
    }
}

TEST_F(AdsControllerTest, DesignerUnitsAreUsedWithTestOff) {
    AdsController& ads = Make(false);
    Run(2.0);
    // Nothing is shown in this test, so the loop checks the requests the controller makes by
    // itself at startup; an empty list would prove nothing.
    ASSERT_FALSE(Service().Requests().empty());
    for (const auto& request : Service().Requests()) {
        EXPECT_FALSE(Platform::Ads::TestUnits::IsTestUnit(request.unit)) << request.unit;
    }
    (void)ads;
}

TEST_F(AdsControllerTest, FailingBannerLogsAndRaisesFailedToLoadOnce) {
    Service().Settings().fail = true;
    Service().Settings().failureText = "No fill here.";
    AdsController& ads = Make();
    int failed = 0;
    int loaded = 0;
    ads.OnAdFailedToLoadEvent.Add(Core::Delegate<void()>::BindLambda(&failed, [&failed] { ++failed; }));
    ads.OnAdLoadedEvent.Add(Core::Delegate<void()>::BindLambda(&loaded, [&loaded] { ++loaded; }));
    Platform::LogCapture log;
    engine->Step();
    ads.ShowBanner_GamePlay();
    // Long enough for the gameplay banner to fail, and short enough that the menu banner's failure
    // falls into the next stretch, after the counter is set back.
    Run(0.6);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Banner ad failed to load with error: No fill here."));
    failed = 0;
    Run(2.0); // the menu banner of the post-initialisation load fails too, once
    // The interstitial fails as well, as the log shows, but it is only logged: if it raised this
    // event the count would be higher.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Info, "Interstitial ad failed to load with error: No fill here."));
}

TEST_F(AdsControllerTest, SecondControllerDestroysItselfAndTheFirstStaysInstance) {
    AdsController& first = Make();
    engine->Step();
    GameObject& secondObject = GameObject::Create("Services again");
    // The object is active, so the component wakes inside this call, unlike in Make.
    secondObject.AddComponent<AdsController>();
    // It wakes at once and asks for its own destruction; the object goes at the end of the frame.
    EXPECT_TRUE(secondObject.IsDestroyed());
    engine->Step();
    EXPECT_EQ(AdsController::Instance(), &first);
    Run(2.0);
    EXPECT_EQ(Service().Banners().size(), 2u) << "only the first controller loads its ads";
}

TEST_F(AdsControllerTest, DestroyingTheControllerWhileAnAdIsUpCallsNothingBack) {
    AdsController& ads = Make();
    Run(2.0);
    ads.ShowInterstitialAd();
    ASSERT_NE(Service().Showing(), nullptr);
    GameObject::Destroy(ads.gameObject());
    // The controller is freed by the end of this frame, so ads must not be used from here on.
    engine->Step();
    EXPECT_EQ(AdsController::Instance(), nullptr);
    Run(Service().Settings().showTime + 1.0); // the close must not reach the freed controller
    EXPECT_EQ(Service().Showing(), nullptr);
}

TEST_F(AdsControllerTest, NativePanelShowsTheHouseAdUntilANativeAdLoads) {
    GameObject& canvas = GameObject::Create("NativeAdCanvas");
    GameObject& house = GameObject::Create("HouseAd", &canvas.transform());
    GameObject& native = GameObject::Create("NativeAd", &canvas.transform());
    native.SetActive(false);
    house.SetActive(false);
    GameObject& object = GameObject::Create("Services");
    // Done by hand instead of through Make, because the three panel fields must also be set before
    // the object wakes.
    object.SetActive(false);
    auto& ads = object.AddComponent<AdsController>();
    ads.NativeAdCanvas = &canvas;
    ads.HouseAd = &house;
    ads.NativeAd = &native;
    object.SetActive(true);
    engine->Step();
    // The canvas was created active, so it is the controller that has hidden it.
    EXPECT_FALSE(canvas.ActiveSelf()) << "hidden at start";

    ads.ShowNativeAdvance();
    EXPECT_TRUE(canvas.ActiveSelf());
    // The house ad fills the panel at once, while the native ad is still being requested; the two
    // swap when it arrives.
    EXPECT_TRUE(house.ActiveSelf());
    Run(1.0);
    EXPECT_TRUE(native.ActiveSelf());
    EXPECT_FALSE(house.ActiveSelf());
    ads.HideNativeAdvance();
    EXPECT_FALSE(canvas.ActiveSelf());
}

TEST(AnalyticsSetupTest, KeepsTheInstalledServiceOrLogsWhyNot) {
    {
        Engine engine;
        Platform::LogCapture log;
        auto& setup = GameObject::Create("Analytics").AddComponent<Game::Services::AnalyticsSetup>();
        engine.Step();
        EXPECT_EQ(setup.App(), nullptr);
        // With no service installed the setup must still come through its start, leaving App null
        // and logging a single error.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    }
    // Installed between the two blocks, so the first engine is gone before the service appears,
    // and the second is gone before it is taken out.
    Platform::Analytics::Install(std::make_unique<Platform::Analytics>());
    {
        Engine engine;
        auto& setup = GameObject::Create("Analytics").AddComponent<Game::Services::AnalyticsSetup>();
        engine.Step();
        EXPECT_EQ(setup.App(), &Platform::Analytics::Current());
    }
    Platform::Analytics::Uninstall();
}

class ConsentFlowTest : public testing::Test {
protected:
    // One start of the game on the same data folder.
    int StartOnce(bool required) {
        // The engine lives only for this call, so the form count starts at zero each time and only
        // the key-value store carries the answer over to the next start. The status is copied to
        // the fixture because the service goes with the engine.
        Engine engine;
        auto& consent = engine.System<Platform::Consent::ConsentService>();
        consent.Settings().required = required;
        GameObject::Create("Consent").AddComponent<Game::Services::ConsentFlow>();
        engine.StepFrames(3);
        status = consent.Status();
        return consent.FormShownCount();
    }

    void SetUp() override {
        // The store is opened on the fixture's folder. TearDown runs before the members are
        // destroyed, so the store is uninstalled while the folder object still exists.
        Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(Platform::DataFolder(folder.Path())));
    }
    void TearDown() override { Platform::KeyValueStore::Uninstall(); }

    StorageTest::TempFolder folder;
    Platform::Consent::ConsentStatus status{};
};

TEST_F(ConsentFlowTest, RequiredShowsTheFormOnceAndARestartShowsNone) {
    EXPECT_EQ(StartOnce(true), 1);
    EXPECT_EQ(status, Platform::Consent::ConsentStatus::Obtained);
    // The form count is this engine's own, so 0 means that the stored answer was found and the
    // player wasn't asked again.
    EXPECT_EQ(StartOnce(true), 0);
    EXPECT_EQ(status, Platform::Consent::ConsentStatus::Obtained);
}

TEST_F(ConsentFlowTest, ARefusalAlsoSettlesTheQuestion) {
    Engine engine;
    auto& consent = engine.System<Platform::Consent::ConsentService>();
    consent.Settings().required = true;
    consent.Settings().answerGiven = false;
    GameObject::Create("Consent").AddComponent<Game::Services::ConsentFlow>();
    engine.StepFrames(3);
    EXPECT_EQ(consent.FormShownCount(), 1);
    // Obtained means that the question was answered, not that the answer was yes.
    EXPECT_EQ(consent.Status(), Platform::Consent::ConsentStatus::Obtained);
}

TEST_F(ConsentFlowTest, NotRequiredShowsNoForm) {
    EXPECT_EQ(StartOnce(false), 0);
    EXPECT_EQ(status, Platform::Consent::ConsentStatus::NotRequired);
}

TEST_F(ConsentFlowTest, UpdateErrorIsLoggedAndShowsNoForm) {
    Engine engine;
    auto& consent = engine.System<Platform::Consent::ConsentService>();
    // Consent is required here, so a flow that went on after the failed update would show the form
    // and be caught by the count.
    consent.Settings().required = true;
    consent.Settings().updateError = "offline";
    Platform::LogCapture log;
    GameObject::Create("Consent").AddComponent<Game::Services::ConsentFlow>();
    engine.StepFrames(3);
    EXPECT_EQ(consent.FormShownCount(), 0);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Consent information update failed: offline"));
}

} // namespace
