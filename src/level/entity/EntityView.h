#pragma once

#include "domain/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Game::Level {

// The scene object of a hotel entity: what kind of entity it is.
class EntityView : public Platform::Component {
public:
    Domain::EntityType Type() const { return _type; }

    void Fields(Platform::FieldVisitor& f) override { f("_type", _type); }

private:
    Domain::EntityType _type = Domain::EntityType::None;
};

} // namespace Game::Level
