#include "game/content/ArenaTable.h"

#include <algorithm>
#include <string_view>

namespace game {

namespace {

using engine::Vector3;

const std::array<ArenaPlan, GameSizes::kArenas>& Plans() {
    static const std::array<ArenaPlan, GameSizes::kArenas> plans = {{
        // Open ground: low cover in the near half, felled logs and outcrops; long sight lines
        // everywhere else.
        {"Open Ground",
         {{"Cover 1", {-18.0f, 0.75f, -12.0f}, {5.0f, 1.5f, 1.0f}, CoverKind::Logs},
          {"Cover 2", {18.0f, 0.75f, -12.0f}, {5.0f, 1.5f, 1.0f}, CoverKind::Logs},
          {"Rock", {0.0f, 1.5f, -2.0f}, {3.0f, 3.0f, 3.0f}, CoverKind::Outcrop},
          {"Fallen Log", {8.0f, 0.45f, -24.0f}, {5.0f, 0.9f, 1.0f}, CoverKind::Logs},
          {"West Outcrop", {-30.0f, 1.1f, -24.0f}, {4.0f, 2.2f, 3.0f}, CoverKind::Outcrop},
          {"Lane Rock", {12.5f, 1.0f, 22.0f}, {2.5f, 2.0f, 2.5f}, CoverKind::Outcrop}},
         {0.0f, 0.0f, -35.0f},
         -40.0f,
         44.0f,
         0.0f,
         {GroundKind::Riverbed, 0.9f}},
        // The ridge: a raised bank between the two rows of loops, waist high, that the far
        // row's legs disappear behind; two stone banks shield the start.
        {"Ridge",
         {{"Ridge", {0.0f, 0.5f, 22.0f}, {40.0f, 1.0f, 4.0f}, CoverKind::Bank},
          {"Left Bank", {-12.5f, 1.0f, -5.0f}, {6.0f, 2.0f, 2.0f}, CoverKind::Ruin},
          {"Right Bank", {12.5f, 1.0f, -5.0f}, {6.0f, 2.0f, 2.0f}, CoverKind::Ruin},
          {"Boulder", {-35.0f, 2.0f, -20.0f}, {4.0f, 4.0f, 4.0f}, CoverKind::Outcrop},
          {"Log Pile", {6.0f, 0.5f, -20.0f}, {4.0f, 1.0f, 1.2f}, CoverKind::Logs},
          {"Crates", {-34.0f, 0.6f, -6.0f}, {2.4f, 1.2f, 1.2f}, CoverKind::Crates},
          {"Lane Logs", {-12.5f, 0.5f, 12.0f}, {1.2f, 1.0f, 4.0f}, CoverKind::Logs}},
         {-20.0f, 0.0f, -38.0f},
         -44.0f,
         44.0f,
         10.0f,
         {GroundKind::Hills, 0.9f}},
        // The canyon: two high walls along the lanes split the arena into three corridors;
        // what is in a side corridor is seen only from its mouth. The middle one's floor sinks
        // beyond the gate; the other team comes in down the west corridor.
        {"Canyon",
         {{"West Cliff", {-12.5f, 2.0f, 14.0f}, {3.0f, 4.0f, 36.0f}, CoverKind::Cliff},
          {"East Cliff", {12.5f, 2.0f, 14.0f}, {3.0f, 4.0f, 36.0f}, CoverKind::Cliff},
          {"Gate Rock", {0.0f, 1.25f, -8.0f}, {4.0f, 2.5f, 2.0f}, CoverKind::Outcrop},
          {"West Outcrop", {-30.0f, 1.0f, -18.0f}, {3.0f, 2.0f, 3.0f}, CoverKind::Outcrop},
          {"East Outcrop", {30.0f, 1.25f, -22.0f}, {3.0f, 2.5f, 2.5f}, CoverKind::Outcrop},
          {"Fallen Rock", {5.0f, 0.75f, -22.0f}, {2.5f, 1.5f, 2.0f}, CoverKind::Outcrop}},
         {0.0f, 0.0f, -40.0f},
         -40.0f,
         44.0f,
         -25.0f,
         {GroundKind::Canyon, 1.2f}},
        // The ruins: pillars and broken walls scattered over the middle, raised platforms
        // of rubble in the lanes.
        {"Ruins",
         {{"Pillar 1", {-12.0f, 2.0f, 2.0f}, {2.0f, 4.0f, 2.0f}, CoverKind::Ruin},
          {"Pillar 2", {12.0f, 2.0f, 2.0f}, {2.0f, 4.0f, 2.0f}, CoverKind::Ruin},
          {"Pillar 3", {-12.0f, 2.0f, 22.0f}, {2.0f, 4.0f, 2.0f}, CoverKind::Ruin},
          {"Pillar 4", {12.0f, 2.0f, 22.0f}, {2.0f, 4.0f, 2.0f}, CoverKind::Ruin},
          {"Broken Wall", {-28.0f, 1.0f, 22.0f}, {10.0f, 2.0f, 1.0f}, CoverKind::Ruin},
          {"Rubble", {28.0f, 0.5f, 22.0f}, {10.0f, 1.0f, 3.0f}, CoverKind::Ruin},
          {"Arch Left", {-18.0f, 1.5f, -14.0f}, {4.0f, 3.0f, 1.0f}, CoverKind::Ruin},
          {"Arch Right", {18.0f, 1.5f, -14.0f}, {4.0f, 3.0f, 1.0f}, CoverKind::Ruin},
          {"Fallen Column", {-4.0f, 0.4f, -24.0f}, {4.0f, 0.8f, 0.9f}, CoverKind::Ruin},
          {"East Ruin", {30.0f, 0.9f, -6.0f}, {6.0f, 1.8f, 0.8f}, CoverKind::Ruin}},
         {8.0f, 0.0f, -36.0f},
         -44.0f,
         44.0f,
         -10.0f,
         {GroundKind::Terraces, 1.4f}},
        // The bunkers: a wall across the middle of the near half, low in the middle and with
        // gaps either side, and a bunker either side of the start. The other team comes in
        // on the east flank, the player's team behind the start.
        {"Bunkers",
         {{"Wall West", {-34.0f, 1.0f, 0.0f}, {16.0f, 2.0f, 1.5f}, CoverKind::Concrete},
          {"Wall Middle", {0.0f, 0.5f, 0.0f}, {24.0f, 1.0f, 1.5f}, CoverKind::Sandbags},
          {"Wall East", {34.0f, 1.0f, 0.0f}, {16.0f, 2.0f, 1.5f}, CoverKind::Concrete},
          {"Bunker West", {-20.0f, 1.25f, -30.0f}, {6.0f, 2.5f, 6.0f}, CoverKind::Concrete},
          {"Bunker East", {20.0f, 1.25f, -30.0f}, {6.0f, 2.5f, 6.0f}, CoverKind::Concrete},
          {"Sandbags West", {-8.0f, 0.55f, -20.0f}, {4.0f, 1.1f, 1.0f}, CoverKind::Sandbags},
          {"Crates East", {24.0f, 0.6f, -8.0f}, {2.4f, 1.2f, 1.2f}, CoverKind::Crates},
          {"Sandbags East", {36.0f, 0.55f, -16.0f}, {4.0f, 1.1f, 1.0f}, CoverKind::Sandbags}},
         {0.0f, 0.0f, -40.0f},
         -46.0f,
         44.0f,
         32.0f,
         {GroundKind::Mounds, 0.6f}},
    }};
    return plans;
}

// The places props may stand: five along each side wall, the far corners, the near corners,
// and a second place beside the first one on each side for a small pile.
constexpr std::array<std::array<float, 3>, 16> kPropPlaces{{
    {-45.0f, -30.0f, 90.0f}, {-45.0f, -15.0f, 90.0f}, {-45.0f, 0.0f, 90.0f}, {-45.0f, 15.0f, 90.0f},
    {-45.0f, 30.0f, 90.0f},  {45.0f, -30.0f, 90.0f},  {45.0f, -15.0f, 90.0f}, {45.0f, 0.0f, 90.0f},
    {45.0f, 15.0f, 90.0f},   {45.0f, 30.0f, 90.0f},   {-38.0f, 45.0f, 0.0f},  {38.0f, 45.0f, 0.0f},
    {-44.0f, -44.0f, 30.0f}, {44.0f, -44.0f, -30.0f}, {-43.0f, -27.5f, 20.0f}, {43.0f, -27.5f, -20.0f},
}};

// What stands on each place, per arena: T tree, R rock, C crate, F fence, B barrel.
constexpr std::array<std::string_view, GameSizes::kArenas> kPropMixes{
    "TTRTTTRTTTTTCCBB",  // the jungle: trees along its river
    "RFRFRFRFRFRTCBBC",  // the plain: rocks and fences
    "TRTBTTBTRTRRCCBB",  // the canyon: scrub, boulders and a camp's barrels
    "RRCRRRCRRRTRCBBB",  // the ruins: fallen stones and stores
    "TTFTTTFTTTRRCCBB",  // the bunkers: firs, fences and supplies
};

PropKind KindOf(char letter) {
    switch (letter) {
        case 'T':
            return PropKind::Tree;
        case 'C':
            return PropKind::Crate;
        case 'F':
            return PropKind::Fence;
        case 'B':
            return PropKind::Barrel;
        default:
            return PropKind::Rock;
    }
}

const std::array<std::vector<ArenaProp>, GameSizes::kArenas>& Props() {
    static const std::array<std::vector<ArenaProp>, GameSizes::kArenas> props = [] {
        std::array<std::vector<ArenaProp>, GameSizes::kArenas> made;
        for (std::size_t arena = 0; arena < made.size(); ++arena) {
            const std::string_view mix = kPropMixes[arena];
            for (std::size_t i = 0; i < kPropPlaces.size() && i < mix.size(); ++i) {
                const auto& place = kPropPlaces[i];
                // Rocks and trees each turned their own way, so a row does not repeat.
                const float turn = static_cast<float>((i * 53 + arena * 31) % 360);
                const PropKind kind = KindOf(mix[i]);
                const bool turned = kind == PropKind::Rock || kind == PropKind::Tree;
                made[arena].push_back({kind, {place[0], 0.0f, place[1]}, turned ? turn : place[2]});
            }
        }
        return made;
    }();
    return props;
}

}  // namespace

const std::vector<ArenaProp>& ArenaTable::PropsForScene(int firstLevel) {
    return Props()[static_cast<std::size_t>(GameSizes::ArenaOf(firstLevel))];
}

const ArenaPlan& ArenaTable::ForScene(int firstLevel) {
    return Plans()[static_cast<std::size_t>(GameSizes::ArenaOf(firstLevel))];
}

LevelLayout ArenaTable::ForLevel(int level) {
    // The five levels of a map: the loops shift by up to 3 m either way, the creatures start
    // on another loop each level and alternate their starting corners.
    static constexpr std::array<float, GameSizes::kLevelsPerMap> kShifts{0.0f, 3.0f, -3.0f, 1.5f,
                                                                         -1.5f};
    const int inMap = GameSizes::PlaceInMap(level);
    LevelLayout layout;
    layout.loopShiftX = kShifts[static_cast<std::size_t>(inMap)];
    layout.firstSlot = (inMap * 2) % 6;
    layout.clockwise = inMap % 2 == 1;
    layout.flightCentreX = -layout.loopShiftX * 2.0f;
    return layout;
}

}  // namespace game
