#include "game/scenes/LevelScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/RewardAdWait.h"
#include "game/ads/SetTimeScale.h"
#include "game/art/ArenaArt.h"
#include "game/art/BorderArt.h"
#include "game/art/SceneryArt.h"
#include "game/art/GunArt.h"
#include "game/art/InterfacePictures.h"
#include "game/art/PropArt.h"
#include "game/art/SoldierArt.h"
#include "game/boot/SceneMap.h"
#include "game/content/ArenaBorder.h"
#include "game/content/ArenaTable.h"
#include "game/content/GameSizes.h"
#include "game/content/LevelTable.h"
#include "game/controls/FireButtonValues.h"
#include "game/gameplay/BothManager.h"
#include "game/gameplay/CreaturePrefab.h"
#include "game/gameplay/CreatureWaves.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/gameplay/GroundContacts.h"
#include "game/gameplay/LevelEffects.h"
#include "game/gameplay/PlayerPositionManager.h"
#include "game/gameplay/WaypointOflevel.h"
#include "game/menus/AutoFireSetScript.h"
#include "game/gameplay/LevelHud.h"
#include "game/scenes/LevelDressing.h"
#include "game/scenes/LevelHudBuilder.h"
#include "game/scenes/WidgetKit.h"
#include "game/state/ArrayClass.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AnimatorGraph.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/paths/PathManager.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/GunView.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PauseMenu.h"
#include "platform/shooter/PersistentTouchButton.h"
#include "platform/shooter/PlayerCamera.h"
#include "platform/shooter/PlayerPrefab.h"
#include "platform/shooter/WeaponCatalogue.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using WidgetKit::AddButton;
using WidgetKit::AddLabel;
using WidgetKit::AddPanel;
using WidgetKit::Place;

constexpr float kArenaHalf = ArenaGround::kArenaHalf;
// Cover and props stand this far into the ground below their lowest corner, so a slope
// leaves no gap under them.
constexpr float kSunkInto = 0.15f;
// Creatures walk square loops in the far half of the arena; the player starts in the near
// half behind a line of cover.
constexpr std::array<Vector2, 6> kLoopCentres{{{-25.0f, 12.0f},
                                               {0.0f, 12.0f},
                                               {25.0f, 12.0f},
                                               {-25.0f, 32.0f},
                                               {0.0f, 32.0f},
                                               {25.0f, 32.0f}}};
constexpr float kLoopHalf = 6.0f;
constexpr float kFlightHeight = 4.0f;
constexpr float kFlightRadius = 12.0f;
constexpr float kFlightCentreZ = 22.0f;  // between the two rows of loops
constexpr float kFlyersAround = 3.0f;    // a level's flyers share the circle evenly as three
constexpr float kAttackerSpeed = 3.0f;   // metres a second
constexpr float kFlyerSpeed = 5.0f;
constexpr int kWalkerHealth = 100;
// Walkers that show their bar take two bullets (200 each): the bar is half full after one.
constexpr int kProvokedWalkerHealth = 300;
// Attackers take three bullets: one that comes running is rarely brought down before it
// strikes.
constexpr int kAttackerHealth = 500;
constexpr int kAttackerDamage = 8;
// Two fifths of a level's creatures (at least two) are there from the start; the last of the
// others comes in when half the clock has run.
constexpr int kSmallestFirstWave = 2;
constexpr float kWavesEndShare = 0.5f;
constexpr float kClockDelaySeconds = 5.0f;
constexpr float kFirstHuntSeconds = 15.0f;
constexpr float kHuntSpacingSeconds = 15.0f;
// The tag of the arena's edge, and of the low walls that turn creatures onto another path in
// the fixed-start scene: a walking creature that bumps into either takes another path.
constexpr std::string_view kBoundaryTag = shooter::contract::tags::Boundary;
// The gun in view: real-sized models drawn small and close, bottom right.
constexpr float kViewModelScale = 0.34f;
constexpr Vector3 kViewModelRest{0.15f, -0.14f, 0.34f};

// A piece of the arena's cover, drawn as what it is (rock, logs, sandbags...) filling the box
// that stops bodies, bullets and looks.
void AddCover(engine::Scene& scene, const ArenaBox& cover, Vector3 centre, Vector3 size) {
    const int map = SceneMap::FirstLevelOf(scene.BuildIndex()).value_or(0) / GameSizes::kLevelsPerMap;
    const BorderArt::Part look = BorderArt::Cover(cover.kind, size, ArenaBorder::LookOf(map));
    SceneObject& box = scene.CreateObject(std::string(cover.name));
    box.GetTransform().SetPosition(centre);
    box.AddComponent<engine::BoxCollider>([size](engine::BoxCollider& b) { b.SetSize(size); });
    box.AddComponent<engine::render::MeshRenderer>([&look](engine::render::MeshRenderer& r) {
        r.mesh = look.mesh;
        r.material = look.material;
    });
}

