#pragma once

#include "domain/EntityModel.h"
#include "level/cash/CashPileView.h"

#include <memory>

namespace Game::Level {

// A place's pile of cash: its view bound to the place's model, so the pile follows the cash
// the place has earned.
class CashPileController {
public:
    // Binds the view to the model; a started view builds its pile at once.
    CashPileController(CashPileView& view, Domain::EntityModel& model);
    CashPileController(const CashPileController&) = delete;
    CashPileController& operator=(const CashPileController&) = delete;

    CashPileView& View() const { return *_view; }
    Domain::EntityModel& Model() const { return *_model; }
    // False once the view has gone with its scene.
    bool IsViewAlive() const { return !_viewLife.expired(); }

    // Unbinds the view from the model, unless the view has gone already.
    void Dispose();

private:
    CashPileView* _view;
    std::weak_ptr<const void> _viewLife;
    Domain::EntityModel* _model;
};

} // namespace Game::Level
