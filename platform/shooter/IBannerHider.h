#pragma once

namespace shooter {

// The game's ad manager, seen from the framework: a level hides the banner as soon as its
// match manager wakes. The ad manager outlives every scene, so it fills the slot when it
// wakes and empties it when it is destroyed; the framework reads the slot at each call and
// never keeps the pointer.
class IBannerHider {
public:
    virtual ~IBannerHider() = default;
    virtual void HideBanner() = 0;

    static IBannerHider* Instance() { return instance_; }
    static void SetInstance(IBannerHider* hider) { instance_ = hider; }

private:
    static inline IBannerHider* instance_ = nullptr;
};

}  // namespace shooter