// The solid of one side of the arena's edge: its blocks' boxes, reaching a little into the
// level ground, as one fixed mesh.
void AddEdgeSolid(SceneObject& side, BorderSide which, const std::vector<BorderBlock>& blocks) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // The box's corners, bit 0 along x, bit 1 up, bit 2 along z; two triangles per face.
    constexpr std::array<std::array<int, 3>, 12> kFaces{{{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                                         {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                                         {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}}};
    for (const BorderBlock& block : blocks) {
        if (block.side != which) {
            continue;
        }
        const int first = static_cast<int>(vertices.size());
        const Vector3 low = block.centre - Vector3{0.5f * block.size.x, kSunkInto, 0.5f * block.size.z};
        const Vector3 high = block.centre + Vector3{0.5f * block.size.x, block.size.y, 0.5f * block.size.z};
        for (int corner = 0; corner < 8; ++corner) {
            vertices.push_back({(corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                                (corner & 4) != 0 ? high.z : low.z});
        }
        for (const auto& face : kFaces) {
            for (const int corner : face) {
                indices.push_back(first + corner);
            }
        }
    }
    side.SetTag(kBoundaryTag);
    side.AddComponent<engine::MeshCollider>([&](engine::MeshCollider& c) {
        c.SetMesh(std::move(vertices), std::move(indices));
    });
}

// The arena's edge, under "Border": each side one picture and one solid tagged "Boundary",
// made of blocks that overlap along the side and round the corners, so nobody gets through.
void AddBorder(engine::Scene& scene) {
    const int map = SceneMap::FirstLevelOf(scene.BuildIndex()).value_or(0) / GameSizes::kLevelsPerMap;
    const BorderLook look = ArenaBorder::LookOf(map);
    const std::vector<BorderBlock>& blocks = ArenaBorder::Blocks(map);
    SceneObject& border = scene.CreateObject("Border");
    constexpr std::array<std::pair<BorderSide, std::string_view>, 4> kSides{{{BorderSide::North, "North"},
                                                                             {BorderSide::South, "South"},
                                                                             {BorderSide::East, "East"},
                                                                             {BorderSide::West, "West"}}};
    for (const auto& [side, name] : kSides) {
        SceneObject& edge = border.CreateChild(engine::Format("{} Edge", name));
        AddEdgeSolid(edge, side, blocks);
        int part = 0;
        for (const BorderArt::Part& piece : BorderArt::Side(look, side, blocks, kSunkInto)) {
            SceneObject& drawn = part == 0 ? edge : edge.CreateChild(engine::Format("{} Edge {}", name, part));
            drawn.AddComponent<engine::render::MeshRenderer>([&piece](engine::render::MeshRenderer& r) {
                r.mesh = piece.mesh;
                r.material = piece.material;
            });
            ++part;
        }
    }
}

// The sun and the main camera, which the player takes when it spawns and keeps across deaths
// and respawns.
void AddView(engine::Scene& scene, Vector3 playerStart) {
    SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(50.0f, -35.0f, 0.0f));
    sun.AddComponent<engine::render::Light>();
    // The sky is the run's sky chooser's (LevelDressing), picked as the scene loads.
    SceneObject& camera = scene.CreateObject(std::string(shooter::PlayerPrefab::kCameraName));
    camera.SetTag(shooter::contract::tags::MainCamera);
    camera.GetTransform().SetPosition(playerStart + Vector3{0.0f, shooter::PlayerPrefab::kEyeHeight, 0.0f});
    camera.AddComponent<shooter::PlayerCamera>();
    camera.AddComponent<shooter::GunView>([](shooter::GunView& view) {
        // The game's own gun models: the shop's ten in the framework's order, then the sidearm.
        view.lookOf = [](const shooter::WeaponData& weapon) {
            const int model = static_cast<int>(shooter::WeaponCatalogue::IndexOf(weapon.id));
            return shooter::GunView::Look{GunArt::Model(model), GunArt::Material(), GunArt::Muzzle(model)};
        };
        view.modelScale = kViewModelScale;
        view.restPosition = kViewModelRest;
    });
    ArenaArt::RegisterImpacts(scene.GetEngine());
    LevelEffects::Build(scene);
}

// The lowest ground under a footprint `half` either way of `centre`.
float LowestUnder(const GroundShape& ground, Vector3 centre, float halfX, float halfZ) {
    float lowest = ArenaGround::HeightAt(ground, centre.x, centre.z);
    for (const float dx : {-halfX, 0.0f, halfX}) {
        for (const float dz : {-halfZ, 0.0f, halfZ}) {
            lowest = std::min(lowest, ArenaGround::HeightAt(ground, centre.x + dx, centre.z + dz));
        }
    }
    return lowest;
}
float LowestUnder(const GroundShape& ground, Vector3 centre, float half) {
    return LowestUnder(ground, centre, half, half);
}

// The arena's ground: one mesh, whose triangles are the collider the bodies and bullets meet,
// what the navigation mesh is built from and what is drawn.
void AddGround(engine::Scene& scene, const GroundShape& shape) {
    const int map = SceneMap::FirstLevelOf(scene.BuildIndex()).value_or(0) / GameSizes::kLevelsPerMap;
    GroundMesh ground = ArenaGround::Mesh(shape);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(GroundContacts::kGroundLayer);
    floor.AddComponent<GroundContacts>();
    floor.AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
        r.mesh = SceneryArt::Ground(ground, map % GameSizes::kArenas);
        r.material = ArenaArt::Material(map, ArenaArt::Surface::Ground);
    });
    floor.AddComponent<engine::MeshCollider>([&ground](engine::MeshCollider& c) {
        c.SetMesh(std::move(ground.vertices), std::move(ground.indices));
    });
}

