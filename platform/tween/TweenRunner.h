#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Object.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace engine {
class Engine;
}

namespace tween {

struct TweenOptions {
    Easing easing = Easing::Linear;
    // Real time instead of game time, for menus that animate while the game is frozen.
    bool realTime = false;
    // Called once when the tween reaches its end value; never when it is killed, replaced,
    // or its target (or link) is destroyed.
    std::function<void()> onComplete{};
    // The tween also ends, silently, when this object is destroyed: link the component that
    // started the tween when its completion callback reaches back into it.
    engine::Ref<engine::Object> link{};
};

// Animates float values of components from their current value to a target over a duration
// in game time (standing still at time scale 0). Reach it with engine.Service<TweenRunner>().
//
//     auto& tweens = engine.Service<tween::TweenRunner>();
//     tweens.To(image, &Image::FillAmount, &Image::SetFillAmount, 1.0f, 2.0f,
//               {.easing = tween::Easing::OutQuad});
//
// A tween belongs to its target component: it ends with it, and the moment the target (or
// the link) is marked for destruction the tween is dropped without another call. A second
// tween on the same target and setter replaces the first, which ends without its callback.
// Tweens move on once a frame before the frame's updates (the engine's input step), by the
// frame's game delta; a tween started during a frame first moves in the next, so its start
// value holds for the frame in which it was started. The end value is set exactly.
class TweenRunner final : public engine::EngineSystem {
public:
    explicit TweenRunner(engine::Engine& engine);
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Tweens `target`'s value, read with `getter` now, to `endValue` over `seconds`. A
    // duration of 0 or less reaches the end at the next frame. A target being destroyed, or an
    // end value or duration that is not a number, starts nothing and logs one line.
    template <typename T>
    TweenHandle To(
        T& target, float (T::*getter)() const, void (T::*setter)(float), float endValue,
        float seconds,
        TweenOptions options = {}) {  // NOLINT(performance-unnecessary-value-param): moved on
        static_assert(std::is_base_of_v<engine::Component, T>, "tween a component's value");
        static_assert(sizeof(setter) <= kKeyBytes, "member function pointer too large");
        Key key;
        key.target = target.GetHandle();
        std::memcpy(key.setter.data(), &setter, sizeof(setter));
        T* self = &target;
        return Start(
            target, std::move(key), (self->*getter)(),
            [self, setter](float value) { (self->*setter)(value); }, endValue, seconds,
            std::move(options));
    }

    // The same for a value without a setter of its own, named by `property` for replacement
    // ("alpha", "position.y"): `set` is only called while `target` lives.
    TweenHandle To(engine::Component& target, std::string property, float startValue,
                   std::function<void(float)> set, float endValue, float seconds,
                   TweenOptions options = {});

    bool IsRunning(TweenHandle handle) const;
    // Ends a tween where it is, without its callback; with `complete`, first sets its end
    // value and then calls the callback.
    void Kill(TweenHandle handle, bool complete = false);
    // Ends every tween of a target, without callbacks.
    void KillAll(const engine::Component& target);
    // Tweens still running.
    std::size_t Count() const;

    void OnInput() override;

private:
    static constexpr std::size_t kKeyBytes = 2 * sizeof(void*);

    struct Key {
        engine::Handle target;
        std::array<unsigned char, kKeyBytes> setter{};
        std::string property;
        bool operator==(const Key&) const = default;
    };

    struct Tween {
        TweenHandle handle;
        Key key;
        std::function<void(float)> set;
        float from = 0.0f;
        float to = 0.0f;
        double duration = 0.0;
        double elapsed = 0.0;
        std::uint64_t startFrame = 0;
        TweenOptions options;
    };

    TweenHandle Start(engine::Component& target, Key key, float startValue,
                      std::function<void(float)> set, float endValue, float seconds,
                      TweenOptions options);
    Tween* Find(TweenHandle handle) const;
    static bool Alive(const Tween& tween);
    // Sets the end value, ends the tween, then calls its callback.
    static void Complete(Tween& tween);

    engine::Engine& engine_;
    // Boxed, so that a tween's setter or callback may start others while it runs; ended
    // tweens (handle 0) are swept out after each frame's pass.
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::uint64_t nextId_ = 0;
};

}  // namespace tween
