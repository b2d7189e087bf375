/*
 * Keeps a single table that maps handles to live objects. An Object takes a slot in its
 * constructor and gives it up in its destructor, and Resolve compares generations to tell a
 * current handle from a stale one. The table takes no lock, so calls must not overlap across
 * threads.
 */
#include "platform/engine/core/Object.h"

#include <vector>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/TypeName.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Table& GetTable() {
    // Built on first use, so an Object constructed during static initialization still finds a
    // ready table.
    static Table table;
    return table;
}

}  // namespace

Handle ObjectRegistry::Register(Object* object) {
    Table& table = GetTable();
    std::uint32_t index = 0;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    }
    Slot& slot = table.slots[index];
    slot.object = object;
    ++table.live;
    return Handle{index, slot.generation};
}

void ObjectRegistry::Unregister(Handle handle) {
    Table& table = GetTable();
    if (handle.IsNull() || handle.index >= table.slots.size()) {
        return;
    }
    Slot& slot = table.slots[handle.index];
    // Unregistering the same handle twice stops here, because the first call moved the generation
    // on. Otherwise the index would enter the free list twice and two objects would share a slot.
    if (slot.generation != handle.generation) {
        return;
    }
    slot.object = nullptr;
    // Skip 0 on wrap-around: generation 0 means "no object".
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    table.freeSlots.push_back(handle.index);
    --table.live;
}

Object* ObjectRegistry::Resolve(Handle handle) noexcept {
    const Table& table = GetTable();
    if (handle.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[handle.index];
    // After slot 5 is freed at generation 1 it holds 2, so handle {5, 1} gives null. The default
    // handle {0, 0} also fails, as slot 0 has generation 1.
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() noexcept {
    return GetTable().live;
}

Object::Object() : handle_(ObjectRegistry::Register(this)) {}

Object::~Object() {
    ObjectRegistry::Unregister(handle_);
}

void FailEmptyRef(const char* typeName) {
    Log::Errorf("Ref<{}> used after its object was destroyed", Demangle(typeName));
    std::abort();
}

}  // namespace engine
