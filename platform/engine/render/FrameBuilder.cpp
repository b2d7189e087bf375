/*
 * Turns the loaded scenes into the lists that one frame is drawn from. Build first runs
 * CollectItems, a single walk that fills the opaque, transparent and camera lists and picks the
 * light, then orders the cameras by depth and has BuildPass fill one pass for each.
 * InterfaceBuilder comes last, since it adds its canvases to those passes. The lists hold raw
 * pointers into live components, so they are good only while the scenes stay unchanged, and
 * CollectItems refills them for each frame.
 */
#include "platform/engine/render/FrameBuilder.h"

#include <algorithm>

#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/InterfaceBuilder.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkyboxLibrary.h"

namespace engine::render {
namespace {

LightSetup SetupOf(const Light* light) {
    LightSetup setup;
    if (light != nullptr) {
        setup.direction = light->GetTransform().Forward().Normalized();
        setup.color = light->color;
        setup.intensity = light->intensity;
        setup.ambient = light->ambient;
    } else {
        // With no light the setup keeps its default values, but the direction is still brought to
        // unit length.
        setup.direction = setup.direction.Normalized();
    }
    return setup;
}

}  // namespace

FrameBuilder::FrameBuilder(Engine& engine)
    : engine_(engine), interface_(std::make_unique<InterfaceBuilder>(engine)) {}

FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::CollectItems() {
    opaque_.clear();
    transparent_.clear();
    cameras_.clear();
    light_ = nullptr;
    // One walk over every loaded object gathers what the frame reads: the mesh renderers, the
    // cameras and the light (the first live one of the active scene, else the first of any).
    const Scene* active = &engine_.Scenes().ActiveScene();
    bool lightOfActiveScene = false;
    engine_.Scenes().ForEachLoadedScene([&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& object) {
            if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) {
                return;
            }
            object.ForEachComponent<MeshRenderer>([&](MeshRenderer& renderer) {
                // Both a mesh and a material are needed, as their ids are read just below.
                if (!renderer.IsActiveAndEnabled() || !renderer.mesh || !renderer.material) {
                    return;
                }
                const Transform& transform = object.GetTransform();
                // Points at the renderer's own shared pointers, so no reference count changes
                // until a batch is made.
                Item item{renderer.material->Id(),
                          renderer.mesh->Id(),
                          &renderer.mesh,
                          &renderer.material,
                          Matrix4::TRS(transform.Position(), transform.Rotation(),
                                       transform.LossyScale()),
                          0.0f};
                (renderer.material->Transparent() ? transparent_ : opaque_).push_back(item);
            });
            object.ForEachComponent<Camera>([&](Camera& camera) {
                if (camera.TakesPart() && camera.IsActiveAndEnabled()) {
                    cameras_.push_back(&camera);
                }
            });
            if (lightOfActiveScene) {
                return;
            }
            object.ForEachComponent<Light>([&](Light& light) {
                if (lightOfActiveScene || !light.TakesPart() || !light.IsActiveAndEnabled()) {
                    return;
                }
                // The first light met is held for now; the first one of the active scene replaces
                // it and ends the search.
                if (light_ == nullptr || &scene == active) {
                    light_ = &light;
                    lightOfActiveScene = &scene == active;
                }
            });
        });
    });
    // Sorted by material, then mesh: each run of equals is one instanced batch.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.materialId != b.materialId ? a.materialId < b.materialId : a.meshId < b.meshId;
    });
}

void FrameBuilder::BuildPass(const Camera& camera, int width, int height, CameraPass& pass) {
    pass.viewportX = Clamp01(camera.viewportX);
    pass.viewportY = Clamp01(camera.viewportY);
    // Held to what is left of the screen: at x 0.75 a width of 0.5 becomes 0.25.
    pass.viewportWidth = Clamp(camera.viewportWidth, 0.0f, 1.0f - pass.viewportX);
    pass.viewportHeight = Clamp(camera.viewportHeight, 0.0f, 1.0f - pass.viewportY);
    const float pixelsWide = pass.viewportWidth * static_cast<float>(width);
    const float pixelsHigh = pass.viewportHeight * static_cast<float>(height);
    const float aspect = pixelsHigh > 0.0f ? pixelsWide / pixelsHigh : 1.0f;
    const Transform& transform = camera.GetTransform();
    pass.eye = transform.Position();
    pass.view = Matrix4::View(pass.eye, transform.Rotation());
    // Near stays above zero and far beyond near, so the depth range cannot be empty: near 0.1 with
    // far 0.05 gives far 0.101.
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.01f);
    pass.projection = Matrix4::Perspective(Clamp(camera.fieldOfView, 1.0f, 179.0f), aspect,
                                           nearPlane, farPlane);
    pass.clearColor = camera.clearFlags != Camera::Clear::DepthOnly;
    pass.clear = camera.backgroundColor;
    pass.light = SetupOf(light_);
    // Passes are reused between frames, so an old sky must go first. When no sky is set,
    // clearColor still holds and the background colour shows.
    pass.skybox.reset();
    if (camera.clearFlags == Camera::Clear::Skybox) {
        const auto& sky = engine_.Service<RenderSettings>().Skybox();
        if (!sky.Empty()) {
            pass.skybox = engine_.Service<SkyboxLibrary>().Find(sky.assetName);
        }
    }

    pass.opaque.clear();
    for (const Item& item : opaque_) {
        // A change of either id starts a new batch. This relies on the sort in CollectItems:
        // (1,1), (1,1), (1,2) gives two batches, the first with two instances.
        if (pass.opaque.empty() || pass.opaque.back().material->Id() != item.materialId ||
            pass.opaque.back().mesh->Id() != item.meshId) {
            pass.opaque.push_back(MeshBatch{*item.mesh, *item.material, {}});
        }
        pass.opaque.back().instances.push_back(item.world);
    }
    // Effects blend over what is behind them: the farthest first.
    for (Item& item : transparent_) {
        const Vector3 at{item.world.m[12], item.world.m[13], item.world.m[14]};
        // The squared distance gives the same order without a root. It depends on the eye, so the
        // sort is done again for each camera.
        item.distance = (at - pass.eye).SquaredLength();
    }
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    pass.transparent.clear();
    for (const Item& item : transparent_) {
        // One batch per item, because joining equal materials would break the far-to-near order.
        pass.transparent.push_back(MeshBatch{*item.mesh, *item.material, {item.world}});
    }
}

void FrameBuilder::Build(RenderFrame& frame) {
    const Screen& screen = engine_.Service<Screen>();
    frame.width = std::max(1, screen.Width());
    frame.height = std::max(1, screen.Height());
    CollectItems();

    // Stable, so cameras of equal depth keep the order in which the walk met them.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Resizing keeps the passes that remain, with their vectors' storage. Index i means the same
    // camera here, in cameras_ and in cameraObjects_, and the interface builder relies on that.
    frame.cameras.resize(cameras_.size());
    cameraObjects_.clear();
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        BuildPass(*cameras_[i], frame.width, frame.height, frame.cameras[i]);
        cameraObjects_.push_back(&cameras_[i]->GetSceneObject());
    }
    interface_->Build(cameraObjects_, frame);
}

}  // namespace engine::render
