#include "domain/EntityModel.h"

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
    throw std::out_of_range(ID + ": level " + std::to_string(lvl) + " is outside its level table of " +
                            std::to_string(length) + " records");
}

} // namespace Game::Domain
