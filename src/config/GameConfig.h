#pragma once

#include "platform/scene/FieldVisitor.h"

#include <memory>
#include <string>
#include <vector>

namespace Game::Config {

// One hotel offered on the hotel screen.
struct HotelConfig {
    int SceneIndex = 0;
    std::string Icon; // sprite name
    std::string Label;

    void Fields(Platform::FieldVisitor& f) {
        f("SceneIndex", SceneIndex);
        f("Icon", Icon);
        f("Label", Label);
    }
};

// The global tuning values, loaded once at start-up by the name "GameConfig". A field the
// asset leaves out keeps the default set here.
struct GameConfig {
    int DefaultCash = 0;
    int DefaultHotel = 0;
    float CashPileRadius = 1.0f;
    float ReceptionItemRadius = 0.75f;
    float BuyUpdateRadius = 1.0f;
    float RoomItemRadius = 0.75f;
    float ToiletItemRadius = 0.5f;
    float ToiletPaperFlyTime = 0.3f;
    int ToiletVisitsCountMax = 0;
    float UtilityItemRadius = 0.5f;
    int PlayerInventoriesMax = 3;
    float ElevatorItemRadius = 1.0f;
    float EntityRadius = 3.0f;
    float PlayerWalkSpeed = 4.0f;
    float PlayerRotationSpeed = 10.0f;
    float CustomerWalkSpeed = 3.0f;
    std::vector<HotelConfig> Hotels;
    float SplashScreenDuration = 1.0f;

    void Fields(Platform::FieldVisitor& f) {
        f("DefaultCash", DefaultCash);
        f("DefaultHotel", DefaultHotel);
        f("CashPileRadius", CashPileRadius);
        f("ReceptionItemRadius", ReceptionItemRadius);
        f("BuyUpdateRadius", BuyUpdateRadius);
        f("RoomItemRadius", RoomItemRadius);
        f("ToiletItemRadius", ToiletItemRadius);
        f("ToiletPaperFlyTime", ToiletPaperFlyTime);
        f("ToiletVisitsCountMax", ToiletVisitsCountMax);
        f("UtilityItemRadius", UtilityItemRadius);
        f("PlayerInventoriesMax", PlayerInventoriesMax);
        f("ElevatorItemRadius", ElevatorItemRadius);
        f("EntityRadius", EntityRadius);
        f("PlayerWalkSpeed", PlayerWalkSpeed);
        f("PlayerRotationSpeed", PlayerRotationSpeed);
        f("CustomerWalkSpeed", CustomerWalkSpeed);
        f("Hotels", Hotels);
        f("SplashScreenDuration", SplashScreenDuration);
    }

    // The asset record named "GameConfig" from the content folder. Throws when it is missing.
    static std::shared_ptr<const GameConfig> Load();
};

} // namespace Game::Config
