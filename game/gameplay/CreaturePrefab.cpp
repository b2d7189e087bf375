/*
 * Assembles a complete creature from a setup record: hit body, animated model, optional health
 * bar, mover, combat response and optional path switch. Both Make overloads create and place a
 * root object, then hand it to Build, which adds the components and records a pointer to each in
 * the returned parts. The order inside Build matters, because the model needs the animator, the
 * response needs the health bar, and the pose is linked to the response only once that exists.
 * Pointers to optional pieces that were not built stay null, so callers must check them.
 */
#include "game/gameplay/CreaturePrefab.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/art/CreatureArt.h"
#include "game/gameplay/CreaturePose.h"
#include "game/gameplay/EnemyPlayerFollow.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/gameplay/HealthBarView.h"
#include "game/gameplay/SwitchPathOnCollision.h"
#include "game/state/Enemy.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AnimatorGraph.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/paths/NavMeshPathMover.h"
#include "platform/paths/SplinePathMover.h"

namespace game {
namespace {

const char* PartName(CreatureArt::Role role) {
    switch (role) {
        case CreatureArt::Role::Head:
            return "Head";
        case CreatureArt::Role::Jaw:
            return "Jaw";
        case CreatureArt::Role::LeftLeg:
            return "Left Leg";
        case CreatureArt::Role::RightLeg:
            return "Right Leg";
        case CreatureArt::Role::LeftWing:
            return "Left Wing";
        case CreatureArt::Role::RightWing:
            return "Right Wing";
        // Leaves the switch for the shared return below. That name goes out as a bare pointer
        // without a length, so the constant has to be null-terminated.
        case CreatureArt::Role::Body:
            break;
    }
    // The animated body, where the framework's bullets leave their blood.
    return shooter::contract::hierarchy::ModelBody.data();
}

// The kind's rig under the body ("Model", its parts at their pivots), posed by the animator's
// state, so it moves, turns and falls with the body.
CreaturePose& AddModel(engine::SceneObject& body, CreatureArt::Kind kind, engine::Animator& animator) {
    engine::SceneObject& model = body.CreateChild(std::string(shooter::contract::hierarchy::Model));
    std::vector<CreaturePose::Joint> joints;
    std::vector<engine::Ref<engine::render::MeshRenderer>> renderers;
    float girth = 0.0f;
    engine::SceneObject* head = nullptr;
    engine::Vector3 headPivot{};
    for (const CreatureArt::Part& part : CreatureArt::Rig(kind)) {
        // The jaw hangs on the head, so it nods with it; the other parts on the model.
        const bool onHead = part.role == CreatureArt::Role::Jaw && head != nullptr;
        engine::SceneObject& object = (onHead ? *head : model).CreateChild(PartName(part.role));
        // A pivot is given in model space, but a jaw under the head needs it relative to the head:
        // a jaw at height 1.4 on a head at 1.5 rests at -0.1. This works only if the rig lists the
        // head before the jaw; otherwise the jaw hangs on the model and no longer nods.
        // CreaturePose writes this same rest position back every frame.
        const engine::Vector3 rest = onHead ? part.pivot - headPivot : part.pivot;
        object.GetTransform().SetLocalPosition(rest);
        if (part.role == CreatureArt::Role::Head) {
            head = &object;
            headPivot = part.pivot;
        }
        renderers.emplace_back(object.AddComponent<engine::render::MeshRenderer>(
            [&part](engine::render::MeshRenderer& r) {
                r.mesh = part.mesh;
                // The same material that CreaturePose puts back when a hit flash ends; a different
                // one here would be lost after the first hit.
                r.material = CreatureArt::Material();
            }));
        joints.push_back({engine::Ref<engine::SceneObject>(object), part.role, rest});
        if (part.role == CreatureArt::Role::Body) {
            // Width of the body mesh from side to side, which becomes height once the dead
            // creature lies on its side. A width of 0.8 gives a fallLift of 0.36; a rig without a
            // Body part leaves it at 0.
            girth = part.mesh->BoundsMax().x - part.mesh->BoundsMin().x;
        }
    }
    const bool flying = kind == CreatureArt::Kind::Flyer;
    return body.AddComponent<CreaturePose>([&](CreaturePose& pose) {
        pose.animator = animator;
        pose.model = model;
        pose.joints = std::move(joints);
        pose.renderers = std::move(renderers);
        pose.flying = flying;
        pose.fallLift = 0.45f * girth;
    });
}

}  // namespace

std::shared_ptr<const engine::AnimatorGraph> CreaturePrefab::Animations() {
    // Built once, on the first call, and shared by every caller afterwards; it is const because a
    // change would reach all creatures using it.
    static const std::shared_ptr<const engine::AnimatorGraph> graph = [] {
        auto g = std::make_shared<engine::AnimatorGraph>();
        // CreaturePose compares these state names as text, and an unknown one gets the idle gait,
        // so rename them in both places. The Walk and Run lengths equal the cycles of its gaits,
        // 1.0 and 0.6 s, and the Attack and Die lengths leave room for its timed poses.
        g->AddState({.name = "Walk", .length = 1.0f, .loop = true});
        g->AddState({.name = "Run", .length = 0.6f, .loop = true});
        g->AddState({.name = "Attack", .length = 1.25f});
        g->AddState({.name = "Die", .length = 2.0f});
        g->AddTransition({.from = "Walk", .to = "Run", .trigger = "run"});
        // The exit time equals the length of Attack, so the strike plays out in full. It leads to
        // Run even if the creature was walking before, so an attack ends the walk for good.
        g->AddTransition({.from = "Attack", .to = "Run", .exitTime = 1.25f});
        g->AddTransition({.from = std::string(engine::AnimatorGraph::kAnyState),
                          .to = "Attack",
                          .trigger = "attack",
                          .toSelf = true});
        g->AddTransition(
            {.from = std::string(engine::AnimatorGraph::kAnyState), .to = "Die", .trigger = "die"});
        return g;
    }();
    return graph;
}

CreatureParts CreaturePrefab::Build(engine::SceneObject& root, const CreatureSetup& setup) {
    CreatureParts parts;
    parts.root = &root;
    root.SetTag(shooter::contract::tags::AI);
    parts.marker = &root.AddComponent<Enemy>();

    engine::SceneObject& body = root.CreateChild("Body");
    // The body is what walks: the radar follows it.
    parts.marker->body = body;
    parts.body = &body;
    body.SetTag(shooter::contract::tags::AI);
    body.SetLayer(kHitLayer);
    parts.collider = &body.AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& c) {
        // The centre lies at 0.5 * 2.0 + 0.1 = 1.1, so the capsule reaches from 0.1 to 2.1 and its
        // foot stays just above the body's origin.
        c.SetCenter(engine::Vector3(0.0f, 0.5f * kHeight + 0.1f, 0.0f));
        c.SetRadius(kRadius);
        c.SetHeight(kHeight);
    });
    const bool flying = setup.isFlying;
    parts.rigidbody = &body.AddComponent<engine::Rigidbody>([flying](engine::Rigidbody& r) {
        // Walkers are moved by their agent; a flyer is a real body that only its death lets
        // gravity pull down.
        r.SetKinematic(!flying);
        r.SetUseGravity(false);
    });
    parts.animator = &body.AddComponent<engine::Animator>();
    // The look: the kind's model on the body, so it moves, turns and falls with it.
    const CreatureArt::Kind kind = setup.isFlying   ? CreatureArt::Kind::Flyer
                                   : setup.willAttack ? CreatureArt::Kind::Attacker
                                                      : CreatureArt::Kind::Walker;
    // Flying is tested before attacking, so a flyer that attacks still gets the Flyer rig. The
    // pose moves only the model beneath the body, so leaning or lunging does not shift the
    // capsule.
    CreaturePose& pose = AddModel(body, kind, *parts.animator);

    if (setup.healthBar) {
        engine::SceneObject& canvas = body.CreateChild("HealthCanvas");
        // 2.5 m up, half a metre above the nominal height. The canvas hangs on the body and not on
        // the model, so the bar does not tilt with a lunge or a fall.
        canvas.GetTransform().SetLocalPosition(engine::Vector3(0.0f, kHeight + 0.5f, 0.0f));
        parts.healthCanvas = &canvas;
        parts.healthBar =
            &canvas.CreateChild("HealthBar").AddComponent<engine::Image>([](engine::Image& image) {
                image.SetType(engine::Image::Type::Filled);
                image.SetFillAmount(1.0f);
            });
        engine::Image* bar = parts.healthBar;
        canvas.AddComponent<HealthBarView>([bar](HealthBarView& view) { view.bar = bar; });
    }

    if (setup.mover == CreatureMover::NavMesh) {
        const float speed = setup.walkSpeed;
        parts.agent = &body.AddComponent<engine::NavMeshAgent>([speed](engine::NavMeshAgent& a) {
            a.SetRadius(kRadius);
            a.SetSpeed(speed);
            // High enough to reach the default 3.5 m/s in under a tenth of a second, so a walker
            // hardly seems to speed up.
            a.SetAcceleration(40.0f);
            // Creatures keep to their own loops and seldom meet: the cheapest avoidance does.
            a.SetAvoidance(engine::NavAvoidanceQuality::Low);
        });
        parts.navMover =
            &body.AddComponent<paths::NavMeshPathMover>([&setup](paths::NavMeshPathMover& m) {
                m.path = setup.path;
                m.loopType = setup.loopType;
                m.moveToPath = true;
                // Without a path there is nothing to follow, so the mover must not start by
                // itself; the spline mover below keeps the same rule.
                m.moveOnStart = static_cast<bool>(setup.path);
            });
        // The chase is added only beside a navigation agent; spline creatures and those with no
        // mover have a null follow.
        parts.follow = &body.AddComponent<EnemyPlayerFollow>();
    } else if (setup.mover == CreatureMover::Spline) {
        parts.splineMover =
            &body.AddComponent<paths::SplinePathMover>([&setup](paths::SplinePathMover& m) {
                m.path = setup.path;
                m.loopType = setup.loopType;
                // Here the speed belongs to the mover itself, whereas a navigation walker has it
                // set on its agent.
                m.speed = setup.walkSpeed;
                m.moveOnStart = static_cast<bool>(setup.path);
            });
    }

    parts.response = &body.AddComponent<EnemyResponse>([&](EnemyResponse& r) {
        r.Health = setup.health;
        r.Damage = setup.damage;
        r.WillAttack = setup.willAttack;
        r.IsProvoked = setup.isProvoked;
        r.IsFlying = setup.isFlying;
        // Both references are set together or not at all, which is why the bar has to be built
        // before the response.
        if (parts.healthCanvas != nullptr) {
            r.HealthCanvas = parts.healthCanvas;
            r.HealthBar = parts.healthBar;
        }
        // Runs after all other fields are filled, so whatever it sets wins over the values from
        // the setup.
        if (setup.configure) {
            setup.configure(r);
        }
    });

    // The pose was added before the response existed, so the link is made here. Without it the
    // creature would still move but never flash when hit.
    pose.response = *parts.response;

    // Either list is enough to add the switch; switchPaths alone adds it with both lists empty.
    if (setup.switchPaths || !setup.collisionTags.empty() || !setup.collisionLayers.empty()) {
        parts.switcher =
            &body.AddComponent<SwitchPathOnCollision>([&setup](SwitchPathOnCollision& s) {
                s.CollisionTags = setup.collisionTags;
                s.CollisionsLayers = setup.collisionLayers;
            });
    }
    return parts;
}

CreatureParts CreaturePrefab::Make(engine::Scene& scene, const CreatureSetup& setup) {
    engine::SceneObject& root = scene.CreateObject(setup.name);
    // Placed before Build, so the components are added with the root already where it belongs.
    root.GetTransform().SetPosition(setup.position);
    return Build(root, setup);
}

CreatureParts CreaturePrefab::Make(engine::SceneObject& group, const CreatureSetup& setup) {
    engine::SceneObject& root = group.CreateChild(setup.name);
    root.GetTransform().SetPosition(setup.position);
    return Build(root, setup);
}

}  // namespace game
