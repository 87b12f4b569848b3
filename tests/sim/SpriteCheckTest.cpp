// Every sprite that content names has an icon file: the checker's rule and hotel-sim --check.

#include "SimTestSupport.h"

#include "game/RegisterGameComponents.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "sim/ContentChecker.h"
#include "sim/SpriteCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Every place a sprite can be named, read from one scene, against a set of known icons. A sprite
// named at several places is told once, at the first.
TEST(SpriteCheck, NamesTheFileObjectFieldAndSpriteOfEachUseWithoutAnIcon) {
    Platform::Engine engine;
    Game::RegisterGameComponents();
    Sim::CheckContext context;
    Sim::CheckedScene scene;
    scene.label = "scenes/Start.json";
    // Only four of these objects make a problem. NoSprite has no Sprite field, and Plain names the
    // unknown 'Gem' in a text whose RichText is false, so its tag does not count as a use. In
    // Price, 'Star' is known and <sprite=3> gives no name, which leaves 'Gem' as the one to tell.
    scene.roots = Platform::SceneFile::Parse(R"({ "objects": [ { "name": "HUD", "children": [
        { "name": "Known", "components": [ { "type": "Image", "fields": { "Sprite": "Star" } } ] },
        { "name": "NoSprite", "components": [ { "type": "Image" } ] },
        { "name": "Gone", "components": [ { "type": "Image", "fields": { "Sprite": "Moon" } } ] },
        { "name": "GoneToo", "components": [ { "type": "Image", "fields": { "Sprite": "Moon" } } ] },
        { "name": "Outside", "components": [ { "type": "Image", "fields": { "Sprite": "../Star" } } ] },
        { "name": "Price", "components": [ { "type": "Text", "fields": {
            "Text": "<sprite=\"Star\" index=0> 5 <sprite name=\"Gem\"> <sprite=3>", "RichText": true } } ] },
        { "name": "Plain", "components": [ { "type": "Text", "fields": {
            "Text": "<sprite=\"Gem\">", "RichText": false } } ] },
        { "name": "Inside", "components": [ { "type": "ConstructionInsideView", "fields": {
            "_icons": ["Star", "Sofa"] } } ] } ] } ] })",
                                             "test.json");
    context.scenes.push_back(std::move(scene));
    // CashIcon is named by no object of this scene. The checker also asks for the icon of the
    // game's own price texts (see the CashIcon case below), so leaving it out would add a problem
    // to the list. std::less<> lets contains() take a string_view without building a string.
    const std::set<std::string, std::less<>> icons{"Star", "CashIcon"};
    const std::vector<std::string> problems =
        Sim::SpriteProblems(context, [&](std::string_view name) { return icons.contains(name); });
    // ElementsAre fixes both the number and the order of the problems. GoneToo gets no line of its
    // own: it is the "1 more place" of 'Moon', told at Gone. '../Star' is refused for its folder
    // part with its own message, and _icons[1] counts from zero, so it points at 'Sofa'.
    EXPECT_THAT(
        problems,
        testing::ElementsAre(
            "scenes/Start.json: HUD/Gone: Image.Sprite: no icon for sprite 'Moon' (no file icons/Moon.svg); "
            "named "
            "at 1 more place",
            "scenes/Start.json: HUD/Outside: Image.Sprite: no icon for sprite '../Star' (a sprite name is "
            "the "
            "name of a file in icons/, without folders)",
            "scenes/Start.json: HUD/Price: Text.Text: no icon for sprite 'Gem' (no file icons/Gem.svg)",
            "scenes/Start.json: HUD/Inside: ConstructionInsideView._icons[1]: no icon for sprite 'Sofa' (no "
            "file "
            "icons/Sofa.svg)"));
}

struct IconCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and must differ between cases.
    const char* name;
    const char* file; // in the content folder; removed when `text` is null
    const char* text;
    // The expected line of the error output, without the "hotel-sim: " in front.
    const char* problem;
};

class IconFiles : public testing::TestWithParam<IconCase> {};

TEST_P(IconFiles, AMissingOrBrokenIconStopsTheCheckWithStatusTwo) {
    // Each case damages a copy in its own temporary folder, so the fixture itself stays whole for
    // the other cases.
    SimTest::TempDir dir;
    const std::filesystem::path content = SimTest::CopyFixture(dir);
    if (GetParam().text == nullptr) {
        std::filesystem::remove(content / GetParam().file);
    } else {
        SimTest::WriteText(content / GetParam().file, GetParam().text);
    }
    const SimTest::ProgramResult result =
        SimTest::RunProgram(HOTEL_SIM_PROGRAM, {"--check", "--content", content.string()}, dir.Path());
    // A failed check leaves standard output empty and writes exactly one error line, so a second
    // problem caused by the same icon would fail the case too.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.ErrLines(), testing::ElementsAre(std::string("hotel-sim: ") + GetParam().problem));
}

// The three cases reach a sprite by different routes: a field of a config asset, a component in a
// scene, and a constant of the game's code. In the second the file is there but starts with
// "\x89PNG", and it is reported just like a missing one.
INSTANTIATE_TEST_SUITE_P(
    Fixture, IconFiles,
    testing::Values(
        IconCase{
            "HotelIconRemoved", "icons/Hotel2Icon.svg", nullptr,
            "assets/GameConfig.json: GameConfig.Hotels[1].Icon: no icon for sprite 'Hotel2Icon' (no file "
            "icons/Hotel2Icon.svg)"},
        IconCase{"ImageIconNotAVectorFile", "icons/SplashIcon.svg", "\x89PNG",
                 "scenes/Start.json: HUD/Splash/Icon: Image.Sprite: no icon for sprite 'SplashIcon' (no file "
                 "icons/SplashIcon.svg)"},
        IconCase{
            "CashIconOfThePricesRemoved", "icons/CashIcon.svg", nullptr,
            "the game's price texts: GameConstants.CashIconString: no icon for sprite 'CashIcon' (no file "
            "icons/CashIcon.svg)"}),
    [](const testing::TestParamInfo<IconCase>& p) { return std::string(p.param.name); });

TEST(SpriteCheck, TheDefaultContentHasAnIconForEverySprite) {
    Platform::EngineOptions options;
    options.contentDir = std::filesystem::path(HOTEL_SOURCE_DIR) / "content";
    Platform::Engine engine(options);
    Game::RegisterGameComponents();
    Sim::ContentChecker checker;
    // Run comes before Context() is read below, as the sprite rule works on what the checker has
    // gathered. No folder is passed here: the content folder is given to the engine alone.
    checker.Run();
    EXPECT_THAT(Sim::SpriteProblems(checker.Context(),
                                    [](std::string_view sprite) { return Sim::IconFileExists(sprite); }),
                testing::IsEmpty());
}

} // namespace
