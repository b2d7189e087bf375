#include "game/content/ArenaBorder.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/content/ArenaGround.h"
#include "game/content/Dice.h"
#include "game/content/GameSizes.h"

namespace game {
namespace {

using engine::Vector3;

// The blocks of one look: how long each is along the side, how deep and how high (each
// drawn between its two figures), and how far its face may step in.
struct Proportions {
    float shortest, longest;
    float shallowest, deepest;
    float lowest, highest;
    float inset;
};

constexpr std::array<Proportions, GameSizes::kArenas> kLooks{{
    {3.5f, 5.5f, 2.5f, 3.5f, 2.6f, 3.6f, 0.8f},    // jungle: boulders, trees over them
    {5.0f, 7.0f, 2.2f, 2.6f, 2.6f, 3.0f, 0.15f},   // plain: a fence line before a hedge
    {5.0f, 9.0f, 5.0f, 7.0f, 8.0f, 13.0f, 1.0f},   // canyon: cliffs
    {3.0f, 5.0f, 1.6f, 2.2f, 2.8f, 4.8f, 0.5f},    // ruins: broken walls
    {6.0f, 6.0f, 1.6f, 1.6f, 3.8f, 3.8f, 0.0f},    // bunkers: concrete panels in a line
}};

std::vector<BorderBlock> Build(int arena) {
    const Proportions& p = kLooks[static_cast<std::size_t>(arena)];
    const float half = ArenaGround::kArenaHalf;
    // Each side runs on past the corners by a whole depth, so the corners are closed.
    const float reach = half + p.deepest;
    std::vector<BorderBlock> blocks;
    for (const BorderSide side : {BorderSide::North, BorderSide::South, BorderSide::East, BorderSide::West}) {
        Dice dice{static_cast<std::uint32_t>(arena * 97 + static_cast<int>(side) * 13 + 1)};
        float along = -reach;
        while (along < reach) {
            const float length = std::min(dice.Between(p.shortest, p.longest), reach - along + p.shortest * 0.5f);
            const float depth = dice.Between(p.shallowest, p.deepest);
            const float height = dice.Between(p.lowest, p.highest);
            const float inset = dice.Between(0.0f, p.inset);
            const float middle = along + 0.5f * length;
            // Across the side: the inner face `inset` inside the square, the rest beyond it.
            const float across = half - inset + 0.5f * depth;
            const float span = length + ArenaBorder::kOverlap;
            BorderBlock block;
            block.side = side;
            switch (side) {
                case BorderSide::North:
                    block.centre = {middle, 0.0f, across};
                    block.size = {span, height, depth};
                    break;
                case BorderSide::South:
                    block.centre = {middle, 0.0f, -across};
                    block.size = {span, height, depth};
                    break;
                case BorderSide::East:
                    block.centre = {across, 0.0f, middle};
                    block.size = {depth, height, span};
                    break;
                case BorderSide::West:
                    block.centre = {-across, 0.0f, middle};
                    block.size = {depth, height, span};
                    break;
            }
            blocks.push_back(block);
            along += length;
        }
    }
    return blocks;
}

}  // namespace

BorderLook ArenaBorder::LookOf(int arena) {
    return static_cast<BorderLook>(((arena % GameSizes::kArenas) + GameSizes::kArenas) % GameSizes::kArenas);
}

const std::vector<BorderBlock>& ArenaBorder::Blocks(int arena) {
    static const std::array<std::vector<BorderBlock>, GameSizes::kArenas> all = [] {
        std::array<std::vector<BorderBlock>, GameSizes::kArenas> made;
        for (int a = 0; a < GameSizes::kArenas; ++a) {
            made[static_cast<std::size_t>(a)] = Build(a);
        }
        return made;
    }();
    return all[static_cast<std::size_t>(static_cast<int>(LookOf(arena)))];
}

}  // namespace game
