#include "platform/engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/InterfaceBuilder.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/SkyboxLibrary.h"

namespace engine::render {
namespace {

// How far behind the shadow map's box, towards the sun, casters still throw their shadow in.
constexpr float kCasterReach = 30.0f;

LightSetup SetupOf(const Light* light, const SkyboxMaterial* sky) {
    LightSetup setup;
    if (light == nullptr) {
        setup.direction = setup.direction.Normalized();
        return setup;
    }
    setup.intensity = light->intensity;
    if (light->followsSky && sky != nullptr) {
        setup.direction = (sky->sunDirection * -1.0f).Normalized();
        setup.color = sky->sunLight;
        setup.ambient = sky->skyLight;
        setup.groundAmbient = sky->groundLight;
        return setup;
    }
    setup.direction = light->GetTransform().Forward().Normalized();
    setup.color = light->color;
    setup.ambient = light->ambient;
    setup.groundAmbient = light->groundAmbient;
    return setup;
}

}  // namespace

FrameBuilder::FrameBuilder(Engine& engine, const RenderList& list)
    : engine_(engine), list_(list), interface_(std::make_unique<InterfaceBuilder>(engine)) {}

FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::CollectItems() {
    opaque_.clear();
    transparent_.clear();
    cameras_.clear();
    emitters_.clear();
    light_ = nullptr;
    // The renderer's list holds what is live; a component or object marked for destruction is
    // still listed until the end of its frame, but not drawn from its marking on.
    for (const MeshRenderer* renderer : list_.meshes) {
        if (!renderer->mesh || !renderer->material || !renderer->TakesPart() ||
            renderer->GetSceneObject().IsBeingDestroyed()) {
            continue;
        }
        const Transform& transform = renderer->GetTransform();
        const Matrix4 world = Matrix4::TRS(transform.Position(), transform.Rotation(), transform.LossyScale());
        Item item{renderer->material->Id(),
                  renderer->mesh->Id(),
                  &renderer->mesh,
                  &renderer->material,
                  world,
                  Bounds::Placed(renderer->mesh->BoundsMin(), renderer->mesh->BoundsMax(), world),
                  0.0f,
                  0.0f};
        (renderer->material->Transparent() ? transparent_ : opaque_).push_back(item);
    }
    for (const ParticleEmitter* emitter : list_.emitters) {
        if (emitter->LiveCount() > 0 && emitter->TakesPart() && !emitter->GetSceneObject().IsBeingDestroyed()) {
            emitters_.push_back(emitter);
        }
    }
    for (Camera* camera : list_.cameras) {
        if (camera->TakesPart() && !camera->GetSceneObject().IsBeingDestroyed()) {
            cameras_.push_back(camera);
        }
    }
    // The sun: the first live light of the active scene, else the first of any.
    const Scene* active = &engine_.Scenes().ActiveScene();
    for (const Light* light : list_.lights) {
        if (!light->TakesPart() || light->GetSceneObject().IsBeingDestroyed()) {
            continue;
        }
        if (&light->GetSceneObject().GetScene() == active) {
            light_ = light;
            break;
        }
        if (light_ == nullptr) {
            light_ = light;
        }
    }
}

void FrameBuilder::BuildPass(const Camera& camera, int width, int height, CameraPass& pass) {
    pass.viewportX = Clamp01(camera.viewportX);
    pass.viewportY = Clamp01(camera.viewportY);
    pass.viewportWidth = Clamp(camera.viewportWidth, 0.0f, 1.0f - pass.viewportX);
    pass.viewportHeight = Clamp(camera.viewportHeight, 0.0f, 1.0f - pass.viewportY);
    const float pixelsWide = pass.viewportWidth * static_cast<float>(width);
    const float pixelsHigh = pass.viewportHeight * static_cast<float>(height);
    const float aspect = pixelsHigh > 0.0f ? pixelsWide / pixelsHigh : 1.0f;
    const Transform& transform = camera.GetTransform();
    pass.eye = transform.Position();
    pass.view = Matrix4::View(pass.eye, transform.Rotation());
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.01f);
    const float fieldOfView = Clamp(camera.fieldOfView, 1.0f, 179.0f);
    pass.projection = Matrix4::Perspective(fieldOfView, aspect, nearPlane, farPlane);
    pass.clearColor = camera.clearFlags != Camera::Clear::DepthOnly;
    pass.clear = camera.backgroundColor;
    // The scene's sky lights it whatever the camera clears to.
    std::shared_ptr<const SkyboxMaterial> sky;
    if (const auto& named = engine_.Service<RenderSettings>().Skybox(); !named.Empty()) {
        sky = engine_.Service<SkyboxLibrary>().Find(named.assetName);
    }
    pass.light = SetupOf(light_, sky.get());
    pass.skybox = camera.clearFlags == Camera::Clear::Skybox ? sky : nullptr;

