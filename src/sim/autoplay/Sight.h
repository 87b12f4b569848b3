#pragma once

// What the autoplay bot sees of the game at one moment: the state dump's sections that a player
// sees on screen (where the zones, piles, desks and spots are, what the labels ask, what the
// screens show), read into plain values. The bot never reaches into the game any further.

#include "sim/GameProbe.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Sim::Autoplay {

// An interaction spot on offer.
struct Spot {
    std::string type; // "BuyUpdate", "CashPile", "ReceptionDesk", "Clean", "DropInventory", ...
    glm::vec3 position{0.0f};
    float duration = 0.0f;
    int area = 0;
    std::string owner; // the place that holds it, empty when none
};

// A place of the hotel with its label and its model's money fields.
struct Place {
    std::string id;
    std::string type; // "Room", "WC", "Reception", "Cleaner", "Loader", "Creation", "Elevator", ...
    std::string state;
    bool purchased = false;
    bool maxed = false;
    int level = 0;
    // What its zone asks now: the purchase price before it is bought, the upgrade price after.
    int price = 0;
    int cash = 0; // on its pile
    bool labelShown = false;
    std::string labelFace; // "ReadyToPuchase", "ReadyToUpdate", "Locked", ...
    std::string labelInfo; // "Level 3" on a locked zone
    // A supply room's hand-out points, once it is there.
    std::vector<glm::vec3> supply;
};

struct Sight {
    // A hotel is being played: the play state runs with its player.
    bool playing = false;
    std::string gameState;
    int hotel = 0;
    int cash = 0;
    int level = 0;
    int maxLevels = 0;
    int progress = 0;
    int maxProgress = 0;

    glm::vec3 player{0.0f};
    std::string playerState;
    int carried = 0;
    // Degrees the camera rig is turned by: the stick steers relative to it.
    float cameraYaw = 0.0f;

    bool joystickEnabled = false;
    int iconsInFlight = 0;
    // The open screens' mediators, in opening order.
    std::vector<std::string> screens;
    bool hotelsButton = false;

    std::vector<Spot> spots;
    std::vector<Place> places;

    // Reads every section the bot uses.
    static Sight Look(const GameProbe& probe);
    // What steering needs, every frame: the player's position, state and load, the camera's turn.
    void LookAtPlayer(const GameProbe& probe);
    // The game state, the open screens and whether the stick may be used.
    void LookAtScreens(const GameProbe& probe);

    const Place* FindPlace(std::string_view id) const;
    bool ScreenOpen(std::string_view mediator) const;
};

} // namespace Sim::Autoplay
