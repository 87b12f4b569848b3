// A speech bubble hides itself a moment after it is shown, and counts afresh each time.

#include "level/unit/AutoHide.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Steps an engine in whole seconds against a bubble set to 2.5 seconds: after two steps it still
// shows, and the third, at 3 seconds, hides it.
TEST(AutoHide, TheBubbleHidesAfterItsSecondsAndCountsAfreshWhenShownAgain) {
    StorageTest::TempFolder folder;
    Platform::Engine engine({.contentDir = folder.Path(), .dataDir = folder.Path()});
    std::vector<std::unique_ptr<Platform::GameObject>> roots;
    roots.push_back(std::make_unique<Platform::GameObject>("Bubble"));
    Platform::GameObject& bubble = *roots.front();
    bubble.AddComponent<Game::Level::AutoHide>().Seconds = 2.5f;
    engine.ActiveScene().AddRoots(std::move(roots));

    engine.Step(1.0);
    engine.Step(1.0);
    EXPECT_TRUE(bubble.ActiveSelf());
    engine.Step(1.0);
    EXPECT_FALSE(bubble.ActiveSelf()) << "hidden after 2.5 s";

    // Showing it again must restart the count; with the old time kept, the bubble would be gone at
    // the next step instead of the third.
    bubble.SetActive(true);
    engine.Step(1.0);
    engine.Step(1.0);
    EXPECT_TRUE(bubble.ActiveSelf()) << "a new line gets its full time";
    engine.Step(1.0);
    EXPECT_FALSE(bubble.ActiveSelf());
}

} // namespace