    // What the camera sees, by material and mesh, nearest first.
    const Frustum view(pass.projection * pass.view);
    const GraphicsQuality::Figures& quality = engine_.Service<GraphicsQuality>().Get();
    // Beyond the quality's distance (to the nearest point of its box) a mesh draws its far
    // shape: a batch of its own, nearest first like the others.
    const float farFrom = quality.farMeshDistance > 0.0f ? quality.farMeshDistance * quality.farMeshDistance : -1.0f;
    visible_.clear();
    for (const Item& item : opaque_) {
        if (view.Sees(item.bounds)) {
            visible_.push_back(item);
            Item& seen = visible_.back();
            seen.distance = (item.bounds.Centre() - pass.eye).SquaredLength();
            if (farFrom >= 0.0f && item.bounds.SquaredDistanceTo(pass.eye) > farFrom) {
                seen.mesh = &farMeshes_.Of(*item.mesh);
                seen.meshId = (*seen.mesh)->Id();
            }
        }
    }
    std::sort(visible_.begin(), visible_.end(), [](const Item& a, const Item& b) {
        if (a.materialId != b.materialId) {
            return a.materialId < b.materialId;
        }
        return a.meshId != b.meshId ? a.meshId < b.meshId : a.distance < b.distance;
    });
    // Within a material, the batch whose nearest instance is nearest goes first: each item
    // takes its group's nearest distance as its key, and a stable sort keeps the order inside.
    float nearest = 0.0f;
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        if (i == 0 || visible_[i].meshId != visible_[i - 1].meshId ||
            visible_[i].materialId != visible_[i - 1].materialId) {
            nearest = visible_[i].distance;
        }
        visible_[i].batchDistance = nearest;
    }
    std::stable_sort(visible_.begin(), visible_.end(), [](const Item& a, const Item& b) {
        if (a.materialId != b.materialId) {
            return a.materialId < b.materialId;
        }
        return a.batchDistance != b.batchDistance ? a.batchDistance < b.batchDistance : a.meshId < b.meshId;
    });
    pass.opaque.clear();
    for (const Item& item : visible_) {
        if (pass.opaque.empty() || pass.opaque.back().material->Id() != item.materialId ||
            pass.opaque.back().mesh->Id() != item.meshId) {
            pass.opaque.push_back(MeshBatch{*item.mesh, *item.material, {}});
        }
        pass.opaque.back().instances.push_back(item.world);
    }

    pass.shadow.enabled = light_ != nullptr && light_->castsShadows && quality.shadows &&
                          quality.shadowMapSize > 0 && !pass.opaque.empty();
    pass.shadow.casters.clear();
    pass.shadow.near.enabled = false;
    pass.shadow.near.casters.clear();
    if (pass.shadow.enabled) {
        pass.shadow.size = quality.shadowMapSize;
        BuildShadow(pass, fieldOfView, aspect, nearPlane, pass.shadow);
    }

    BuildParticles(view, pass);

    // Effects blend over what is behind them: the farthest first.
    for (Item& item : transparent_) {
        const Vector3 at{item.world.m[12], item.world.m[13], item.world.m[14]};
        item.distance = (at - pass.eye).SquaredLength();
    }
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    pass.transparent.clear();
    for (const Item& item : transparent_) {
        if (view.Sees(item.bounds)) {
            pass.transparent.push_back(MeshBatch{*item.mesh, *item.material, {item.world}});
        }
    }
}

void FrameBuilder::BuildShadow(const CameraPass& pass, float fieldOfView, float aspect, float nearPlane,
                               ShadowPass& shadow) {
    const GraphicsQuality::Figures& quality = engine_.Service<GraphicsQuality>().Get();
    const float reach = std::max(quality.shadowDistance, nearPlane * 2.0f);
    FitShadow(pass, fieldOfView, aspect, nearPlane, reach, shadow.size, shadow.viewProjection, shadow.casters);
    // The near cascade: half the texels a side over the first third of the reach, where shadows
    // are looked at closest, so each of its texels is still smaller.
    shadow.near.casters.clear();
    shadow.near.enabled = quality.nearShadowDistance > nearPlane * 2.0f && quality.nearShadowDistance < reach;
    if (shadow.near.enabled) {
        shadow.near.size = std::max(shadow.size / 2, 1);
        FitShadow(pass, fieldOfView, aspect, nearPlane, quality.nearShadowDistance, shadow.near.size,
                  shadow.near.viewProjection, shadow.near.casters);
    }
}