// The arena's props, under "Props", named by kind and count ("Tree 1", "Rock 2"), each solid
// where it stands (a tree at its trunk).
void AddProps(engine::Scene& scene, int firstLevel, const GroundShape& ground) {
    const int map = SceneMap::FirstLevelOf(scene.BuildIndex()).value_or(firstLevel) / GameSizes::kLevelsPerMap;
    SceneObject& group = scene.CreateObject("Props");
    std::array<int, PropArt::kKindCount> counts{};
    for (const ArenaProp& prop : ArenaTable::PropsForScene(firstLevel)) {
        const int number = ++counts[static_cast<std::size_t>(prop.kind)];
        SceneObject& object = group.CreateChild(engine::Format("{} {}", PropArt::Name(prop.kind), number));
        object.GetTransform().SetPosition(prop.position + Vector3{0.0f, LowestUnder(ground, prop.position, 0.5f) - kSunkInto, 0.0f});
        object.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, prop.yaw, 0.0f));
        const engine::render::MeshPtr& mesh = PropArt::Model(prop.kind, map);
        object.AddComponent<engine::render::MeshRenderer>([&mesh, &prop](engine::render::MeshRenderer& r) {
            r.mesh = mesh;
            r.material = PropArt::Material(prop.kind);
        });
        Vector3 low = mesh->BoundsMin();
        Vector3 high = mesh->BoundsMax();
        if (prop.kind == PropArt::Kind::Tree) {
            low = {-0.3f, 0.0f, -0.3f};
            high = {0.3f, 2.2f, 0.3f};
        }
        low.y = std::max(low.y, 0.0f);
        object.AddComponent<engine::BoxCollider>([low, high](engine::BoxCollider& b) {
            b.SetCenter((low + high) * 0.5f);
            b.SetSize(high - low);
        });
    }
}

// The framework's bots as the game's soldiers, in their team's colours.
engine::SceneObject& AddSoldier(engine::Scene& scene, int team, Vector3 position, engine::Quaternion rotation) {
    engine::SceneObject& bot = shooter::MatchManager::DefaultBot(scene, team, position, rotation);
    if (auto* look = bot.GetComponent<engine::render::MeshRenderer>()) {
        look->mesh = SoldierArt::Model(team);
    }
    return bot;
}

// A small cross in the middle of the view; it never takes a touch, so looking works through it.
void AddCrosshair(SceneObject& canvas) {
    SceneObject& cross = canvas.CreateChild("Crosshair");
    Place(cross, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    constexpr std::array<std::array<float, 4>, 5> kBars{{{0.0f, 18.0f, 4.0f, 16.0f},
                                                         {0.0f, -18.0f, 4.0f, 16.0f},
                                                         {18.0f, 0.0f, 16.0f, 4.0f},
                                                         {-18.0f, 0.0f, 16.0f, 4.0f},
                                                         {0.0f, 0.0f, 4.0f, 4.0f}}};
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        SceneObject& bar = cross.CreateChild(engine::Format("Bar {}", i));
        Place(bar, {0.5f, 0.5f}, {kBars[i][0], kBars[i][1]}, {kBars[i][2], kBars[i][3]});
        bar.AddComponent<engine::Image>([](engine::Image& image) {
            image.SetColor({1.0f, 1.0f, 1.0f, 0.85f});
            image.SetRaycastTarget(false);
        });
    }
}

// The floor, the edge around it and the arena's own cover.
void BuildArena(engine::Scene& scene, const ArenaPlan& arena) {
    AddGround(scene, arena.ground);
    AddBorder(scene);
    for (const ArenaBox& box : arena.cover) {
        // Each box stands on the ground under its middle, reaching down below its lowest
        // corner.
        const float under = ArenaGround::HeightAt(arena.ground, box.centre.x, box.centre.z);
        const float sink = under - LowestUnder(arena.ground, box.centre, box.size.x * 0.5f, box.size.z * 0.5f) + kSunkInto;
        AddCover(scene, box, box.centre + Vector3{0.0f, under - sink * 0.5f, 0.0f},
                 box.size + Vector3{0.0f, sink, 0.0f});
    }
}

paths::PathManager& AddLoop(SceneObject& group, std::string name, Vector2 centre, float half,
                            const GroundShape& ground) {
    SceneObject& path = group.CreateChild(std::move(name));
    const std::array<Vector2, 4> corners{
        {{-half, -half}, {half, -half}, {half, half}, {-half, half}}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        path.CreateChild(engine::Format("Waypoint {}", i))
            .GetTransform()
            .SetPosition(ArenaGround::On(ground, centre.x + corners[i].x, centre.y + corners[i].y));
    }
    return path.AddComponent<paths::PathManager>();
}

paths::PathManager& AddCircle(SceneObject& group, std::string name, Vector2 centre, float radius,
                              const GroundShape& ground) {
    SceneObject& path = group.CreateChild(std::move(name));
    constexpr int kPoints = 8;
    for (int i = 0; i < kPoints; ++i) {
        const float angle = engine::kTwoPi * static_cast<float>(i) / kPoints;
        const Vector3 below = ArenaGround::On(ground, centre.x + radius * std::cos(angle),
                                              centre.y + radius * std::sin(angle));
        path.CreateChild(engine::Format("Waypoint {}", i))
            .GetTransform()
            .SetPosition(below + Vector3{0.0f, kFlightHeight, 0.0f});
    }
    return path.AddComponent<paths::PathManager>();
}

