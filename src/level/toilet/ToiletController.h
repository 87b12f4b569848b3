#pragma once

#include "domain/ToiletModel.h"
#include "level/entity/EntityController.h"
#include "level/item/ItemController.h"
#include "level/toilet/ToiletView.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <stdexcept>

namespace Game::Level {

// A toilet block of an area. So far it holds its view and its model, which say where it is,
// whether it is bought and which area it serves.
class ToiletController : public EntityController {
public:
    ToiletController(ToiletView& view, std::unique_ptr<Domain::ToiletModel> model)
        : _model(std::move(model)), _view(&view) {
        if (!_model) {
            throw std::invalid_argument("ToiletController needs a model");
        }
    }

    Domain::ToiletModel& Model() const { return *_model; }
    ToiletView& View() const { return *_view; }
    // The spot of the cash pile; none yet.
    ItemController* ItemCashPile() const { return nullptr; }
    Platform::Transform& Transform() const override { return _view->transform(); }

private:
    std::unique_ptr<Domain::ToiletModel> _model;
    ToiletView* _view;
};

} // namespace Game::Level
