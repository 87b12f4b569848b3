#include "platform/ads/AdService.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

using Platform::Engine;
using Platform::Ads::AdService;
using Platform::Ads::Format;

// A game left running asks for ads for as long as it plays: the record of requests keeps the
// latest ones and stops growing.
TEST(AdService, KeepsTheLatestRequestsAndStopsGrowing) {
    Engine engine;
    AdService& service = engine.System<AdService>();
    const std::size_t kept = AdService::KeptRequests;
    int answers = 0;
    auto request = [&](std::size_t i) {
        service.LoadFullScreen(Format::Interstitial, "unit-" + std::to_string(i),
                               [&answers](std::shared_ptr<Platform::Ads::FullScreenAd> ad, std::string_view) {
                                   answers += ad != nullptr ? 1 : 0;
                               });
    };
    for (std::size_t i = 0; i < kept + 10; ++i) {
        request(i);
    }
    ASSERT_EQ(service.Requests().size(), kept);
    EXPECT_EQ(service.Requests().front().unit, "unit-10");
    EXPECT_EQ(service.Requests().back().unit, "unit-" + std::to_string(kept + 9));
    EXPECT_EQ(service.RequestCount(), kept + 10);

    const std::size_t capacity = service.Requests().capacity();
    for (std::size_t i = kept + 10; i < 4 * kept; ++i) {
        request(i);
    }
    EXPECT_EQ(service.Requests().size(), kept);
    EXPECT_EQ(service.Requests().capacity(), capacity);
    EXPECT_EQ(service.Requests().back().unit, "unit-" + std::to_string(4 * kept - 1));

    // Every request is still answered.
    engine.StepFrames(60);
    EXPECT_EQ(answers, static_cast<int>(4 * kept));
}

// Ad objects are reused, but never one that is on screen or still held by its owner; a reused one
// comes back as a fresh ad of the new load.
TEST(AdService, ReusesAnAdObjectOnlyOnceItClosedAndItsOwnerLetGo) {
    Engine engine;
    AdService& service = engine.System<AdService>();
    std::shared_ptr<Platform::Ads::FullScreenAd> answer;
    const auto load = [&](Format format, const std::string& unit) {
        answer.reset();
        service.LoadFullScreen(format, unit,
                               [&answer](std::shared_ptr<Platform::Ads::FullScreenAd> ad, std::string_view) {
                                   answer = std::move(ad);
                               });
        engine.StepFrames(60);
        return std::exchange(answer, nullptr);
    };
    std::shared_ptr<Platform::Ads::FullScreenAd> first = load(Format::Interstitial, "first");
    ASSERT_NE(first, nullptr);
    int closed = 0;
    first->callbacks.closed = [&closed] { ++closed; };
    ASSERT_TRUE(service.Show(first));
    Platform::Ads::FullScreenAd* const shown = first.get();
    first.reset(); // the owner lets go while it is on screen

    std::shared_ptr<Platform::Ads::FullScreenAd> held = load(Format::Rewarded, "second");
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held.get(), shown);
    EXPECT_EQ(service.Showing(), shown);
    service.CloseShown();
    EXPECT_EQ(closed, 1);

    std::shared_ptr<Platform::Ads::FullScreenAd> third = load(Format::AppOpen, "third");
    ASSERT_EQ(third.get(), shown) << "the closed ad nobody holds is reused";
    EXPECT_NE(third.get(), held.get());
    EXPECT_EQ(third->GetFormat(), Format::AppOpen);
    EXPECT_EQ(third->Unit(), "third");
    EXPECT_TRUE(third->CanShow());
    EXPECT_FALSE(third->callbacks.closed);
    EXPECT_EQ(held->Unit(), "second");
    ASSERT_TRUE(service.Show(third));
    service.CloseShown();
    EXPECT_EQ(closed, 1) << "the earlier owner's callback is gone";

    ASSERT_EQ(service.Requests().size(), 3u);
    EXPECT_EQ(service.Requests()[0].unit, "first");
    EXPECT_EQ(service.Requests()[2].unit, "third");
}

} // namespace
