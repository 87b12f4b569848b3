/*
 * Maps a method name from a scene event to one of five purchase methods and passes the event's
 * integer on. Names must match exactly; an unknown one runs nothing and returns false.
 */
#include "ui/screens/store/StorePacks.h"

namespace Game::UI {

bool StorePacks::CallFromScene(std::string_view method, const Platform::SceneArgument& argument) {
    if (method == "PurchasePackOneAction") {
        PurchasePackOneAction(argument.Int);
    } else if (method == "PurchasePackTwoAction") {
        PurchasePackTwoAction(argument.Int);
    } else if (method == "PurchasePackThreeAction") {
        PurchasePackThreeAction(argument.Int);
    } else if (method == "PurchasePackFourAction") {
        PurchasePackFourAction(argument.Int);
    } else if (method == "PurchasePackFiveAction") {
        PurchasePackFiveAction(argument.Int);
    } else {
        return false;
    }
    return true;
}

} // namespace Game::UI