// One level's switched-off groups.
struct LevelGroups {
    engine::Ref<SceneObject> waypoints;
    engine::Ref<SceneObject> enemies;
    engine::Ref<SceneObject> spawn;
    engine::Ref<SceneObject> steering;  // the fixed-start scene only
};

// Places one level's creatures on its loops, one after another: each takes the next loop,
// creatures sharing a loop start on different corners, and those after the first wave wait,
// switched off, in the reserve.
struct CreaturePlacer {
    SceneObject& enemies;
    const LevelLayout& layout;
    const std::array<Vector2, kLoopCentres.size()>& centres;
    const std::vector<engine::Ref<paths::PathManager>>& loops;
    const GroundShape& ground;
    bool steered = false;
    int firstWave = 0;
    int made = 0;
    std::vector<engine::Ref<SceneObject>> reserve{};

    void Place(CreatureSetup setup) {
        const std::size_t slot = static_cast<std::size_t>(made + layout.firstSlot) % loops.size();
        const Vector2 centre = centres[slot];
        const bool firstRound = (made / static_cast<int>(loops.size())) % 2 == 0;
        const float corner = firstRound != layout.clockwise ? -1.0f : 1.0f;
        if (setup.mover == CreatureMover::NavMesh) {
            setup.path = loops[slot];
            setup.position = ArenaGround::On(ground, centre.x + corner * kLoopHalf, centre.y - kLoopHalf);
        }
        // Only a creature on the navigation mesh can be turned onto another path.
        if (steered && setup.mover == CreatureMover::NavMesh) {
            setup.switchPaths = true;
            setup.collisionTags = {std::string(kBoundaryTag)};
        }
        setup.name = engine::Format("{} {}", setup.name, made + 1);
        CreatureParts parts = CreaturePrefab::Make(enemies, setup);
        parts.animator->SetGraph(CreaturePrefab::Animations());
        if (made >= firstWave) {
            parts.root->SetActive(false);
            reserve.emplace_back(*parts.root);
        }
        ++made;
    }
};

// The attackers come with the first wave: they are the ones that come for the player. Then
// the walkers, then the flyers on their circle.
void PlaceCreatures(CreaturePlacer& placer, const LevelPlan& plan, Vector2 flightCentre,
                    const engine::Ref<paths::PathManager>& flight) {
    for (int i = 0; i < plan.attackers; ++i) {
        // The attackers go hunting by themselves, one after another.
        const float huntAfter = kFirstHuntSeconds + kHuntSpacingSeconds * static_cast<float>(i);
        placer.Place({.name = "Rex",
                      .walkSpeed = kAttackerSpeed,
                      .health = kAttackerHealth,
                      .damage = kAttackerDamage,
                      .willAttack = true,
                      .healthBar = true,
                      .configure = [huntAfter](EnemyResponse& r) { r.HuntAfterSeconds = huntAfter; }});
    }
    for (int i = 0; i < plan.walkers; ++i) {
        // Every other walker is the wary kind: it shows its bar and runs when hit, and takes
        // a second bullet to bring down.
        const bool provoked = i % 2 == 1;
        placer.Place({.name = "Raptor",
                      .health = provoked ? kProvokedWalkerHealth : kWalkerHealth,
                      .isProvoked = provoked,
                      .healthBar = provoked});
    }
    for (int i = 0; i < plan.flyers; ++i) {
        const float angle = engine::kTwoPi * static_cast<float>(i) / kFlyersAround;
        placer.Place({.name = "Pterodactyl",
                      .position = ArenaGround::On(placer.ground, flightCentre.x + kFlightRadius * std::cos(angle),
                                                  flightCentre.y + kFlightRadius * std::sin(angle)) +
                                  Vector3{0.0f, kFlightHeight, 0.0f},
                      .mover = CreatureMover::Spline,
                      .path = flight,
                      .walkSpeed = kFlyerSpeed,
                      .isFlying = true});
    }
}

// The reserve comes in one by one until half the clock has run, so a mission is a fight to
// its middle, not a shooting gallery at its start.
void AddWaves(SceneObject& enemies, const std::vector<engine::Ref<SceneObject>>& reserve,
              const LevelPlan& plan) {
    if (reserve.empty()) {
        return;
    }
    const float interval = kWavesEndShare * static_cast<float>(plan.countdownSeconds) /
                           static_cast<float>(reserve.size());
    enemies.AddComponent<CreatureWaves>([&reserve, interval](CreatureWaves& waves) {
        waves.Reserve = reserve;
        // The clock starts counting 5 seconds after the level.
        waves.FirstWaveSeconds = kClockDelaySeconds + interval;
        waves.WaveIntervalSeconds = interval;
    });
}

