#pragma once

#include "core/observable/Observable.h"
#include "platform/scene/FieldVisitor.h"

namespace Game::Domain {

// The current and full value of a bar, and its colour.
class HealthBarModel final : public Core::Observable {
public:
    int Health = 0;
    int HealthNominal = 0;
    Platform::Color HealthBarColor;
};

} // namespace Game::Domain
