#pragma once

#include "platform/analytics/Analytics.h"
#include "platform/scene/Component.h"

namespace Game::Services {

// Prepares the analytics service once when its object starts: it keeps the installed service
// when its dependencies are in place, and logs an error naming their status otherwise.
class AnalyticsSetup : public Platform::Component {
public:
    Platform::Analytics* App() const { return app; }

protected:
    void Start() override;

private:
    Platform::Analytics* app = nullptr;
};

} // namespace Game::Services
