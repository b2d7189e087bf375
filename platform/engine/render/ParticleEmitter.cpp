/*
 * Simulates a fixed pool of particles in which a lifetime of 0 marks a free slot. OnWake must size
 * the pool before particles are emitted; each update then ages and moves the live ones before
 * adding new ones. Continuous emission and Burst both go through Emit, which picks the slot and
 * draws the random values. live_ changes wherever a slot is freed or filled, so it needs no
 * recount.
 */
#include "platform/engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/Renderer.h"

namespace engine::render {

void ParticleEmitter::OnWake() {
    GetEngine().Service<Renderer>();
    // At least one slot, since Emit takes indices modulo the pool size and would divide by zero on
    // an empty pool.
    particles_.assign(std::max<std::size_t>(settings.capacity, 1), Particle{});
    live_ = 0;
    cursor_ = 0;
    // Each emitter its own stream, the same in every run: its name picks where it starts.
    std::uint64_t seed = 0x9a27c1eULL;
    for (const char c : Name()) {
        seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    random_.Seed(seed);
}

void ParticleEmitter::OnEnable() {
    GetEngine().Service<Renderer>().Add(*this);
}

void ParticleEmitter::OnDisable() {
    if (Renderer* renderer = GetEngine().FindService<Renderer>()) {
        renderer->Remove(*this);
    }
}

void ParticleEmitter::OnUpdate() {
    Advance(GetTime().DeltaTime());
}

void ParticleEmitter::Advance(float seconds) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(seconds > 0.0f)) {
        return;
    }
    // With drag 2, a 0.1 s step keeps 0.8 of the velocity; from 0.5 s on the clamp holds it at 0,
    // so drag never reverses a particle.
    const float keep = std::max(0.0f, 1.0f - settings.drag * seconds);
    const Vector3 pull{0.0f, -settings.gravity * seconds, 0.0f};
    for (Particle& p : particles_) {
        if (p.lifetime <= 0.0f) {
            continue;
        }
        p.age += seconds;
        if (p.age >= p.lifetime) {
            p.lifetime = 0.0f;
            --live_;
            continue;
        }
        p.velocity = p.velocity * keep + pull;
        p.position = p.position + p.velocity * seconds;
    }
    if (playing && settings.rate > 0.0f && IsAttached()) {
        // The fraction carries over between frames: at rate 30 and full share, a frame of 1/60 s
        // owes about half a particle, so one leaves roughly every second frame.
        owed_ += settings.rate * seconds * GetEngine().Service<GraphicsQuality>().Get().particleShare;
        const Transform& transform = GetTransform();
        while (owed_ >= 1.0f) {
            owed_ -= 1.0f;
            Emit(transform.Position(), transform.Forward());
        }
    } else {
        owed_ = 0.0f;
    }
}

void ParticleEmitter::Burst(Vector3 position, Vector3 direction, int count) {
    if (count <= 0 || particles_.empty()) {
        return;
    }
    const float share = IsAttached() ? GetEngine().Service<GraphicsQuality>().Get().particleShare : 1.0f;
    // Three particles at a share of 0.5 round to 2; one at 0.25 rounds to 0 and is raised to 1.
    const int emitted = std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * share)));
    for (int i = 0; i < emitted; ++i) {
        Emit(position, direction);
    }
}

void ParticleEmitter::Clear() {
    for (Particle& p : particles_) {
        p.lifetime = 0.0f;
    }
    live_ = 0;
}

void ParticleEmitter::Emit(Vector3 position, Vector3 direction) {
    // A free slot after the last one taken, else the slot taken longest ago: the cursor walks
    // the pool in order, so the slot it reaches when all are alive holds the oldest particle.
    std::size_t slot = cursor_;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const std::size_t at = (cursor_ + i) % particles_.size();
        if (particles_[at].lifetime <= 0.0f) {
            slot = at;
            break;
        }
    }
    cursor_ = (slot + 1) % particles_.size();
    Particle& p = particles_[slot];
    if (p.lifetime <= 0.0f) {
        ++live_;
    }
    const float spread = settings.lifetimeSpread * random_.Range(-1.0f, 1.0f);
    // The floor keeps a large spread from giving 0 or less, which would mark the new particle's
    // slot as free.
    p.lifetime = std::max(0.01f, settings.lifetime * (1.0f + spread));
    p.age = 0.0f;
    p.position = position + (settings.radius > 0.0f ? random_.InsideUnitSphere() * settings.radius : Vector3{});
    p.velocity = DirectionIn(direction) * random_.Range(settings.speedMin, settings.speedMax);
}

Vector3 ParticleEmitter::DirectionIn(Vector3 axis) {
    const float length = axis.Length();
    if (!(length > 0.0f) || settings.spread >= 180.0f) {
        return random_.OnUnitSphere();
    }
    const Vector3 forward = axis / length;
    // A point on the cap of the unit sphere around `forward`, uniform over its area.
    const float cosLimit = std::cos(std::clamp(settings.spread, 0.0f, 180.0f) * kRadiansPerDegree);
    // Equal heights on a sphere cover equal areas, so an even draw of z spreads directions evenly;
    // a 60 degree spread draws z from 0.5 to 1.
    const float z = random_.Range(cosLimit, 1.0f);
    const float angle = random_.Range(0.0f, engine::kTwoPi);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // Near vertical, Up is almost parallel to forward and their cross product would be close to
    // zero, so Right stands in.
    const Vector3 helper = std::fabs(forward.y) < 0.99f ? Vector3::Up() : Vector3::Right();
    const Vector3 side = Vector3::Cross(helper, forward).Normalized();
    const Vector3 up = Vector3::Cross(forward, side);
    return forward * z + side * (ring * std::cos(angle)) + up * (ring * std::sin(angle));
}

float ParticleEmitter::SizeOf(const Particle& particle) const {
    const float t = particle.lifetime > 0.0f ? Clamp01(particle.age / particle.lifetime) : 1.0f;
    return settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
}

Rgba ParticleEmitter::ColorOf(const Particle& particle) const {
    const float t = particle.lifetime > 0.0f ? Clamp01(particle.age / particle.lifetime) : 1.0f;
    const Rgba& a = settings.colorStart;
    const Rgba& b = settings.colorEnd;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine::render
