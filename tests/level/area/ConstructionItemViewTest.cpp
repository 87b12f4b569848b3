/*
 * Loads a three-mesh scene from JSON, tells its construction view which variant to show by level
 * or by index, and compares the active flags of the meshes, in list order, with the expected
 * pattern.
 */
#include "level/LevelSceneFixture.h"

#include "level/area/ConstructionItemView.h"

#include <vector>

namespace {

class ConstructionItemViewTest : public LevelTest::LevelSceneFixture {
protected:
    Platform::GameObject& walls = Load(R"({ "objects": [ { "name": "Walls", "components": [
        { "type": "ConstructionItemView", "fields": { "_meshes": ["w0", "w1", "w2"] } } ],
      "children": [ { "name": "W0", "id": "w0" }, { "name": "W1", "id": "w1", "active": false },
                    { "name": "W2", "id": "w2" } ] } ] })");
    const Game::Level::ConstructionItemView& view = Get<Game::Level::ConstructionItemView>(walls, "");

    // Reads each mesh's own active flag, so the result does not depend on whether a parent is
    // active.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const Platform::GameObject* mesh : view.Meshes()) {
            shown.push_back(mesh->ActiveSelf());
        }
        return shown;
    }
};

TEST_F(ConstructionItemViewTest, ShowsTheLookOfAHotelLevelWithTheLastServingHigherLevels) {
    struct Case {
        int lvl;
        std::vector<bool> shown;
    };
    // Levels count from 1: level 2 shows mesh 1, level 7 is past the three meshes and shows mesh
    // 2, and 0 or below shows none.
    const Case cases[] = {
        {1, {true, false, false}}, {2, {false, true, false}},  {3, {false, false, true}},
        {7, {false, false, true}}, {0, {false, false, false}}, {-2, {false, false, false}},
    };
    for (const Case& c : cases) {
        view.MeshesVisibilityLvl(c.lvl);
        EXPECT_EQ(Shown(), c.shown) << "level " << c.lvl;
    }
}

TEST_F(ConstructionItemViewTest, ShowsOneVariantByIndexOrNone) {
    view.MeshesVisibilityIndex(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    // Indices count from 0, so 3 is one past the last mesh and hides all instead of clamping as
    // levels do.
    view.MeshesVisibilityIndex(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    view.MeshesVisibilityIndex(0);
    view.HideAllMeshes();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

} // namespace
