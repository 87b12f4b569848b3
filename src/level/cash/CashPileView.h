#pragma once

#include "core/listeners/OneListener.h"
#include "core/observable/BehaviourWithModel.h"
#include "domain/EntityModel.h"
#include "platform/scene/FieldVisitor.h"

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {
class GameObject;
}

namespace Game::Level {

class CashController;

// The cash lying at a place, drawn as a pile of notes of 20 each: 4 notes a row, 6 rows a layer,
// laid in a serpentine from a corner beside the pile, layer on layer. It follows the place's
// cash and asks for notes to fly onto it or, the top ones first, to the player.
class CashPileView : public Core::BehaviourWithModel<Domain::EntityModel> {
public:
    static constexpr int _dollarsPerPack = 20;
    static constexpr float _packSizeX = 0.4f;
    static constexpr float _packSizeY = 0.2f;
    static constexpr float _packSizeZ = 0.2f;
    static constexpr int _packsCountX = 4;
    static constexpr int _packsCountZ = 6;

    // One note must fly onto the pile, to the given slot.
    Core::OneListener<CashPileView*, glm::vec3> CASH_FLY_TO_PILE;
    // The note at the given index of Cashes() must fly to the player.
    Core::OneListener<CashPileView*, int> CASH_FLY_TO_PLAYER;

    // The notes lying on the pile or flying onto it, bottom first; kept by the cash module.
    std::vector<CashController*>& Cashes() { return _cashes; }
    const std::vector<CashController*>& Cashes() const { return _cashes; }
    const std::vector<glm::vec3>& PackPositions() const { return _packPositions; }

    void Fields(Platform::FieldVisitor& f) override { f("_marker", _marker); }

protected:
    void Awake() override;
    void OnModelChanged(Domain::EntityModel& model) override;
    // A model bound afresh (or none) starts from an empty pile.
    void OnApplyModel(Domain::EntityModel* model) override;

private:
    // Slot positions for `packs` notes, from the pile's position as it stands now.
    void GeneratePackPositions(int packs);

    Platform::GameObject* _marker = nullptr;
    std::vector<glm::vec3> _packPositions;
    std::vector<CashController*> _cashes;
    std::int64_t _cash = 0;
};

} // namespace Game::Level
