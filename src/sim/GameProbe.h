#pragma once

#include <nlohmann/json.hpp>

#include <optional>

namespace Sim {

using Json = nlohmann::ordered_json;

// The sections of a state dump that only the game can fill. Each method gives its section's
// value, or nothing while the game cannot say (the kind is not built, no hotel is loaded); a
// section given as nothing is left out of the dump. Values are plain: the dump writer rounds
// every float to 4 decimals. Keys inside a section keep the order the probe writes them in, so
// a probe must never fill a section from an unordered container.
class GameProbe {
public:
    virtual ~GameProbe() = default;

    // The class name of the current top-level game state: "GamePlayState".
    virtual std::optional<Json> GameState() const { return std::nullopt; }
    // The saved model: { "Cash": 250, "Hotel": 1, "InventoryTypes": [1] }.
    virtual std::optional<Json> Model() const { return std::nullopt; }
    // { "level", "progress", "maxProgress", "maxLevels", "progressTable": { "1": 18, ... } }.
    virtual std::optional<Json> Hotel() const { return std::nullopt; }
    // { "state", "position", "yaw", "carried" }.
    virtual std::optional<Json> Player() const { return std::nullopt; }
    // { "position", "sign", "zoomedIn" }.
    virtual std::optional<Json> Camera() const { return std::nullopt; }
    // Every controller of the game manager and the modules, in registration order.
    virtual std::optional<Json> Entities() const { return std::nullopt; }
    // The interaction spot registry, in its order.
    virtual std::optional<Json> Items() const { return std::nullopt; }
    virtual std::optional<Json> Customers() const { return std::nullopt; }
    virtual std::optional<Json> Staff() const { return std::nullopt; }
    // The cash notes: { "onPiles", "toPlayer", "toZones" }, the counts lying on or flying onto
    // piles, flying to the player and flying to pay-in zones.
    virtual std::optional<Json> Cash() const { return std::nullopt; }
    // The open screens' mediator names, in opening order.
    virtual std::optional<Json> Screens() const { return std::nullopt; }
    // What floats over the hotel: { "joystickEnabled", "iconsInFlight", "notifications": [{ "text",
    // "lvlText" }], "levelUp": { "lvlText", "rewardText" } or null }.
    virtual std::optional<Json> Overlay() const { return std::nullopt; }
    // The gameplay screen's widgets while it is open: { "cash", "level", "progress", "fill",
    // "hotelsButton" }.
    virtual std::optional<Json> GameplayHud() const { return std::nullopt; }

    // Not a section of the dump: a light look at the player for a program that steers it every
    // frame, { "state", "position", "carried", "cameraYaw" } (the camera rig's turn in degrees),
    // or nothing while no hotel is played.
    virtual std::optional<Json> PlayerGlance() const { return std::nullopt; }
};

} // namespace Sim
