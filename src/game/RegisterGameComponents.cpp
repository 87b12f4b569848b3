/*
 * Binds the names used in scene files to the component classes that stand behind them. The
 * widgets, interaction spots and level views are entered by their own modules' functions, which
 * run first; the start-up component, screens, player and services are entered here one by one. A
 * class reaches the registry only through such a call, so a new component needs a line here or in
 * one of those module functions before a scene can name it.
 */
#include "game/RegisterGameComponents.h"

#include "game/GameStartBehaviour.h"
#include "level/LevelView.h"
#include "level/LevelViewComponents.h"
#include "level/item/ItemComponents.h"
#include "level/player/PlayerView.h"
#include "platform/scene/ComponentRegistry.h"
#include "services/AdsController.h"
#include "services/AnalyticsSetup.h"
#include "services/ConsentFlow.h"
#include "ui/UiComponents.h"
#include "ui/hud/ComponentPoolFactory.h"
#include "ui/hud/GameView.h"
#include "ui/screens/developer/DeveloperHudView.h"
#include "ui/screens/gameplay/GamePlayHudView.h"
#include "ui/screens/hotels/HotelSlotView.h"
#include "ui/screens/hotels/HotelsHudView.h"
#include "ui/screens/levelup/LevelUpHudView.h"
#include "ui/screens/roomupgrade/RoomSlotView.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudView.h"
#include "ui/screens/settings/SettingsHudView.h"
#include "ui/screens/splash/SplashScreenHudView.h"
#include "ui/screens/store/StoreHudView.h"
#include "ui/screens/store/StorePacks.h"
#include "ui/widgets/TutorialsHudView.h"

namespace Game {

void RegisterGameComponents() {
    UI::RegisterUiComponents();
    Level::RegisterItemComponents();
    Level::RegisterLevelViewComponents();
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Instance();
    // The string is the key that scene data has to match, and here it is the class name without
    // its namespace. The compiler checks the template argument but not the string, so a renamed
    // class keeps working with existing scenes only while its old string stays.
    registry.Register<GameStartBehaviour>("GameStartBehaviour");
    registry.Register<UI::GameView>("GameView");
    registry.Register<UI::ComponentPoolFactory>("ComponentPoolFactory");
    registry.Register<UI::TutorialsHudView>("TutorialsHudView");
    registry.Register<UI::SplashScreenHudView>("SplashScreenHudView");
    registry.Register<UI::GamePlayHudView>("GamePlayHudView");
    registry.Register<UI::HotelsHudView>("HotelsHudView");
    registry.Register<UI::HotelSlotView>("HotelSlotView");
    registry.Register<UI::LevelUpHudView>("LevelUpHudView");
    registry.Register<UI::RoomUpgradeHudView>("RoomUpgradeHudView");
    registry.Register<UI::RoomSlotView>("RoomSlotView");
    registry.Register<UI::SettingsHudView>("SettingsHudView");
    registry.Register<UI::StoreHudView>("StoreHudView");
    registry.Register<UI::StorePacks>("StorePacks");
    registry.Register<UI::DeveloperHudView>("DeveloperHudView");
    registry.Register<UI::DeveloperSliderRelease>("DeveloperSliderRelease");
    registry.Register<Level::LevelView>("LevelView");
    registry.Register<Level::PlayerView>("PlayerView");
    // Services are entered like the views, because they too are components that a scene object
    // carries.
    registry.Register<Services::AdsController>("AdsController");
    registry.Register<Services::ConsentFlow>("ConsentFlow");
    registry.Register<Services::AnalyticsSetup>("AnalyticsSetup");
}

} // namespace Game
