/*
 * Ties a pile's view to its place's model until Dispose, which clears the link if the view still
 * lives.
 */
#include "level/cash/CashPileController.h"

namespace Game::Level {

CashPileController::CashPileController(CashPileView& view, Domain::EntityModel& model)
    : _view(&view), _viewLife(view.LifeToken()), _model(&model) {
    view.SetModel(&model);
}

void CashPileController::Dispose() {
    if (IsViewAlive()) {
        _view->SetModel(nullptr);
    }
}

} // namespace Game::Level
