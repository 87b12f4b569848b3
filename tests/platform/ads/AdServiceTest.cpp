#include "platform/ads/AdService.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

} // namespace
