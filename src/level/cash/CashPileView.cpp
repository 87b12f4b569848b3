/*
 * Turns a change in a place's cash into requests for notes to fly on or off the pile. The amount
 * becomes a number of notes, slots are laid out when there are too few, and the difference from
 * the notes held goes out through the two listeners. The list of notes is measured here but not
 * filled or emptied.
 */
#include "level/cash/CashPileView.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace Game::Level {

void CashPileView::Awake() {
    if (_marker != nullptr) {
        _marker->SetActive(false);
    }
}

void CashPileView::OnApplyModel(Domain::EntityModel* /*model*/) {
    _cash = 0;
}

void CashPileView::OnModelChanged(Domain::EntityModel& model) {
    if (model.Cash == _cash) {
        return;
    }
    _cash = model.Cash;
    // Part of a note does not show: 59 in cash gives 2 notes, and the third comes at 60.
    const int packs = static_cast<int>(static_cast<float>(_cash) / static_cast<float>(_dollarsPerPack));
    if (static_cast<int>(_packPositions.size()) < packs) {
        GeneratePackPositions(packs);
    }
    // Counted once before the loops, so listeners that add or remove notes do not shift the
    // bounds. With 2 notes held and 100 in cash, slots 2, 3 and 4 are asked for.
    const int current = static_cast<int>(_cashes.size());
    for (int i = current; i < packs; ++i) {
        CASH_FLY_TO_PILE.Invoke(this, _packPositions[static_cast<std::size_t>(i)]);
    }
    // Going down from the top keeps the lower indexes valid if a listener removes the note it is
    // given.
    for (int i = current - 1; i >= packs && i >= 0; --i) {
        CASH_FLY_TO_PLAYER.Invoke(this, i);
    }
}

void CashPileView::GeneratePackPositions(int packs) {
    constexpr int perLayer = _packsCountX * _packsCountZ;
    const glm::vec3 corner = transform().Position() + glm::vec3(-0.6f, 0.1f, -0.5f);
    // The buffers grow by at least half at a time (a layer at the least), so a pile that grows
    // note by note lays its notes out without reallocating every time.
    const auto wanted = static_cast<std::size_t>(packs);
    if (_packPositions.capacity() < wanted) {
        _packPositions.reserve(std::max({wanted, _packPositions.capacity() * 3 / 2, std::size_t{perLayer}}));
    }
    if (_cashes.capacity() < wanted) {
        _cashes.reserve(std::max({wanted, _cashes.capacity() * 3 / 2, std::size_t{perLayer}}));
    }
    _packPositions.clear();
    for (int i = 0; i < packs; ++i) {
        // Note 29 lies in layer 1 with j = 5, so row 1, column 1; odd rows run backwards, which
        // makes laid 2 and the offset (0.8, 0.2, 0.2).
        const int layer = i / perLayer;
        const int j = i % perLayer;
        const int row = j / _packsCountX;
        const int column = j % _packsCountX;
        const int laid = row % 2 == 0 ? column : _packsCountX - 1 - column;
        _packPositions.push_back(corner + glm::vec3(_packSizeX * static_cast<float>(laid),
                                                    _packSizeY * static_cast<float>(layer),
                                                    _packSizeZ * static_cast<float>(row)));
    }
}

} // namespace Game::Level
