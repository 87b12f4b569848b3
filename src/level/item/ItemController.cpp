#include "level/item/ItemController.h"

#include "platform/scene/Transform.h"

#include <algorithm>
#include <cstdint>

#include <glm/geometric.hpp>

namespace Game::Level {

int ItemController::GetAmount(int cash, int lvl) const {
    // In 64 bits so that a large level cannot wrap the portion negative.
    const std::int64_t portion = static_cast<std::int64_t>(_amountDefault) * lvl;
    const std::int64_t amount = std::min<std::int64_t>(cash, portion);
    return static_cast<int>(std::max<std::int64_t>(amount, 0));
}

bool ItemController::IsInRange(const glm::vec3& position) const {
    return glm::distance(_transform->Position(), position) < _radius;
}

} // namespace Game::Level
