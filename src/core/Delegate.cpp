/*
 * Ends the program when Delegate::Bind is given a virtual method, after printing the readable type
 * of the method pointer to stderr; abort runs no destructors.
 */
#include "core/Delegate.h"

#include "core/TypeName.h"

#include <cstdio>
#include <cstdlib>

namespace Core::Detail {

void RefuseVirtualHandler(const std::type_info& methodType) noexcept {
    std::fprintf(stderr,
                 "Delegate::Bind: a virtual method (%s) cannot be a handler: bound through a base and "
                 "through an override it would be two callbacks. Bind a non-virtual method that calls "
                 "it.\n",
                 TypeName(methodType).c_str());
    std::abort();
}

} // namespace Core::Detail
