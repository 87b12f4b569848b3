#include "ui/widgets/FillBarView.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace Game::UI {

void FillBarView::Fields(Platform::FieldVisitor& f) {
    f("_holder", _holder);
    f("_marker", _marker);
    f("_fillImage", _fillImage);
}

} // namespace Game::UI