// A low trigger across the middle of each loop's far side, which turns creatures onto
// another path.
SceneObject& AddSteering(engine::Scene& scene, int level,
                         const std::array<Vector2, kLoopCentres.size()>& centres, const GroundShape& ground) {
    SceneObject& steering = scene.CreateObject(engine::Format("Level {} Steering", level));
    for (std::size_t i = 0; i < centres.size(); ++i) {
        SceneObject& wall = steering.CreateChild(engine::Format("Boundary {}", i));
        wall.SetTag(kBoundaryTag);
        wall.GetTransform().SetPosition(ArenaGround::On(ground, centres[i].x, centres[i].y + kLoopHalf) +
                                        Vector3{0.0f, 0.5f, 0.0f});
        wall.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
            b.SetSize({1.0f, 1.0f, 1.0f});
            b.SetTrigger(true);
        });
    }
    return steering;
}

LevelGroups BuildLevel(engine::Scene& scene, int level, bool steered, const ArenaPlan& arena) {
    const LevelPlan& plan = LevelTable::Of(level);
    const LevelLayout layout = ArenaTable::ForLevel(level);
    std::array<Vector2, kLoopCentres.size()> centres = kLoopCentres;
    for (Vector2& centre : centres) {
        centre.x += layout.loopShiftX;
    }
    LevelGroups groups;
    SceneObject& waypoints = scene.CreateObject(engine::Format("Level {} Waypoints", level));
    SceneObject& enemies = scene.CreateObject(engine::Format("Level {} Enemies", level));
    groups.waypoints = waypoints;
    groups.enemies = enemies;

    std::vector<engine::Ref<paths::PathManager>> loops;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        loops.emplace_back(
            AddLoop(waypoints, engine::Format("Path {}", i), centres[i], kLoopHalf, arena.ground));
    }
    const Vector2 flightCentre{layout.flightCentreX, kFlightCentreZ};
    engine::Ref<paths::PathManager> flight =
        AddCircle(waypoints, "Flight", flightCentre, kFlightRadius, arena.ground);

    // The first wave walks from the start; the rest come in waves.
    const int total = plan.Creatures();
    CreaturePlacer placer{enemies, layout, centres, loops, arena.ground, steered,
                          std::min(total, std::max(kSmallestFirstWave, (total * 2 + 4) / 5))};
    PlaceCreatures(placer, plan, flightCentre, flight);
    AddWaves(enemies, placer.reserve, plan);

    SceneObject& spawn = scene.CreateObject(engine::Format("Level {} Player Spawn", level));
    spawn.GetTransform().SetPosition(ArenaGround::On(arena.ground, arena.playerStart.x, arena.playerStart.z));
    groups.spawn = spawn;
    if (steered) {
        groups.steering = AddSteering(scene, level, centres, arena.ground);
    }
    waypoints.SetActive(false);
    enemies.SetActive(false);
    spawn.SetActive(false);
    if (groups.steering) {
        groups.steering->SetActive(false);
    }
    return groups;
}

// The automatic-fire switch of the pause screen.
void AddAutoFireToggle(SceneObject& parent, Vector2 position) {
    engine::Toggle& toggle = WidgetKit::AddToggle(parent, "AutoFireToggle", position, "AUTO FIRE");
    auto& script = toggle.GetSceneObject().AddComponent<AutoFireSetScript>();
    toggle.onValueChanged.AddSceneListener([ref = engine::Ref<AutoFireSetScript>(script)](bool) {
        if (AutoFireSetScript* s = ref.Get()) {
            s->SetAutoFire();
        }
    });
}

// The interface's plates: the kill counter's at the top left, the clock's in the middle, both
// dark so they read over a bright sky.
constexpr engine::Color kPlate{0.05f, 0.1f, 0.09f, 0.6f};
constexpr float kPlateY = -85.0f;
constexpr Vector2 kKillPlate{320.0f, 100.0f};
constexpr Vector2 kClockPlate{300.0f, 100.0f};
constexpr engine::Color kFireButtonColour{0.85f, 0.25f, 0.18f, 0.8f};
constexpr float kRound = 1000.0f;  // a corner radius beyond any button's half size
// The overlays' buttons, down the middle.
constexpr Vector2 kOfferButton{520.0f, 130.0f};
constexpr float kLowerButtonY = -160.0f;
// The fixed-start scene's start positions, 10 m apart across the near half.
constexpr float kFirstStartX = -20.0f;
constexpr float kStartSpacing = 10.0f;
// Each team comes in as four, 6 m apart in a line across the arena.
constexpr int kSpawnsPerTeam = 4;
constexpr float kSpawnSpacing = 6.0f;
constexpr float kSpawnLineHalf = 9.0f;

// The level's panels dim the HUD but leave it in place: their titles stand below its top row
// (the kill counter, the clock, the pause button), never over the clock.
constexpr float kHudRowBottom = WidgetKit::kTopMargin + WidgetKit::kMinTouch;
constexpr float kPanelTitleHigh = 110.0f;
constexpr float kPanelTitleY = -(kHudRowBottom + 10.0f + kPanelTitleHigh / 2.0f);

void TitleBelowHud(SceneObject& panel) {
    if (SceneObject* title = panel.FindChild("Title")) {
        title->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, kPanelTitleY});
    }
}


