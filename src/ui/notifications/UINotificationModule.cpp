/*
 * Listens for locked-zone events, places a pooled message view over the zone on screen and takes
 * it back when its rise ends. The list of shown views and the subscription on each view's
 * ON_REMOVE are kept in step: both are added when a message appears and both are dropped before
 * its view returns to the pool. Dispose undoes the same steps for every message at once.
 */
#include "ui/notifications/UINotificationModule.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/notifications/UINotificationView.h"

#include <algorithm>
#include <string>

namespace Game::UI {

namespace {
// Room for the messages usually on screen at once, so showing one does not allocate.
constexpr std::size_t ShownCapacity = 8;
} // namespace

UINotificationModule::UINotificationModule(UINotificationModuleView& view)
    : Level::Module<UINotificationModuleView>(view) {
    _shown.reserve(ShownCapacity);
}

UINotificationModule::~UINotificationModule() = default;

void UINotificationModule::Initialize() {
    // Without a pool the module shows nothing.
    _gameManager->ON_NOTIFICATION_NEED_LVL.Add(
        ::Core::Delegate<void(glm::vec3, int)>::Bind<&UINotificationModule::OnAreaLockedNotification>(this));
}

void UINotificationModule::Dispose() {
    // Set first, so a notification that still arrives during or after the teardown is ignored.
    _isDisposed = true;
    if (GameManager* gameManager = _gameManager.Get()) {
        gameManager->ON_NOTIFICATION_NEED_LVL.Remove(
            ::Core::Delegate<void(glm::vec3, int)>::Bind<&UINotificationModule::OnAreaLockedNotification>(
                this));
    }
    for (UINotificationView* view : _shown) {
        // Unsubscribing comes before the release, so a pooled view does not carry a callback to
        // this module into its next use. Stop raises no ON_REMOVE, so the list does not change
        // under this loop.
        view->ON_REMOVE.Remove(
            ::Core::Delegate<void(UINotificationView*)>::Bind<&UINotificationModule::RemoveNotificationPopup>(
                this));
        view->Stop();
    }
    _shown.clear();
    if (ComponentPoolFactory* pool = _view->Pool()) {
        pool->ReleaseAllInstances();
    }
}

void UINotificationModule::OnAreaLockedNotification(glm::vec3 itemPosition, int lvl) {
    ComponentPoolFactory* pool = _view->Pool();
    if (_isDisposed || pool == nullptr) {
        return;
    }
    const CameraController* rig = _gameView->CameraController;
    const Platform::Camera* camera = rig != nullptr ? rig->Camera() : nullptr;
    // Lifts the point in world space before projecting it: a zone at height 2 gets its message at
    // 3.5. The gap on screen therefore depends on the camera.
    const glm::vec3 above = itemPosition + glm::vec3(0.0f, _areaLockedOffset, 0.0f);
    // Without a camera the raised world point is passed on unconverted.
    const glm::vec3 screenPoint = camera != nullptr ? camera->WorldToScreenPoint(above) : above;

    std::string text(_areaUnlockMessage01);
    text.append(" ").append(std::to_string(lvl)).append(" ").append(_areaUnlockMessage02);

    UINotificationView* view = pool->Get<UINotificationView>();
    if (view == nullptr) {
        return; // the pool has logged why
    }
    view->Initialize(screenPoint, text, lvl);
    view->ON_REMOVE.Add(
        ::Core::Delegate<void(UINotificationView*)>::Bind<&UINotificationModule::RemoveNotificationPopup>(
            this));
    // Recorded only once the view is set up and subscribed, which keeps the list in the order of
    // showing.
    _shown.push_back(view);
}

void UINotificationModule::RemoveNotificationPopup(UINotificationView* view) {
    if (view == nullptr) {
        return;
    }
    view->ON_REMOVE.Remove(
        ::Core::Delegate<void(UINotificationView*)>::Bind<&UINotificationModule::RemoveNotificationPopup>(
            this));
    const auto found = std::find(_shown.begin(), _shown.end(), view);
    // A view that is not listed is not released, so a second call for the same view does not
    // return it to the pool twice.
    if (found == _shown.end()) {
        return;
    }
    _shown.erase(found);
    if (ComponentPoolFactory* pool = _view->Pool()) {
        pool->Release(*view);
    }
}

} // namespace Game::UI