void FrameBuilder::FitShadow(const CameraPass& pass, float fieldOfView, float aspect, float nearPlane, float reach,
                             int mapSize, Matrix4& viewProjection, std::vector<ShadowBatch>& casters) {
    // The map covers the view from the near plane out to `reach`: the box around that slice of
    // the frustum as the sun sees it, its size rounded up to whole steps and its centre moved in
    // whole texels, so its texels keep their size and place as the camera moves and turns, and
    // edges do not crawl.
    const float tanY = std::tan(fieldOfView * 0.5f * kRadiansPerDegree);
    const float tanX = tanY * aspect;
    const Matrix4 inverseView = pass.view.Inverse();
    const Vector3 eyeRight = Vector3{inverseView.m[0], inverseView.m[1], inverseView.m[2]}.Normalized();
    const Vector3 eyeUp = Vector3{inverseView.m[4], inverseView.m[5], inverseView.m[6]}.Normalized();
    const Vector3 forward = Vector3{inverseView.m[8], inverseView.m[9], inverseView.m[10]}.Normalized();

    const Vector3 toward = pass.light.direction;
    const Quaternion turn = Quaternion::LookRotation(
        toward, std::fabs(toward.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    const Vector3 right = turn * Vector3::Right();
    const Vector3 up = turn * Vector3::Up();
    Vector3 low{1e30f, 1e30f, 1e30f};
    Vector3 high{-1e30f, -1e30f, -1e30f};
    for (const float depth : {nearPlane, reach}) {
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sy : {-1.0f, 1.0f}) {
                const Vector3 corner = pass.eye + forward * depth + eyeRight * (depth * tanX * sx) +
                                       eyeUp * (depth * tanY * sy);
                const Vector3 at{Vector3::Dot(corner, right), Vector3::Dot(corner, up), Vector3::Dot(corner, toward)};
                low = {std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z)};
                high = {std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z)};
            }
        }
    }
    constexpr float kSizeStep = 4.0f;
    const float halfWidth = std::ceil((high.x - low.x) * 0.5f / kSizeStep) * kSizeStep;
    const float halfHeight = std::ceil((high.y - low.y) * 0.5f / kSizeStep) * kSizeStep;
    const float size = static_cast<float>(std::max(mapSize, 1));
    const float texelX = 2.0f * halfWidth / size;
    const float texelY = 2.0f * halfHeight / size;
    const float alongRight = std::floor((low.x + high.x) * 0.5f / texelX) * texelX;
    const float alongUp = std::floor((low.y + high.y) * 0.5f / texelY) * texelY;
    const Vector3 origin = right * alongRight + up * alongUp + toward * (low.z - kCasterReach);
    viewProjection = Matrix4::Orthographic(halfWidth, halfHeight, 0.0f, high.z - low.z + kCasterReach) *
                     Matrix4::View(origin, turn);

    const Frustum box(viewProjection);
    casters_.clear();
    for (const Item& item : opaque_) {
        if ((*item.material)->CastsShadows() && box.Sees(item.bounds)) {
            casters_.push_back(&item);
        }
    }
    std::sort(casters_.begin(), casters_.end(), [](const Item* a, const Item* b) { return a->meshId < b->meshId; });
    // Each caster draws its simpler shadow shape: one batch per mesh as before.
    casters.clear();
    std::uint64_t batchOf = 0;
    for (const Item* item : casters_) {
        if (casters.empty() || batchOf != item->meshId) {
            batchOf = item->meshId;
            casters.push_back(ShadowBatch{shadowMeshes_.Of(*item->mesh), {}});
        }
        casters.back().instances.push_back(item->world);
    }
}

void FrameBuilder::BuildParticles(const Frustum& view, CameraPass& pass) {
    for (ParticleBatch& batch : pass.particles) {
        batch.particles.clear();
    }
    if (pass.particles.size() != static_cast<std::size_t>(kParticleMaterialCount)) {
        pass.particles.assign(static_cast<std::size_t>(kParticleMaterialCount), ParticleBatch{});
        for (int i = 0; i < kParticleMaterialCount; ++i) {
            pass.particles[static_cast<std::size_t>(i)].material = static_cast<ParticleMaterial>(i);
        }
    }
    for (const ParticleEmitter* emitter : emitters_) {
        auto& into = pass.particles[static_cast<std::size_t>(emitter->settings.material)].particles;
        for (const ParticleEmitter::Particle& particle : emitter->Particles()) {
            if (particle.lifetime <= 0.0f) {
                continue;
            }
            const float size = emitter->SizeOf(particle);
            const Vector3 half{size, size, size};
            if (!view.Sees({particle.position - half, particle.position + half})) {
                continue;
            }
            into.push_back({particle.position, size, emitter->ColorOf(particle)});
        }
    }
    const Vector3 eye = pass.eye;
    for (ParticleBatch& batch : pass.particles) {
        if (!Glows(batch.material)) {
            std::sort(batch.particles.begin(), batch.particles.end(),
                      [eye](const ParticleInstance& a, const ParticleInstance& b) {
                          return (a.position - eye).SquaredLength() > (b.position - eye).SquaredLength();
                      });
        }
    }
}

void FrameBuilder::Build(RenderFrame& frame) {
    const Screen& screen = engine_.Service<Screen>();
    frame.width = std::max(1, screen.Width());
    frame.height = std::max(1, screen.Height());
    frame.renderScale = Clamp(engine_.Service<GraphicsQuality>().Get().renderScale, 0.25f, 1.0f);
    CollectItems();
    if (++builds_ % 600 == 0) {
        shadowMeshes_.Sweep();
        farMeshes_.Sweep();
    }

    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    frame.cameras.resize(cameras_.size());
    cameraObjects_.clear();
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        BuildPass(*cameras_[i], frame.width, frame.height, frame.cameras[i]);
        cameraObjects_.push_back(&cameras_[i]->GetSceneObject());
    }
    interface_->Build(cameraObjects_, frame);
}

}  // namespace engine::render
