/*
 * Fills an object's slots by walking the linked list its members formed during construction.
 */
#include "core/injection/Injector.h"

namespace Injection {

void Injector::InjectMembers(Injectable& value) const {
    for (InjectSlot* slot = value._firstSlot; slot != nullptr; slot = slot->_next) {
        slot->_value = _context->Get(*slot->_type);
    }
}

} // namespace Injection