// A dark plate behind a piece of the interface; it never takes a touch.
SceneObject& AddPlate(SceneObject& canvas, std::string name, Vector2 anchor, Vector2 position,
                      Vector2 size) {
    SceneObject& plate = canvas.CreateChild(std::move(name));
    WidgetKit::Place(plate, anchor, position, size);
    plate.AddComponent<engine::Image>([&](engine::Image& i) {
        i.SetColor(kPlate);
        i.SetCornerRadius(WidgetKit::kPanelCorner);
        i.SetRaycastTarget(false);
    });
    return plate;
}

// A round red button with its word on it; the word lets touches through to the button. The
// player's stored layout comes before the touch button takes its default position.
void AddFireButton(SceneObject& canvas) {
    SceneObject& fire = canvas.CreateChild(std::string(shooter::contract::tags::FireButton));
    fire.SetTag(shooter::contract::tags::FireButton);
    WidgetKit::PlaceFireButton(fire);
    fire.AddComponent<engine::Image>([](engine::Image& image) {
        image.SetColor(kFireButtonColour);
        image.SetCornerRadius(kRound);
    });
    engine::Text& caption = AddLabel(fire, "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, "FIRE",
                                     {.size = WidgetKit::kFireButtonSize,
                                      .fontSize = WidgetKit::kButtonFont});
    caption.SetRaycastTarget(false);
    caption.SetFont(std::string(WidgetKit::kBoldFont));
    fire.AddComponent<FireButtonValues>();
    fire.AddComponent<shooter::PersistentTouchButton>();
}

// The kill counter with the creature icon, the clock, the crosshair, the combat HUD and the
// fire button. The counter and the clock stay the canvas's own children: scenarios read them
// by path.
struct Hud {
    engine::Text* killCount = nullptr;
    engine::Text* clock = nullptr;
    LevelHud* combat = nullptr;
};

Hud AddHud(SceneObject& canvas) {
    const float killX = WidgetKit::kSafeMargin + kKillPlate.x / 2.0f;
    SceneObject& killPlate = AddPlate(canvas, "KillPlate", {0.0f, 1.0f}, {killX, kPlateY}, kKillPlate);
    WidgetKit::AddIcon(killPlate, "CreatureIcon", InterfacePictures::kCreature, {0.0f, 0.5f},
                       {60.0f, 0.0f}, {84.0f, 84.0f}, WidgetKit::kCoins);
    Hud hud;
    hud.killCount = &AddLabel(canvas, "KillCount", {0.0f, 1.0f},
                              {WidgetKit::kSafeMargin + 210.0f, kPlateY}, "0",
                              {.size = {200.0f, 90.0f}, .fontSize = WidgetKit::kButtonFont});
    hud.killCount->SetFont(std::string(WidgetKit::kBoldFont));
    AddPlate(canvas, "ClockPlate", {0.5f, 1.0f}, {0.0f, kPlateY}, kClockPlate);
    hud.clock = &AddLabel(canvas, "ClockTimer", {0.5f, 1.0f}, {0.0f, kPlateY}, LevelScene::kClockSceneText,
                          {.size = {280.0f, 90.0f}, .fontSize = WidgetKit::kButtonFont});
    hud.clock->SetFont(std::string(WidgetKit::kBoldFont));
    AddCrosshair(canvas);
    hud.combat = &LevelHudBuilder::Build(canvas, *hud.clock);
    AddFireButton(canvas);
    return hud;
}

// The overlays a mission opens: the pause screen, the revive offer, the game over panel and
// the rewarded-ad dialog, all hidden.
struct Overlays {
    SceneObject* pause = nullptr;
    SceneObject* revive = nullptr;
    SceneObject* gameOver = nullptr;
    RewardAdWait* dialog = nullptr;
    engine::Button* closeAd = nullptr;
    // The revive offer holds the game still while it is open.
    SetTimeScale* revivePause = nullptr;
};

Overlays AddOverlays(SceneObject& canvas) {
    Overlays o;
    o.pause = &AddPanel(canvas, "PauseScreen", "PAUSED");
    o.revive = &AddPanel(canvas, "RevivePanel", "REVIVE?");
    o.gameOver = &AddPanel(canvas, "GameOverPanel", "GAME OVER");
    SceneObject& adWait = AddPanel(canvas, "AdWait", "LOADING AD");
    SceneObject& failed = adWait.CreateChild("LoadFailedText");
    Place(failed, {0.5f, 0.5f}, {0.0f, 60.0f}, {900.0f, 80.0f});
    failed.AddComponent<engine::Text>(
        [](engine::Text& t) { t.SetText("No ad is available right now. Try again later."); });
    engine::Button& cross = AddButton(adWait, "CrossButton", {0.0f, kLowerButtonY}, "CLOSE");
    o.dialog = &adWait.AddComponent<RewardAdWait>([&](RewardAdWait& d) {
        d.loadFailedText = failed;
        d.crossButton = cross.GetSceneObject();
    });
    cross.onClick.AddSceneListener(*o.dialog, &RewardAdWait::CancelDialog);
    o.closeAd = &cross;
    o.revivePause = &o.revive->AddComponent<SetTimeScale>();
    for (SceneObject* hidden : {o.pause, o.revive, o.gameOver, &adWait}) {
        TitleBelowHud(*hidden);
        hidden->SetActive(false);
    }
    return o;
}

