#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Injection {

// A context has no entry under the asked type.
class TypeNotFoundError : public std::out_of_range {
public:
    explicit TypeNotFoundError(const std::type_info& type);
    // The readable name of the missing type.
    const std::string& TypeName() const { return _typeName; }

private:
    std::string _typeName;
};

// An injected member was used before its owner was injected.
class NotInjectedError : public std::logic_error {
public:
    explicit NotInjectedError(const std::type_info& type);
};

} // namespace Injection
