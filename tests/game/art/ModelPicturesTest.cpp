// The pictures rendered from the models: not blank, transparent around, one of a kind each.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/art/GunArt.h"
#include "game/art/ModelPictures.h"

namespace {

using game::CreatureArt;
using game::ModelPictures;
using engine::render::Texture;

struct Named {
    std::string name;
    std::shared_ptr<Texture> picture;
};

// Ten guns and three creatures, each with a name for the failure messages. Both tests go through
// this list, so a picture added here is checked for its shape and its uniqueness alike.
std::vector<Named> AllPictures() {
    std::vector<Named> all;
    for (int gun = 0; gun < 10; ++gun) {
        all.push_back({"gun " + std::to_string(gun), ModelPictures::Gun(gun)});
    }
    all.push_back({"walker", ModelPictures::Creature(CreatureArt::Kind::Walker)});
    all.push_back({"attacker", ModelPictures::Creature(CreatureArt::Kind::Attacker)});
    all.push_back({"flyer", ModelPictures::Creature(CreatureArt::Kind::Flyer)});
    return all;
}

// Pixels lie row by row, four bytes each, with alpha last. In a picture 4 wide, the pixel at x 2,
// y 1 has its alpha at (1 * 4 + 2) * 4 + 3 = 27.
std::uint8_t Alpha(const Texture& t, int x, int y) {
    return t.Pixels()[static_cast<std::size_t>((y * t.Width() + x) * 4 + 3)];
}

TEST(ModelPictures, EachIsSquareShownAndClearAtTheCorners) {
    for (const Named& p : AllPictures()) {
        ASSERT_TRUE(p.picture) << p.name;
        const Texture& t = *p.picture;
        ASSERT_EQ(t.Width(), ModelPictures::kSize) << p.name;
        ASSERT_EQ(t.Height(), ModelPictures::kSize) << p.name;
        const int last = ModelPictures::kSize - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}}) {
            EXPECT_EQ(Alpha(t, x, y), 0) << p.name << " at " << x << "," << y;
        }
        // Only alpha 255 counts, so half-transparent edge pixels do not help a picture over the
        // lower bound of a twentieth of its area.
        int opaque = 0;
        for (std::size_t i = 3; i < t.Pixels().size(); i += 4) {
            opaque += t.Pixels()[i] == 255 ? 1 : 0;
        }
        // A gun from the side is long and thin; still, it is a good part of the picture.
        EXPECT_GT(opaque, ModelPictures::kSize * ModelPictures::kSize / 20) << p.name;
        // At nine tenths or more the model would fill the frame and leave too little clear
        // background.
        EXPECT_LT(opaque, ModelPictures::kSize * ModelPictures::kSize * 9 / 10) << p.name;
    }
}

TEST(ModelPictures, NoTwoAreTheSame) {
    const auto all = AllPictures();
    std::vector<std::size_t> hashes;
    for (const Named& p : all) {
        const auto& px = p.picture->Pixels();
        // The raw pixel bytes are hashed once per picture, so the pairs below compare numbers and
        // not whole images. Identical pictures have equal hashes and fail.
        hashes.push_back(std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(px.data()), px.size())));
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_NE(hashes[i], hashes[j]) << all[i].name << " and " << all[j].name;
        }
    }
}

}  // namespace

// The pictures drawn ahead on a worker while other threads ask for them: each is drawn once
// (every asker gets the one texture) and whole. Runs under ThreadSanitizer in `make test`, on
// its own, so that the worker is the one drawing.
TEST(ModelPicturesThreads, PicturesDrawnAheadAreDrawnOnceWhoeverAsksFirst) {
    ModelPictures::DrawAhead();
    ModelPictures::DrawAhead();
    const std::size_t count = static_cast<std::size_t>(game::GunArt::kModelCount) + 3;
    auto ask = [](std::size_t i) {
        const auto guns = static_cast<std::size_t>(game::GunArt::kModelCount);
        return i < guns ? ModelPictures::Gun(static_cast<int>(i))
                        : ModelPictures::Creature(static_cast<CreatureArt::Kind>(i - guns));
    };
    // Three askers and the worker: within the web page's four threads.
    std::vector<std::vector<std::shared_ptr<engine::render::Texture>>> got(3);
    std::vector<std::thread> askers;
    for (std::size_t t = 0; t < got.size(); ++t) {
        askers.emplace_back([&, t] {
            got[t].resize(count);
            // Each asker from its own end of the list.
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t i = t % 2 == 0 ? k : count - 1 - k;
                got[t][i] = ask(i);
            }
        });
    }
    for (std::thread& asker : askers) {
        asker.join();
    }
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const auto picture = ask(i);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), ModelPictures::kSize);
        EXPECT_EQ(picture->Pixels().size(), static_cast<std::size_t>(ModelPictures::kSize * ModelPictures::kSize * 4));
        for (const auto& asked : got) {
            EXPECT_EQ(asked[i], picture);
        }
    }
}
