#pragma once

namespace Game {

// Installed into the root context at start-up; holds nothing, and nothing reads it.
class Storage {};

} // namespace Game
