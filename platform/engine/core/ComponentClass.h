#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// Type tests on components without dynamic_cast. The engine asks "is this component a T?"
// for every component of every object it walks (lookups by type, the renderer, the widget
// router), and dynamic_cast answers by walking the class hierarchy comparing type names as
// strings: in a full level that was a third of the frame. Every component class gets a
// small number the first time one is added (AddComponent knows the exact class), and each
// T keeps, per thread, a table from that number to the answer, filled on first ask by one
// real dynamic_cast. The answer for a class never changes, so the table is exact.
namespace component_class {

inline constexpr std::uint32_t kUnknown = UINT32_MAX;

// The next unused class number (any thread).
std::uint32_t Next();

// The number of class T, the same for the whole process.
template <typename T>
std::uint32_t Of() {
    static const std::uint32_t id = Next();
    return id;
}

}  // namespace component_class

// `component` as a T, or nullptr; `classId` is the number of its exact class. T may be an
// interface that components implement beside Component.
template <typename T>
T* ComponentAs(Component* component, std::uint32_t classId) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return component;
    } else {
        if (classId == component_class::kUnknown) {
            return dynamic_cast<T*>(component);
        }
        enum class Answer : std::uint8_t { Unasked, Is, IsNot };
        // Per thread: engines on different threads (tests) share no table.
        thread_local std::vector<Answer> answers;
        if (classId >= answers.size()) {
            answers.resize(classId + 1, Answer::Unasked);
        }
        Answer& answer = answers[classId];
        if (answer == Answer::Unasked) {
            answer = dynamic_cast<T*>(component) != nullptr ? Answer::Is : Answer::IsNot;
        }
        if (answer == Answer::IsNot) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(component);
        } else {
            // A cross cast to an interface: only ever asked of a component that is one.
            return dynamic_cast<T*>(component);
        }
    }
}

}  // namespace engine
