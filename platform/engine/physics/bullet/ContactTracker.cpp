/*
 * Turns the contact points Bullet holds after a step into the pairs of colliders that began to
 * touch. Update resolves each point to two colliders and compares their pair with the set kept
 * from its previous run, so a pair is announced once and then stays silent while it lasts. Forget
 * and Touching work on that same set. Pairs are keyed by their handles in a fixed order, so it
 * does not matter on which side Bullet reports a collider.
 */
#include "platform/engine/physics/bullet/ContactTracker.h"

#include <unordered_map>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/bullet/BoundCollider.h"
#include "platform/engine/physics/bullet/BulletMath.h"

namespace engine {
namespace {

// A new touch while the manifolds are still being read. A deeper point of the same pair may
// replace the point, normal and distance, but first and second stay as they were first seen.
struct Beginning {
    ColliderBinding* first;
    ColliderBinding* second;
    btVector3 point;
    btVector3 normalOnSecond;  // points from the second collider towards the first
    btScalar distance;
};

}  // namespace

// Index 3 with generation 2 packs to 0x0000000300000002, so two handles that share an index but
// not a generation stay distinct.
std::uint64_t ContactTracker::Pack(Handle handle) {
    return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

// The smaller packed handle becomes `low`, so (a, b) and (b, a) give one key.
ContactTracker::PairKey ContactTracker::KeyOf(Handle a, Handle b) {
    const std::uint64_t x = Pack(a);
    const std::uint64_t y = Pack(b);
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// Scrambling `low` before mixing in `high` spreads the keys: a plain low ^ high would give (1, 2)
// and (4, 7) the same value, 3.
std::size_t ContactTracker::PairHash::operator()(const PairKey& key) const noexcept {
    return std::hash<std::uint64_t>{}(key.low * 0x9e3779b97f4a7c15ULL ^ key.high);
}

void ContactTracker::Update(btDispatcher& dispatcher, const LayerCollisionMatrix& matrix,
                            std::vector<PendingContact>& began) {
    // Filled afresh on each run, so a pair with no point near enough drops out without being
    // removed by hand.
    std::unordered_set<PairKey, PairHash> now;
    std::vector<Beginning> beginnings;
    std::unordered_map<PairKey, std::size_t, PairHash> beginningOf;

    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject& body0 = *manifold.getBody0();
        const btCollisionObject& body1 = *manifold.getBody1();
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            ColliderBinding* first = BoundCollider(body0, point.m_index0);
            ColliderBinding* second = BoundCollider(body1, point.m_index1);
            if (first == nullptr || second == nullptr || first == second) {
                continue;
            }
            const Collider& a = *first->collider;
            const Collider& b = *second->collider;
            // Skipping here also keeps the pair out of `now`, so a touch ends when its layers stop
            // colliding.
            if (a.IsBeingDestroyed() || b.IsBeingDestroyed() ||
                !matrix.Collide(a.GetSceneObject().Layer(), b.GetSceneObject().Layer())) {
                continue;
            }
            const PairKey key = KeyOf(first->handle, second->handle);
            const bool wasTouching = touching_.contains(key);
            const btScalar distance = point.getDistance();
            // At a gap of 0.01 a new pair is passed over (above 0.001), while one already touching
            // goes on (below 0.02).
            if (distance > (wasTouching ? kKeepDistance : kBeginDistance)) {
                continue;
            }
            now.insert(key);
            if (wasTouching) {
                continue;
            }
            const btVector3 middle =
                (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            const auto found = beginningOf.find(key);
            if (found == beginningOf.end()) {
                beginningOf.emplace(key, beginnings.size());
                beginnings.push_back({first, second, middle, point.m_normalWorldOnB, distance});
            } else if (distance < beginnings[found->second].distance) {
                // The deepest point of the pair tells best where and which way they met.
                Beginning& deepest = beginnings[found->second];
                // Another manifold may name the two colliders the other way round; the normal is
                // then flipped to keep pointing from the stored second to the stored first.
                const bool sameOrder = deepest.first == first;
                deepest.point = middle;
                deepest.normalOnSecond =
                    sameOrder ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
                deepest.distance = distance;
            }
        }
    }
    // Replaced only after the loop, because every point is judged against the previous state.
    touching_ = std::move(now);

    for (const Beginning& beginning : beginnings) {
        SceneObject& firstObject = beginning.first->collider->GetSceneObject();
        SceneObject& secondObject = beginning.second->collider->GetSceneObject();
        const Vector3 point = FromBullet(beginning.point);
        const Vector3 normal = FromBullet(beginning.normalOnSecond).Normalized();
        // Each collider receives the other's object, with the normal pointing towards the
        // receiver; hence the negation in the second contact.
        began.push_back({Ref<Collider>(beginning.first->collider),
                         Contact{Ref<SceneObject>(secondObject), point, normal}});
        began.push_back({Ref<Collider>(beginning.second->collider),
                         Contact{Ref<SceneObject>(firstObject), point, -normal}});
    }
}

// The handle can be on either side of a key, so the whole set is scanned.
void ContactTracker::Forget(Handle collider) {
    const std::uint64_t packed = Pack(collider);
    std::erase_if(touching_,
                  [packed](const PairKey& key) { return key.low == packed || key.high == packed; });
}

bool ContactTracker::Touching(Handle a, Handle b) const {
    return touching_.contains(KeyOf(a, b));
}

}  // namespace engine
