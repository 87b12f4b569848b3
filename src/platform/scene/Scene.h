#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;

// One loaded scene: its root objects, in order.
class Scene {
public:
    Scene(std::string name, int buildIndex, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }

    std::vector<GameObject*> RootObjects() const;
    std::size_t RootCount() const { return _roots.size(); }
    // The root at an index (below RootCount()), for walks that must not allocate.
    GameObject& Root(std::size_t index) const { return *_roots.at(index); }

    // Makes a detached tree a live root of this scene: Awake for every active component of the
    // tree, then OnEnable; Start follows before their first Update.
    GameObject& AddRoot(std::unique_ptr<GameObject> root);
    // Makes several detached trees live roots at once, as a loaded scene: Awake runs for every
    // active component of all of them before any OnEnable.
    void AddRoots(std::vector<std::unique_ptr<GameObject>> roots);
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    std::string _name;
    int _buildIndex;
    int _handle;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

} // namespace Platform
