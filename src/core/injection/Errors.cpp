/*
 * Builds the messages of the two injection errors from the type's readable name; the not-found
 * error also keeps that name for handlers.
 */
#include "core/injection/Errors.h"

#include "core/TypeName.h"

namespace Injection {

TypeNotFoundError::TypeNotFoundError(const std::type_info& type)
    : std::out_of_range("Type not found in context: " + Core::TypeName(type)),
      _typeName(Core::TypeName(type)) {}

NotInjectedError::NotInjectedError(const std::type_info& type)
    : std::logic_error("Injected member used before injection: " + Core::TypeName(type)) {}

} // namespace Injection
