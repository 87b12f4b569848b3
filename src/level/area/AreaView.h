#pragma once

#include "config/EntityConfigs.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>

namespace Game::Level {

// An area of the hotel floor on the scene. So far it holds the area's configuration record; its
// other designer fields come with the area's behaviour.
class AreaView : public Platform::Component {
public:
    void Fields(Platform::FieldVisitor& f) override { f("_config", _config); }

    // Throws std::logic_error when the view was given no configuration.
    const Game::Config::AreaConfig& Config() const {
        if (!_config) {
            throw std::logic_error("the area view " + gameObject().Name() + " has no configuration");
        }
        return *_config;
    }

protected:
    Platform::AssetRef<Game::Config::AreaConfig> _config;
};

} // namespace Game::Level
