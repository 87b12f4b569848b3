#pragma once

#include "platform/scene/Component.h"

namespace Game::UI {

// Mutes and unmutes the sound and music groups of the mixer and remembers the choice.
class AudioController : public Platform::Component {};

} // namespace Game::UI
