#pragma once

#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Core {
class Timer;
}

namespace Platform {
class Scene;
}

namespace Injection {
class Context;
class Injector;
} // namespace Injection

namespace Game {

class Storage;

namespace States {
class GameStateManager;
}
namespace UI::Hud {
class HudManager;
}

// The start-up component on the start scene. When the engine starts it, it builds the tick
// source, the root context and the top-level state machine and switches the machine to its
// first state; from then on it forwards the engine's frame, late and physics-step calls to the
// tick source, which is how the game receives time.
//
// A start scene whose game view lacks what the game reaches through it (the camera rig, the
// joystick, the views of the flow's screens) is reported on the content channel at start-up and
// the machine is not started.
class GameStartBehaviour : public Platform::Component {
public:
    GameStartBehaviour();
    ~GameStartBehaviour() override;

    // The root context, assigned once start-up has switched the machine to its first state.
    Injection::Context* Context() const { return _context; }
    void SetContext(Injection::Context* context) { _context = context; }

    // Restarts the whole flow in place: the machine and the root context are disposed, and
    // start-up runs again with a new tick source.
    void Reload();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    // Ends the flow with the scene: the current state is disposed and the context emptied.
    void OnDestroy() override;

private:
    void StartUp();
    void TearDown();
    // The problems of the start-up object that would stop the game halfway; none when it can run.
    std::vector<std::string> CheckStartObject() const;
    // A hotel's LevelView is in the root context while its scene is loaded, and no longer.
    void OnSceneUnloading(Platform::Scene& scene);

    std::unique_ptr<::Core::Timer> _timer;
    std::unique_ptr<Storage> _storage;
    std::unique_ptr<Injection::Context> _rootContext;
    std::unique_ptr<Injection::Injector> _injector;
    std::unique_ptr<States::GameStateManager> _gameStateManager;
    std::unique_ptr<UI::Hud::HudManager> _hudManager;
    Injection::Context* _context = nullptr;
};

} // namespace Game
