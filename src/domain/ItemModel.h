#pragma once

#include "core/observable/Observable.h"

namespace Game::Domain {

// The work on an interaction spot: Duration is what is still to do, in seconds of standing on it,
// and DurationNominal the full amount (for the fill bar). Pay-in zones use Duration as an open
// marker.
class ItemModel final : public Core::Observable {
public:
    float Duration = 0.0f;
    float DurationNominal = 0.0f;
};

} // namespace Game::Domain
