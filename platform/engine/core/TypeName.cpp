/*
 * Turns a mangled type name into a readable one with the C++ ABI's demangler and drops the leading
 * namespaces; if demangling fails, the mangled text is used instead.
 */
#include "platform/engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // Keep template arguments intact: only strip namespaces before the first '<'.
    const std::size_t templateStart = name.find('<');
    // "a::Box<b::C>" becomes "Box<b::C>".
    const std::size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos) {
        name.erase(0, lastScope + 2);
    }
    return name;
}

}  // namespace engine
