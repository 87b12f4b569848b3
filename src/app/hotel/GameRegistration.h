#pragma once

namespace Hotel {

// Registers the game's components so scene files can name them. The platform's own components
// are registered by the registry itself.
void RegisterGameComponents();

} // namespace Hotel
