#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace engine {

// Checked lookups of scene content. A scene's editor fields can be wrong: a reference left
// empty or pointing at an object that has gone, an array with one entry per level that is
// shorter than the scene's levels. That is a content error, never undefined behaviour: the
// lookup logs one warning naming the component, its object and the field, and returns
// nullptr so that the caller skips the step. The level scenes' test plays every shipped level
// and fails on any warning, so a scene with such a fault cannot ship.
//
//   if (Text* clock = Checked::Get(*this, "ClockTimer", ClockTimer)) { ... }
//   if (const auto* target = Checked::At(*this, "TartgetsCount", TartgetsCount, level)) { ... }
//   if (SceneObject* start = Checked::RefAt(*this, "LevelPositions", LevelPositions, level))
//
// The one line, with the object's path in the scene:
//   <Component> on "<path>": <field> is missing; skipped
//   <Component> on "<path>": <field>[<index>] is missing; skipped
//   <Component> on "<path>": <field>[<index>] is missing (<n> entries); skipped  ("1 entry")
// the last when the index falls outside the array.
class Checked {
public:
    // The object behind `ref`; nullptr, logged, when it is gone or being destroyed.
    template <typename T>
    static T* Get(const Component& owner, std::string_view field, const Ref<T>& ref) {
        return Live(owner, field, ref.Get());
    }

    // `pointer` itself; nullptr, logged, when it is null or its object is being destroyed.
    template <typename T>
    static T* Get(const Component& owner, std::string_view field, T* pointer) {
        return Live(owner, field, pointer);
    }

    // Entry `index` of `array` (a vector, an array, a span); nullptr, logged, when the index
    // is negative or past the end.
    template <typename Array>
    static auto At(const Component& owner, std::string_view field, Array& array,
                   std::integral auto index) -> decltype(std::data(array)) {
        const std::size_t size = std::size(array);
        if (std::cmp_less(index, 0) || std::cmp_greater_equal(index, size)) {
            ReportOutside(owner, field, std::to_string(index), size);
            return nullptr;
        }
        return std::data(array) + static_cast<std::size_t>(index);
    }

    // The object at entry `index` of an array of references: nullptr, logged, when the index
    // falls outside the array or the entry's object is gone or being destroyed.
    template <typename Array>
    static auto RefAt(const Component& owner, std::string_view field, Array& array,
                      std::integral auto index) -> decltype(std::data(array)->Get()) {
        const auto* entry = At(owner, field, array, index);
        if (entry == nullptr) {
            return nullptr;
        }
        auto* object = entry->Get();
        if (object == nullptr || object->IsBeingDestroyed()) {
            ReportMissingEntry(owner, field, index);
            return nullptr;
        }
        return object;
    }

    // The lines themselves, for a lookup the templates above do not fit.
    static void ReportMissing(const Component& owner, std::string_view field);
    static void ReportMissingEntry(const Component& owner, std::string_view field,
                                   std::integral auto index) {
        ReportMissing(owner, std::string(field) + "[" + std::to_string(index) + "]");
    }

private:
    static void ReportOutside(const Component& owner, std::string_view field,
                              std::string_view index, std::size_t entries);

    template <typename T>
    static T* Live(const Component& owner, std::string_view field, T* object) {
        if (object == nullptr || object->IsBeingDestroyed()) {
            ReportMissing(owner, field);
            return nullptr;
        }
        return object;
    }
};

}  // namespace engine
