/*
 * Runs the headless game into a hotel and reads the ad service's list of requests to check what
 * was asked for and when. The service comes from the game's own engine, so the tests see the
 * flow's requests.
 */
#include "FlowFixture.h"

#include "platform/ads/AdService.h"
#include "services/AdsController.h"

#include <gtest/gtest.h>

namespace {

using Platform::Ads::AdService;
using Platform::Ads::Format;

class AdsFlowTest : public FlowTest::FlowFixture {
protected:
    AdService& Service() { return game.Engine().System<AdService>(); }
    int Interstitials() {
        int count = 0;
        for (const auto& request : Service().Requests()) {
            count += request.format == Format::Interstitial ? 1 : 0;
        }
        return count;
    }
};

TEST_F(AdsFlowTest, CountdownWithNoInterstitialLoadedShowsNothingAndRequestsOneLater) {
    // Set before the boot, so that the first loads already fail.
    Service().Settings().fail = true;
    BootIntoPlay();
    ASSERT_TRUE(game.StepUntil([&] { return InfoLines("ShowInterstitialAd") == 1; }, 70 * 60));
    const int before = Interstitials();
    // Nothing new is requested after 0.25 s but one is after 0.35 s, so the retry delay lies
    // between them.
    game.Engine().Step(0.25);
    EXPECT_EQ(Interstitials(), before);
    game.Engine().Step(0.1);
    EXPECT_EQ(Interstitials(), before + 1);
    EXPECT_EQ(Service().ShownCount(), 0);
}

TEST_F(AdsFlowTest, TheDefaultHotelsRequestOnlyTestUnitsFromTheFirstBannerOn) {
    BootIntoPlay();
    // 120 frames of 1/60 s are two seconds of play.
    game.Step(120);
    const auto* ads = Game::Services::AdsController::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->Test());
    ASSERT_FALSE(Service().Requests().empty());
    EXPECT_EQ(Service().Requests().front().format, Format::Banner);
    for (const auto& request : Service().Requests()) {
        EXPECT_TRUE(Platform::Ads::TestUnits::IsTestUnit(request.unit)) << request.unit;
    }
}

} // namespace
