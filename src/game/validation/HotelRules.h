#pragma once

// The rules a hotel's data must keep before the hotel can be played. The game holds the scene it
// has just loaded to them, and hotel-sim --check the scenes it reads without running them, so the
// rules look only at objects, components and their configuration records: they work the same on a
// live scene and on a detached tree.
//
// Each problem is one line naming the file, the object path and the field:
//   scenes/Hotel1.json: Hotel/Areas/Area2: AreaView._config.TargetLvl: ...

#include <string>
#include <string_view>
#include <vector>

namespace Game::Config {
struct GameConfig;
}
namespace Game::Level {
class LevelView;
}
namespace Game::UI {
class GameView;
}

namespace Game::Validation {

// Which levels the level tables must cover.
enum class SavedLevels {
    // Nothing saved: every place at level 0 and the hotel at level 1, as in a new game.
    Fresh,
    // The levels saved in the installed key-value store ("Lvl" + id, "HotelLvl" + hotel).
    Store,
};

// The places of the hotel whose level view this is, as its modules will find them (the active
// views below the level view's object, kind by kind, for each module view on that object):
// - every area, room, toilet block, cleaner, loader, creation, utility, elevator and reception
//   has its configuration;
// - no two areas share a TargetLvl, and no two places of one kind share a Number;
// - every place's Area names an area of the hotel;
// - the level tables of rooms, the reception, cleaners and loaders hold the level each place is
//   at, and the music holds a track for the hotel's level and for every level its areas let it
//   reach; with an entity module the hotel's level is one its areas allow;
// - every toilet block has its pay-in zone and each of its cabins its customer point, and with a
//   toilet block GameConfig.ToiletVisitsCountMax (read from the content's GameConfig) is at
//   least 1;
// - every cleaner has its character (with a path-finding agent) and its pay-in zone, and every cleaner's and
// loader's
//   character starts on the floor (height 0), its home;
// - every area has its pay-in zone, and every separating wall of an area names another area of the hotel, at
// most once per area;
// - with an entity module, every level below the last (MaxLevels) is the TargetLvl of an area.
// - the utility has one spot per kind of item, and every DropInventory spot of the hotel is a
//   toilet cabin (or the utility's own drop-off spot).
// `file` names the scene in messages; `hotel` is its build index.
std::vector<std::string> CheckHotel(std::string_view file, int hotel, const Level::LevelView& levelView,
                                    SavedLevels levels);

// The hotel whose level view this is has a floor: a walkable Shape below the level view, active
// or not (an area's floor may show only once the area is bought).
std::vector<std::string> CheckHotelFloor(std::string_view file, const Level::LevelView& levelView);

// The problem of a hotel scene (`file`, build index `hotel`) with no LevelView on a root object.
std::string NoLevelViewProblem(std::string_view file, int hotel);

// The start scene's game view holds what the game reaches through it whenever it starts: the
// camera rig, the joystick, and in Huds the view of each screen the game flow opens (the splash
// screen while a hotel loads, the gameplay screen in play, and the level-up screen when the game
// view carries the progress icons' view). `file` names the start scene.
std::vector<std::string> CheckGameView(std::string_view file, const UI::GameView& gameView);

// The room upgrade screen that a room's upgrade opens: its view is listed in Huds, with a slot
// template that carries a RoomSlotView, the slots' container and the level text.
std::vector<std::string> CheckRoomUpgradeScreen(std::string_view file, const UI::GameView& gameView);

// Every hotel that GameConfig.Hotels offers on the hotel screen is a hotel of the build list of
// `sceneCount` scenes (SceneIndex from 1 to sceneCount - 1).
std::vector<std::string> CheckHotelList(const Config::GameConfig& config, int sceneCount);

// The build list of `sceneCount` scenes names the start scene and at least one hotel after it.
std::vector<std::string> CheckBuildList(int sceneCount);

// Logs each problem as an error and reports them all on the content channel, where the programs
// stop with the message.
void ReportProblems(const std::vector<std::string>& problems);

// The hotel scene's level view object carries the view of each of the hotel's four modules
// (reception, entity, toilet, utility). The game makes no module whose view is missing, so a
// shipped hotel must have them all; hotel-sim --check holds it to that.
std::vector<std::string> CheckLevelModuleViews(std::string_view file, const Level::LevelView& levelView);

// The start scene's game view object carries the views of the cash, progress icons and
// notification modules.
std::vector<std::string> CheckGameModuleViews(std::string_view file, const UI::GameView& gameView);

// The game view has a player template, with a PlayerView, for each hotel from `firstHotel` to
// `lastHotel` (hotel h uses element h - 1). `file` names the start scene in messages.
std::vector<std::string> CheckPlayerTemplates(std::string_view file, const UI::GameView& gameView,
                                              int firstHotel, int lastHotel);

} // namespace Game::Validation
