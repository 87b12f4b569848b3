#pragma once

#include "config/EntityConfigs.h"
#include "level/item/ItemView.h"
#include "level/toilet/ToiletView.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>

namespace ToiletTest {

// Sets the designer fields a toilet block needs to be built, as a scene file would: its kind, its
// record and its pay-in zone. Every other field keeps its value.
class ToiletFields final : public Platform::SkippingFieldVisitor {
public:
    ToiletFields(std::shared_ptr<const Game::Config::ToiletConfig> config, Game::Level::ItemView& zone)
        : _config(std::move(config)), _zone(&zone) {}

    void Enum(std::string_view name, int& value, std::span<const Platform::EnumEntry>) override {
        if (name == "_type") {
            value = static_cast<int>(Game::Domain::EntityType::WC);
        }
    }
    void ComponentRef(std::string_view name, Platform::Component*& value,
                      const Platform::ComponentType&) override {
        if (name == "_itemBuyUpdateView") {
            value = _zone;
        }
    }
    void Asset(std::string_view name, std::string& assetName, std::shared_ptr<const void>& asset,
               Platform::AssetLoadFn) override {
        if (name == "_config") {
            assetName = "ToiletConfig" + std::to_string(_config->Number);
            asset = _config;
        }
    }

private:
    std::shared_ptr<const Game::Config::ToiletConfig> _config;
    Game::Level::ItemView* _zone;
};

// Gives `object` a toilet block view with the record and a pay-in zone on a child object, with
// no cabins, line or pile: enough for a controller to be built on it.
inline Game::Level::ToiletView& AddToiletView(Platform::GameObject& object,
                                              const Game::Config::ToiletConfig& config) {
    Platform::GameObject& zoneObject = object.AddChild(std::make_unique<Platform::GameObject>("Zone"));
    auto& zone = zoneObject.AddComponent<Game::Level::ItemView>();
    auto& view = object.AddComponent<Game::Level::ToiletView>();
    ToiletFields fields(std::make_shared<const Game::Config::ToiletConfig>(config), zone);
    view.Fields(fields);
    return view;
}

} // namespace ToiletTest
