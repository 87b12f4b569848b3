/*
 * Raises one shared event whenever the component is enabled; subscribers reach it without needing
 * a trigger instance.
 */
#include "level/reception/CustomerFlowTrigger.h"

#include "platform/log/Log.h"

namespace Game::Level {

Core::Event<>& CustomerFlowTrigger::OnCallCustomerFlow() {
    static Core::Event<> event;
    return event;
}

void CustomerFlowTrigger::OnEnable() {
    Platform::Log::Info("-----------------Event is called alright");
    OnCallCustomerFlow().Invoke();
}

} // namespace Game::Level
