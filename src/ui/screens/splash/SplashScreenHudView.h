#pragma once

#include "ui/hud/BaseHud.h"

namespace Platform {
class GameObject;
class Image;
class Text;
} // namespace Platform

namespace Game::UI {

// The screen shown while a hotel loads: the hotel's icon, a loading bar, the app version and
// the device identifier.
class SplashScreenHudView : public Hud::BaseHud {
public:
    Platform::Image* Icon() const { return _icon; }
    Platform::Image* FillBarImage() const { return _fillBarImage; }
    Platform::Text* AppVersionText() const { return _appVersionText; }
    Platform::Text* DeviceIDText() const { return _deviceIDText; }
    Platform::GameObject* FillBarObject() const { return _fillBarObject; }

    void Fields(Platform::FieldVisitor& f) override;

protected:
    void OnEnable() override;

private:
    Platform::Image* _icon = nullptr;
    Platform::Image* _fillBarImage = nullptr;
    Platform::Text* _appVersionText = nullptr;
    Platform::Text* _deviceIDText = nullptr;
    Platform::GameObject* _fillBarObject = nullptr;
};

} // namespace Game::UI
