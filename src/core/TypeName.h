#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Core {

// The readable (demangled) name of a type, e.g. "Game::RoomController".
std::string TypeName(const std::type_info& type);

// The class's own name without its namespaces, enclosing classes and template arguments, e.g.
// "RoomController", read in place from the type's mangled name: nothing is demangled or
// allocated, and the view lives as long as the program. Empty for a type whose name has no such
// plain form (a local or unnamed class, a type that is not a class); use TypeName() for those.
std::string_view ShortTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

} // namespace Core
