#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable class name for log lines ("EnemyResponse", not a mangled symbol); namespaces
// are dropped, since the game's log lines name components by their class alone.
std::string Demangle(const char* mangled);

template <typename T>
std::string TypeNameOf() {
    return Demangle(typeid(T).name());
}

inline std::string TypeNameOf(const auto& value) {
    return Demangle(typeid(value).name());
}

}  // namespace engine
