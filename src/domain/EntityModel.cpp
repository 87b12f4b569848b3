#include "domain/EntityModel.h"

#include "domain/GameModel.h"

namespace Game::Domain {

void EntityModel::UpdateModel() {
    LvlNext = Lvl + 1;
    if (LvlNext >= GetLvlLength()) {
        IsMaxed = true;
        LvlNext = Lvl;
    }
    GetUpdatedValues();
}

void EntityModel::ThrowLvlOutOfRange(int lvl, std::size_t length) const {
    // The level comes from the store, so the message names the key to look at.
    throw std::out_of_range(ID + ": level " + std::to_string(lvl) + " (store key " +
                            GameModel::PlaceLvlKey(ID) + ") is outside its level table of " +
                            std::to_string(length) + " records");
}

} // namespace Game::Domain
