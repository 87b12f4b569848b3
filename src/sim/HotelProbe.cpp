#include "sim/HotelProbe.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "level/player/PlayerView.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Json.h"
#include "platform/storage/KeyValueStore.h"
#include "ui/camera/CameraController.h"

#include <exception>

namespace Sim {

namespace {

Json Vec3(const glm::vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// The first component of the type on an active object of a loaded scene, in load order.
template <class T>
T* FindInScenes() {
    const Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    for (const auto& scene : engine->Scenes()) {
        if (!scene->IsLoaded()) {
            continue;
        }
        for (Platform::GameObject* root : scene->RootObjects()) {
            if (T* found = root->GetComponentInChildren<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

// The saved model as GameModel::Load answers it, without its side effects on an unreadable
// text (that is logged and kept aside by the game, not by a dump).
std::optional<Game::Domain::GameModel> StoredModel() {
    if (!Platform::KeyValueStore::IsInstalled()) {
        return std::nullopt;
    }
    std::shared_ptr<const Game::Config::GameConfig> config;
    try {
        config = Game::Config::GameConfig::Load();
    } catch (const std::exception&) {
        return std::nullopt; // content without a GameConfig: the game cannot have a model
    }
    Game::Domain::GameModel model;
    model.Prepare(*config);
    const std::string text =
        Platform::KeyValueStore::Current().GetString(Game::Domain::GameModel::ModelKey, "");
    if (!text.empty()) {
        try {
            Platform::Json::FromJson(text, model);
        } catch (const std::exception&) {
            // The game starts from the prepared model then; so does the dump.
        }
    }
    return model;
}

} // namespace

std::optional<Json> HotelProbe::Model() const {
    const auto model = StoredModel();
    if (!model) {
        return std::nullopt;
    }
    return Platform::Json::ToDocument(*model);
}

std::optional<Json> HotelProbe::Hotel() const {
    const auto model = StoredModel();
    if (!model || model->Hotel < 1 || Platform::Engine::TryCurrent() == nullptr ||
        Platform::SceneManager::GetSceneByBuildIndex(model->Hotel) == nullptr) {
        return std::nullopt;
    }
    Json hotel = Json::object();
    hotel["level"] = model->LoadLvl();
    hotel["progress"] = model->LoadProgress();
    return hotel;
}

std::optional<Json> HotelProbe::Player() const {
    const auto* view = FindInScenes<Game::Level::PlayerView>();
    if (view == nullptr) {
        return std::nullopt;
    }
    Json player = Json::object();
    player["position"] = Vec3(view->transform().Position());
    player["yaw"] = view->transform().EulerAngles().y;
    return player;
}

std::optional<Json> HotelProbe::Camera() const {
    const auto* rig = FindInScenes<Game::UI::CameraController>();
    if (rig == nullptr) {
        return std::nullopt;
    }
    Json camera = Json::object();
    camera["position"] = Vec3(rig->transform().Position());
    camera["sign"] = rig->Sign();
    return camera;
}

} // namespace Sim
