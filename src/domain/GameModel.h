#pragma once

#include "config/GameConfig.h"
#include "core/observable/Observable.h"
#include "domain/EntityType.h"
#include "domain/InventoryType.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game::Domain {

// The player-wide saved record (cash, current hotel, carried items), stored as one JSON text under
// "model", and the owner of the keys of everything saved per hotel and per place. All saved game
// data is read and written through it. Every Save operation writes its key and flushes the
// installed key-value store at once.
//
// Changes are announced to observers by the code that makes them (SetChanged); saving announces
// nothing. A copy starts without observers.
class GameModel : public Core::Observable {
public:
    // The key of the stored model, and the key under which a stored model that cannot be read is
    // kept before a fresh one replaces it.
    static constexpr std::string_view ModelKey = "model";
    static constexpr std::string_view UnreadableModelKey = "model.unreadable";

    int Cash = 0;
    int Hotel = 0;
    // One entry per carried item, the bottom of the stack first.
    std::vector<InventoryType> InventoryTypes;

    GameModel() = default;

    // The stored form: {"Cash":250,"Hotel":1,"InventoryTypes":[1,1]}.
    template <class F>
    void Fields(F& f) {
        f("Cash", Cash);
        f("Hotel", Hotel);
        f("InventoryTypes", InventoryTypes);
    }

    // The stored model. With nothing stored, a new prepared model (not saved). A stored member
    // that is missing keeps its prepared value. A text that cannot be read is logged, kept under
    // UnreadableModelKey, and a new prepared model is answered; no other key is touched.
    static GameModel Load(const Config::GameConfig& config);

    void Prepare(const Config::GameConfig& config);
    void Save() const;
    // The text Save stores: {"Cash":250,"Hotel":1,"InventoryTypes":[1,1]}, in a buffer that the
    // next call overwrites.
    std::string_view StoredText() const;
    void Remove() const;

    // "Hotel" + hotel + the type's name + number: Hotel1Room3.
    static std::string GenerateEntityID(int hotel, EntityType type, int number);

    // The store keys of a hotel's level (HotelLvl1) and of a place's level (LvlHotel1Room3), for
    // messages about saved levels.
    static std::string HotelLvlKey(int hotel);
    static std::string PlaceLvlKey(std::string_view id);
    // The store key of a place's cash (CashHotel1Room3), for writes that go with another save.
    static std::string PlaceCashKey(std::string_view id);
    // The same, composed in the caller's buffer (which keeps its capacity).
    static std::string_view PlaceCashKey(std::string_view id, std::string& buffer);

    // The current hotel's level (1 when none is saved) and progress (0).
    int LoadLvl() const;
    void SaveLvl(int lvl) const;
    int LoadProgress() const;
    void SaveProgress(int progress) const;

    // Room 0 and area 1 of the current hotel are bought whatever is stored.
    bool LoadPlaceIsPurchased(std::string_view id) const;
    // Also sends the analytics event named like the key (IsPurchasedHotel1Room3).
    void SavePlaceIsPurchased(std::string_view id) const;
    int LoadPlaceLvl(std::string_view id) const;
    // Also sends the analytics event id + "Lvl" + lvl (Hotel1Room3Lvl2).
    void SavePlaceLvl(std::string_view id, int lvl) const;
    bool LoadPlaceIsUsed(std::string_view id) const;
    void SavePlaceIsUsed(std::string_view id, bool isUsed) const;
    int LoadPlaceVisualIndex(std::string_view id) const;
    void SavePlaceVisualIndex(std::string_view id, int visualIndex) const;
    int LoadPlaceCash(std::string_view id) const;
    void SavePlaceCash(std::string_view id, int cash) const;
    int LoadVisitsCount(std::string_view id) const;
    void SaveVisitsCount(std::string_view id, int numberOfVisits) const;
};

} // namespace Game::Domain
