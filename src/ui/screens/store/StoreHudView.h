#pragma once

#include "ui/hud/BaseHud.h"

namespace Platform {
class Button;
class FieldVisitor;
} // namespace Platform

namespace Game::UI {

class StorePacks;

// The store screen: its close button and the packs beside its pack controls.
class StoreHudView : public Hud::BaseHud {
public:
    Platform::Button* CloseButton() const { return _closeButton; }
    UI::StorePacks* StorePacks() const { return _storePacks; }

    void Fields(Platform::FieldVisitor& f) override;

private:
    Platform::Button* _closeButton = nullptr;
    UI::StorePacks* _storePacks = nullptr;
};

} // namespace Game::UI
