#pragma once

// Private to the physics library: which pairs of colliders touch, step after step.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/core/Contact.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/LayerCollisionMatrix.h"

namespace engine {

class Collider;

// A contact to hand to the components of `receiver`'s object once the step is over.
struct PendingContact {
    Ref<Collider> receiver;
    Contact contact;
};

class ContactTracker {
public:
    // A pair begins to touch at this distance (metres; negative is a penetration) and stays
    // in touch while any point of it is within kKeepDistance, so a body resting on the
    // ground or sliding along a wall is one touch, not one every few steps.
    static constexpr float kBeginDistance = 0.001f;
    static constexpr float kKeepDistance = 0.02f;

    // Reads the contact points Bullet holds after a step and appends, for every pair of
    // colliders that began to touch, one contact for each of the two.
    void Update(btDispatcher& dispatcher, const LayerCollisionMatrix& matrix,
                std::vector<PendingContact>& began);
    // The collider left the world: its touches end, so a return is a new touch.
    void Forget(Handle collider);
    bool Touching(Handle a, Handle b) const;

private:
    struct PairKey {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& key) const noexcept;
    };
    static PairKey KeyOf(Handle a, Handle b);
    static std::uint64_t Pack(Handle handle);

    std::unordered_set<PairKey, PairHash> touching_;
};

}  // namespace engine
