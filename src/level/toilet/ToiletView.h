#pragma once

#include "platform/scene/Component.h"

namespace Game::Level {

// A toilet block on the scene. Its designer fields come with the toilet's behaviour.
class ToiletView : public Platform::Component {};

} // namespace Game::Level
