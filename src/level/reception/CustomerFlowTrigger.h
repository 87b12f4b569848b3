#pragma once

#include "core/listeners/Event.h"
#include "platform/scene/Component.h"

namespace Game::Level {

// Starts the flow of customers: every time it becomes enabled it raises OnCallCustomerFlow,
// which the reception answers by filling its line. The scene enables it once the level runs.
class CustomerFlowTrigger : public Platform::Component {
public:
    static Core::Event<>& OnCallCustomerFlow();

protected:
    void OnEnable() override;
};

} // namespace Game::Level
