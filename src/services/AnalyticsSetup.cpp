#include "services/AnalyticsSetup.h"

#include "platform/log/Log.h"

namespace Game::Services {

void AnalyticsSetup::Start() {
    // The dependency check: the service is available when one is installed.
    if (Platform::Analytics::IsInstalled()) {
        app = &Platform::Analytics::Current();
        return;
    }
    Platform::Log::Error("Could not resolve all analytics dependencies: UnavailableOther");
}

} // namespace Game::Services