// The world stands still behind the pause screen, whether the pause button or the phone's
// back key opened it.
void AddPause(engine::Scene& scene, SceneObject& canvas, SceneObject& pauseScreen) {
    SceneObject& pause = scene.CreateObject("PauseMenu");
    pause.AddComponent<shooter::PauseMenu>([&pauseScreen](shooter::PauseMenu& m) {
        m.pauseScreen = pauseScreen;
        m.freezesTime = true;
    });
    auto& pauseControls = pauseScreen.AddComponent<SetTimeScale>();
    // Top-right, inside the safe margin.
    const Vector2 corner{-WidgetKit::kSafeMargin - WidgetKit::kIconButton.x / 2.0f,
                         -WidgetKit::kTopMargin - WidgetKit::kIconButton.y / 2.0f};
    AddButton(canvas, "PauseButton", corner, "II",
              {.style = WidgetKit::Style::Secondary,
               .size = WidgetKit::kIconButton,
               .anchor = {1.0f, 1.0f}})
        .onClick.AddSceneListener(pauseControls, &SetTimeScale::SetTimeScaleFun, 0.0f);
    AddButton(pauseScreen, "Resume", {0.0f, 160.0f}, "RESUME")
        .onClick.AddSceneListener(pauseControls, &SetTimeScale::ResumeButton);
    AddAutoFireToggle(pauseScreen, {0.0f, -302.0f});
}

// The overlays' ways on go through the mission controller. A rewarded ad in the ad's violet,
// the way out in the quiet slate, as every offer shows them.
void BindOverlays(CustomUiManager& mission, const Overlays& o) {
    AddButton(*o.revive, "Revive", {0.0f, 0.0f}, "WATCH AD TO REVIVE",
              {.style = WidgetKit::Style::RewardedAd, .size = kOfferButton})
        .onClick.AddSceneListener(mission, &CustomUiManager::RevivePlayer);
    AddButton(*o.revive, "NoThanks", {0.0f, kLowerButtonY}, "NO THANKS",
              {.style = WidgetKit::Style::Secondary, .size = kOfferButton})
        .onClick.AddSceneListener(mission, &CustomUiManager::DontRevivePlayer);
    // Back on the revive offer without an ad, the game stands still again.
    o.closeAd->onClick.AddSceneListener(mission, &CustomUiManager::HoldRevivePause);
    AddButton(*o.pause, "Restart", {0.0f, 6.0f}, "RESTART", {.style = WidgetKit::Style::Secondary})
        .onClick.AddSceneListener(mission, &CustomUiManager::Restart);
    AddButton(*o.pause, "MainMenu", {0.0f, -148.0f}, "MAIN MENU",
              {.style = WidgetKit::Style::Secondary})
        .onClick.AddSceneListener(mission, &CustomUiManager::MainMenu);
    AddButton(*o.gameOver, "Restart", {0.0f, 0.0f}, "RESTART")
        .onClick.AddSceneListener(mission, &CustomUiManager::Restart);
    AddButton(*o.gameOver, "MainMenu", {0.0f, kLowerButtonY}, "MAIN MENU")
        .onClick.AddSceneListener(mission, &CustomUiManager::MainMenu);
}

// The mission controller with the level's objects, on the object tagged "CustomUI".
SceneObject& AddMission(engine::Scene& scene, int firstLevel, bool fixedStarts,
                        const std::vector<LevelGroups>& levels, const Hud& hud,
                        const Overlays& overlays) {
    SceneObject& ui = scene.CreateObject(std::string(shooter::contract::tags::CustomUI));
    ui.SetTag(shooter::contract::tags::CustomUI);
    ui.AddComponent<WaypointOflevel>([&](WaypointOflevel& w) {
        w.LevelStartingIndex = firstLevel;
        for (const LevelGroups& level : levels) {
            w.LevelsWaypoint.push_back(ArrayClass{{level.waypoints}});
            w.LevelEnemies.push_back(level.enemies);
            w.PlayerSpawnPoints.push_back(fixedStarts ? levels.front().spawn : level.spawn);
        }
    });
    ui.AddComponent<game::BothManager>();
    CustomUiManager& mission = ui.AddComponent<CustomUiManager>([&](CustomUiManager& m) {
        for (int i = 0; i < GameSizes::kLevelsPerMap; ++i) {
            const LevelPlan& plan = LevelTable::Of(firstLevel + i);
            m.TartgetsCount.push_back(plan.killTarget);
            m.LevelTimeSeconds.push_back(plan.countdownSeconds);
        }
        m.KillCount = *hud.killCount;
        m.ClockTimer = *hud.clock;
        m.RevivePanel = *overlays.revive;
        m.GameOverPanel = *overlays.gameOver;
        m.AdsPrefab = *overlays.dialog;
        m.RevivePause = *overlays.revivePause;
    });
    hud.combat->Mission = mission;
    BindOverlays(mission, overlays);
    return ui;
}

