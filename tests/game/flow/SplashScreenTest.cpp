#include "FlowFixture.h"

#include "ui/hud/HudManager.h"
#include "ui/screens/splash/SplashScreenHudMediator.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sixteen frames make exactly one second, the fixture's SplashScreenDuration.
class SplashScreenTest : public FlowTest::FlowFixture {
protected:
    SplashScreenTest() : FlowFixture(1.0 / 16.0) {}

    Platform::Image& Fill() const {
        return *StartObject("HUD/Splash/Bar/Fill").GetComponent<Platform::Image>();
    }
};

TEST_F(SplashScreenTest, FillsItsBarAndHidesItselfWhenItsDurationIsReached) {
    game.Boot();
    Platform::GameObject& splash = StartObject("HUD/Splash");
    Platform::GameObject& bar = StartObject("HUD/Splash/Bar");

    game.Step();
    EXPECT_TRUE(splash.ActiveSelf());
    EXPECT_FALSE(bar.ActiveSelf()) << "not after 0.0625 s";
    EXPECT_EQ(StartObject("HUD/Splash/Version").GetComponent<Platform::Text>()->GetText(), "v1.0");
    EXPECT_FALSE(StartObject("HUD/Splash/Device").GetComponent<Platform::Text>()->GetText().empty());

    game.Step();
    EXPECT_TRUE(bar.ActiveSelf()) << "more than 0.1 s have passed";

    game.Step(13);
    EXPECT_TRUE(splash.ActiveSelf());
    // Each tick draws the bar before adding its frame: after 15 ticks it shows 14/16.
    EXPECT_FLOAT_EQ(Fill().FillAmount(), 14.0f / 16.0f);

    game.Step();
    EXPECT_FALSE(splash.ActiveSelf()) << "hidden on the tick where 1 s is reached";
    EXPECT_FLOAT_EQ(Fill().FillAmount(), 15.0f / 16.0f);

    // It hid itself and stays listed; it no longer listens to the tick.
    const auto& screens = game.Get<Game::UI::Hud::HudManager>().AdditionalHuds();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(dynamic_cast<Game::UI::SplashScreenHudMediator*>(screens[0].get()), nullptr);
    game.Step(4);
    EXPECT_FLOAT_EQ(Fill().FillAmount(), 15.0f / 16.0f);
}

struct IconCase {
    const char* model; // the stored model, or null for none
    const char* icon;
};

class SplashIconTest : public SplashScreenTest, public testing::WithParamInterface<IconCase> {};

TEST_P(SplashIconTest, ShowsTheIconOfTheSavedHotel) {
    if (GetParam().model != nullptr) {
        game.Store().SetString("model", GetParam().model);
    }
    game.Boot();
    game.Step();
    EXPECT_EQ(StartObject("HUD/Splash/Icon").GetComponent<Platform::Image>()->Sprite(), GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(
    SavedHotels, SplashIconTest,
    testing::Values(IconCase{R"({"Cash":0,"Hotel":2,"InventoryTypes":[]})", "Hotel2Icon"},
                    // The icon is looked up before the hotel is clamped: hotel 0 matches no hotel.
                    IconCase{nullptr, "SplashIcon"},
                    IconCase{R"({"Cash":0,"Hotel":3,"InventoryTypes":[]})", "SplashIcon"}),
    [](const testing::TestParamInfo<IconCase>& param) { return "Case" + std::to_string(param.index); });

} // namespace
