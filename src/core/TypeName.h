#pragma once

#include <string>
#include <typeinfo>

namespace Core {

// The readable (demangled) name of a type, e.g. "Game::RoomController".
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

} // namespace Core
