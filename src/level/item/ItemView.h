#pragma once

#include "core/observable/BehaviourWithModel.h"
#include "domain/ItemModel.h"
#include "level/item/ItemType.h"
#include "platform/scene/FieldVisitor.h"

#include <glm/vec3.hpp>

namespace Game::Level {

// The scene side of an interaction spot: where it is and what kind of spot the designer made it.
// The spot's controller binds it to the spot's model; the plain view draws nothing.
class ItemView : public ::Core::BehaviourWithModel<Domain::ItemModel> {
public:
    ItemType Type() const { return _type; }
    // The world position of the view's own transform.
    glm::vec3 Position() const;

    void Fields(Platform::FieldVisitor& f) override { f("_type", _type); }

protected:
    void OnModelChanged(Domain::ItemModel& /*model*/) override {}

private:
    ItemType _type = ItemType::None;
};

} // namespace Game::Level
