#pragma once

#include "domain/ItemModel.h"
#include "platform/scene/Component.h"

#include <memory>

namespace Game::Level {

// The view of a spot kind that draws the spot's model: bound to the model for as long as the
// spot lives. A spot that goes before its view unbinds it, so the view never keeps a dead model;
// a view that went first (its scene unloaded) is left alone.
template <class TView>
class BoundItemView {
public:
    BoundItemView(TView& view, Domain::ItemModel& model)
        : _view(&view), _life(view.LifeToken()), _model(&model) {
        view.SetModel(&model);
    }
    ~BoundItemView() {
        if (!_life.expired() && _view->Model() == _model) {
            _view->SetModel(nullptr);
        }
    }
    BoundItemView(const BoundItemView&) = delete;
    BoundItemView& operator=(const BoundItemView&) = delete;

    TView& Get() const { return *_view; }

private:
    TView* _view;
    std::weak_ptr<const void> _life;
    Domain::ItemModel* _model;
};

} // namespace Game::Level
