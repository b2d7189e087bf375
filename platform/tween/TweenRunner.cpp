/*
 * Moves float values on components over time. Start appends an entry keyed by target and property;
 * OnInput then adds each frame's delta, eases the share covered and calls the setter until
 * Complete delivers the end value and the callback. A tween is stopped by clearing its handle, and
 * its entry is erased only at the end of an OnInput pass. That keeps indices and references valid
 * while setters and callbacks start or kill tweens.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/TypeName.h"

namespace tween {
namespace {

// Goes through the registry by handle, so a target that has been deleted resolves to null instead
// of being touched.
bool TakesPart(engine::Handle handle) {
    const engine::Object* object = engine::ObjectRegistry::Resolve(handle);
    return object != nullptr && !object->IsBeingDestroyed();
}

// A tween's setter and callback are game code: one that throws logs and ends its tween, and
// the frame goes on.
template <typename Work>
void Guarded(const char* what, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        engine::Log::Errorf("Tween {} failed: {}", what, error.what());
    }
}

}  // namespace

TweenRunner::TweenRunner(engine::Engine& engine) : engine_(engine) {}

TweenRunner::~TweenRunner() = default;

TweenHandle TweenRunner::To(engine::Component& target, std::string property, float startValue,
                            std::function<void(float)> set, float endValue, float seconds,
                            TweenOptions options) {
    Key key;
    key.target = target.GetHandle();
    key.property = std::move(property);
    return Start(target, std::move(key), startValue, std::move(set), endValue, seconds,
                 std::move(options));
}

TweenHandle TweenRunner::Start(engine::Component& target, Key key, float startValue,
                               std::function<void(float)> set, float endValue, float seconds,
                               TweenOptions options) {
    if (target.IsBeingDestroyed()) {
        engine::Log::Warningf("Tween of {} on \"{}\" not started: its target is being destroyed",
                              engine::TypeNameOf(target), target.Name());
        return {};
    }
    if (!std::isfinite(endValue) || !std::isfinite(startValue) || std::isnan(seconds) || !set) {
        engine::Log::Warningf("Tween of {} on \"{}\" not started: from {} to {} over {} s",
                              engine::TypeNameOf(target), target.Name(), startValue, endValue,
                              seconds);
        return {};
    }
    // Leaves at most one live tween per key, so two never fight over a property. The old entry is
    // only marked, since Start may be running inside OnInput's loop.
    for (const auto& running : tweens_) {
        if (running->handle && running->key == key) {
            running->handle = {};  // replaced: ends without its callback
        }
    }
    auto tween = std::make_unique<Tween>();
    tween->handle = TweenHandle{++nextId_};
    tween->key = std::move(key);
    tween->set = std::move(set);
    tween->from = startValue;
    tween->to = endValue;
    // Zero and negative durations become 0, which completes on the first pass that advances the
    // tween, before OnInput would divide by it.
    tween->duration = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    // Lets OnInput skip the starting frame: a tween started in frame 10 first moves in frame 11.
    tween->startFrame = engine_.GetTime().FrameCount();
    tween->options = std::move(options);
    const TweenHandle handle = tween->handle;
    tweens_.push_back(std::move(tween));
    return handle;
}

bool TweenRunner::IsRunning(TweenHandle handle) const {
    const Tween* tween = Find(handle);
    return tween != nullptr && Alive(*tween);
}

void TweenRunner::Kill(TweenHandle handle, bool complete) {
    Tween* tween = Find(handle);
    if (tween == nullptr) {
        return;
    }
    // Completing jumps to the end value and runs the callback; otherwise the value stays where it
    // is and the callback is dropped.
    if (complete && Alive(*tween)) {
        Complete(*tween);
        return;
    }
    tween->handle = {};
}

void TweenRunner::KillAll(const engine::Component& target) {
    for (const auto& tween : tweens_) {
        if (tween->key.target == target.GetHandle()) {
            tween->handle = {};
        }
    }
}

// Skips ended entries still waiting to be erased and tweens whose objects are gone.
std::size_t TweenRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const auto& tween) { return tween->handle && Alive(*tween); }));
}

void TweenRunner::OnInput() {
    const engine::Time& time = engine_.GetTime();
    const std::uint64_t frame = time.FrameCount();
    // Tweens started by a setter or callback during this pass wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Refers to the heap object, not the vector's slot, so it survives a reallocation when a
        // setter starts another tween.
        Tween& tween = *tweens_[i];
        if (!tween.handle) {
            continue;
        }
        if (!Alive(tween)) {
            tween.handle = {};  // its object is gone: no more calls of any kind
            continue;
        }
        if (tween.startFrame == frame) {
            continue;
        }
        const float delta = tween.options.realTime ? time.UnscaledDeltaTime() : time.DeltaTime();
        tween.elapsed += static_cast<double>(delta);
        // Finishing here sets the exact end value instead of an interpolated one.
        if (tween.elapsed >= tween.duration) {
            Complete(tween);
            continue;
        }
        // From 0 to 10 over 2 s, 0.5 s in: the share is 0.25, InQuad makes it 0.0625, and the
        // setter gets 0.625.
        const float share = static_cast<float>(tween.elapsed / tween.duration);
        const float value =
            tween.from + (tween.to - tween.from) * Ease(tween.options.easing, share);
        Guarded("setter", [&] { tween.set(value); });
    }
    std::erase_if(tweens_, [](const auto& tween) { return !tween->handle; });
}

TweenRunner::Tween* TweenRunner::Find(TweenHandle handle) const {
    if (!handle) {
        return nullptr;
    }
    for (const auto& tween : tweens_) {
        if (tween->handle == handle) {
            return tween.get();
        }
    }
    return nullptr;
}

bool TweenRunner::Alive(const Tween& tween) {
    if (!TakesPart(tween.key.target)) {
        return false;
    }
    // Without a link the target alone decides; with one, losing either object ends the tween.
    const engine::Handle link = tween.options.link.GetHandle();
    return link.IsNull() || TakesPart(link);
}

void TweenRunner::Complete(Tween& tween) {
    // Cleared before the calls below, so a setter or callback that kills this tween finds nothing
    // and cannot complete it twice.
    tween.handle = {};
    Guarded("setter", [&] { tween.set(tween.to); });
    // The callback may start a new tween on the same target, even replace this one's slot in
    // the list: take it out first.
    std::function<void()> onComplete = std::move(tween.options.onComplete);
    // Checked again because the setter may have destroyed the target or the linked object.
    if (onComplete && Alive(tween)) {
        Guarded("completion callback", [&] { onComplete(); });
    }
}

}  // namespace tween
