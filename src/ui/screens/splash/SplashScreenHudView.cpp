/*
 * Names the splash screen's parts to a field visitor, and writes the device identifier each time
 * the view is enabled. The version text and the bar are only exposed here, for other code to fill.
 */
#include "ui/screens/splash/SplashScreenHudView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/AppInfo.h"

namespace Game::UI {

void SplashScreenHudView::Fields(Platform::FieldVisitor& f) {
    f("_icon", _icon);
    f("_fillBarImage", _fillBarImage);
    f("_appVersionText", _appVersionText);
    f("_deviceIDText", _deviceIDText);
    f("_fillBarObject", _fillBarObject);
}

void SplashScreenHudView::OnEnable() {
    if (_deviceIDText != nullptr) {
        _deviceIDText->SetText(std::string(AppInfo::DeviceUniqueIdentifier));
    }
}

} // namespace Game::UI
