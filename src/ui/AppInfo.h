#pragma once

#include <string_view>

namespace Game::UI {

// What the screens show about the build and the device. The platform reports neither, so both
// are fixed here.
struct AppInfo {
    static constexpr std::string_view Version = "1.0";
    static constexpr std::string_view DeviceUniqueIdentifier = "headless-device";
};

} // namespace Game::UI
