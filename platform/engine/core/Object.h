#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

// A generational handle: the slot of an object in the registry plus the generation the
// slot had when the object took it. A freed slot's generation moves on, so a stale
// handle never reaches a newer object that reuses the slot.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const Handle&) const = default;
};

class Object;

// Main-thread table of every live engine object (scene objects and components).
class ObjectRegistry {
public:
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle) noexcept;
    static std::size_t LiveCount() noexcept;
};

// Base of everything that lives in a scene and can be referred to weakly.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle GetHandle() const noexcept { return handle_; }

    // Destroy() was called on this object or one of its parents; the memory goes away at
    // the end of the frame, and until then the object no longer takes part in the frame.
    bool IsBeingDestroyed() const noexcept { return beingDestroyed_; }

protected:
    Object();
    void MarkBeingDestroyed() noexcept { beingDestroyed_ = true; }

private:
    Handle handle_;
    bool beingDestroyed_ = false;
};

// The text logged when code follows an empty Ref: a broken scene, never a silent crash.
[[noreturn]] void FailEmptyRef(const char* typeName);

// A weak reference to an engine object. It reads empty once the object is gone (destroyed
// and freed at the end of a frame), so "if it still exists" is `if (ref)`.
template <typename T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object) : handle_(object != nullptr ? object->GetHandle() : Handle{}) {}  // NOLINT
    Ref(T& object) : handle_(object.GetHandle()) {}                                  // NOLINT

    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

    T* Get() const noexcept {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> refers to engine objects only");
        Object* object = ObjectRegistry::Resolve(handle_);
        return object != nullptr ? static_cast<T*>(object) : nullptr;
    }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    Handle GetHandle() const noexcept { return handle_; }
    void Reset() noexcept { handle_ = {}; }

    bool operator==(const Ref& other) const noexcept { return handle_ == other.handle_; }
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }
    bool operator==(const T* object) const noexcept { return Get() == object; }

private:
    T& Checked() const {
        T* object = Get();
        if (object == nullptr) {
            FailEmptyRef(typeid(T).name());
        }
        return *object;
    }

    Handle handle_;
};

// Downcast of a weak reference; empty when the object is gone or not a T.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