// One spawn point for the whole scene, moved to the level's start before anything starts;
// the start positions face the same way but stand apart.
void AddFixedStarts(engine::Scene& scene, SceneObject& ui, const std::vector<LevelGroups>& levels,
                    const ArenaPlan& arena) {
    SceneObject& starts = scene.CreateObject("Start Positions");
    ui.AddComponent<PlayerPositionManager>([&](PlayerPositionManager& p) {
        p.PlayerSpawnObject = levels.front().spawn;
        for (int i = 0; i < GameSizes::kLevelsPerMap; ++i) {
            SceneObject& start = starts.CreateChild(engine::Format("Start {}", i));
            start.GetTransform().SetPosition(ArenaGround::On(
                arena.ground, kFirstStartX + kStartSpacing * static_cast<float>(i), arena.playerStart.z));
            const LevelGroups& level = levels[static_cast<std::size_t>(i)];
            p.LevelPositions.emplace_back(start);
            p.AIs.push_back(level.enemies);
            p.WapyPointsAi.push_back(level.waypoints);
            p.AIMovementColliders.push_back(level.steering);
        }
    });
}

// The framework's match: the player at the level's spawn point, allies beside it and the
// other team across the arena.
void AddMatch(engine::Scene& scene, const std::vector<LevelGroups>& levels, const ArenaPlan& arena) {
    SceneObject& matchObject = scene.CreateObject("MatchManager");
    std::vector<engine::Ref<SceneObject>> playerSpawns;
    for (const LevelGroups& level : levels) {
        playerSpawns.push_back(level.spawn);
    }
    std::vector<engine::Ref<SceneObject>> allies;
    std::vector<engine::Ref<SceneObject>> rivals;
    for (int i = 0; i < kSpawnsPerTeam; ++i) {
        const float along = -kSpawnLineHalf + kSpawnSpacing * static_cast<float>(i);
        SceneObject& ally = matchObject.CreateChild(engine::Format("Team 1 Spawn {}", i));
        ally.GetTransform().SetPosition(ArenaGround::On(arena.ground, arena.playerStart.x + along, arena.allySpawnZ));
        allies.emplace_back(ally);
        SceneObject& rival = matchObject.CreateChild(engine::Format("Team 2 Spawn {}", i));
        rival.GetTransform().SetPosition(ArenaGround::On(arena.ground, arena.rivalSpawnX + along, arena.rivalSpawnZ));
        rivals.emplace_back(rival);
    }
    matchObject.AddComponent<shooter::MatchManager>([&](shooter::MatchManager& m) {
        m.playerSpawnPoints = playerSpawns;
        m.firstTeamSpawnPoints = allies;
        m.secondTeamSpawnPoints = rivals;
        m.botFactory = AddSoldier;
        // A revive brings the player back at once: no corpse while the clock runs.
        m.respawnDelay = 0.0f;
    });
}

}  // namespace

// The navigation mesh follows the ground's shape in 2 cm height cells, and its height detail
// lies on the ground's own triangles, so what walks on it stands close to where the bullets
// and the player's feet meet the ground. The detail keeps within 10 cm of the ground between
// its points: every agent's every step looks its height up among its polygon's detail
// triangles, one by one, and a 5 cm detail had about twice the triangles (half again the
// level's frame) for no height a player sees.
// In a big fight (far more walkers than any level sends out) the crowd steers them 20 times
// a second, showing them gliding between its steps: the steering was most of such a frame,
// and a creature turns from one step to the next no later than a player can tell. The
// levels as they ship, a few dozen walkers at most, are steered every frame.
engine::NavMeshSettings LevelScene::Navigation() {
    engine::NavMeshSettings settings;
    settings.cellHeight = 0.02f;
    settings.detailSampleDistance = 1.6f;
    settings.detailSampleMaxError = 0.1f;
    settings.detailOnGeometry = true;
    // The arena's ground and what stands on it: the edge's cliffs and trees beyond the
    // ground's overhang hold nothing to walk on.
    const float reach = ArenaGround::kArenaHalf + ArenaGround::kOverhang;
    settings.boundsMin = {-reach, -20.0f, -reach};
    settings.boundsMax = {reach, 20.0f, reach};
    settings.crowdStepInterval = kCrowdStepInterval;
    settings.crowdBusyAgents = kCrowdBusyAgents;
    return settings;
}

void LevelScene::Build(engine::SceneBuildContext& build, int firstLevel) {
    engine::Scene& scene = build.GetScene();
    const bool fixedStarts = firstLevel == kFixedStartFirstLevel;
    const ArenaPlan& arena = ArenaTable::ForScene(firstLevel);
    BuildArena(scene, arena);
    AddView(scene, ArenaGround::On(arena.ground, arena.playerStart.x, arena.playerStart.z));
    AddProps(scene, firstLevel, arena.ground);
    std::vector<LevelGroups> levels;
    for (int i = 0; i < GameSizes::kLevelsPerMap; ++i) {
        levels.push_back(BuildLevel(scene, firstLevel + i, fixedStarts, arena));
    }
    engine::NavMeshBuilder::AddToBuild(build, Navigation());

    SceneObject& canvas = WidgetKit::AddCanvas(scene, "Canvas", 0, WidgetKit::kLevelCanvasMatch);
    const Hud hud = AddHud(canvas);
    LevelDressing::Build(scene, firstLevel, canvas);
    const Overlays overlays = AddOverlays(canvas);
    AddPause(scene, canvas, *overlays.pause);
    SceneObject& ui = AddMission(scene, firstLevel, fixedStarts, levels, hud, overlays);
    if (fixedStarts) {
        AddFixedStarts(scene, ui, levels, arena);
    }
    AddMatch(scene, levels, arena);
}

}  // namespace game
