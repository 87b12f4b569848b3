#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <vector>

namespace Platform {
class Transform;
}

namespace Game::Level {

// An ordered row of places on the floor, the first being the front: the line in front of the
// reception desk or of a toilet block. Without designer points it takes its children, in order.
class RouteView : public Platform::Component {
public:
    const std::vector<Platform::Transform*>& Points() const { return _points; }

    void Fields(Platform::FieldVisitor& f) override { f("_points", _points); }

protected:
    void Awake() override;

private:
    std::vector<Platform::Transform*> _points;
};

} // namespace Game::Level
