// A level built again gets the mesh of its first build, and only for the very same input; a
// later launch gets it from the data folder, and only from a whole file of its own.

#include "platform/engine/nav/NavMeshBakes.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log/Log.h"

#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshGeometry.h"
#include "platform/engine/nav/NavMeshPath.h"
#include "tests/platform/engine/nav/NavTestLevels.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBakes;
using engine::NavMeshBuilder;
using engine::NavMeshGeometry;
using engine::NavMeshPath;
using engine::NavMeshSettings;
using engine::Vector3;

// Round the wall, from one side to the other: a path that depends on the whole mesh.
NavMeshPath RoundTheWall(const NavMesh& mesh) {
    NavMeshPath path;
    mesh.CalculatePath({3.0f, 0.0f, -8.0f}, {-2.0f, 0.0f, 8.0f}, path);
    return path;
}

void ExpectSameMesh(const NavMesh& a, const NavMesh& b) {
    EXPECT_EQ(a.PolygonCount(), b.PolygonCount());
    EXPECT_EQ(a.BoundsMin(), b.BoundsMin());
    EXPECT_EQ(a.BoundsMax(), b.BoundsMax());
    // Count and bounds could agree for meshes that differ inside, so a path across each is
    // compared too.
    const NavMeshPath one = RoundTheWall(a);
    const NavMeshPath two = RoundTheWall(b);
    // Without this check, two meshes that both fail to give a path would pass as equal.
    EXPECT_EQ(one.status, NavMeshPath::Status::Complete);
    EXPECT_EQ(one.status, two.status);
    EXPECT_EQ(one.corners, two.corners);
}

// The bakes are static and shared by the whole program. Clearing them on both sides of a test
// keeps it from reusing earlier builds and from leaving its own behind.
class NavMeshBakesTest : public ::testing::Test {
protected:
    void SetUp() override { NavMeshBakes::Clear(); }
    void TearDown() override { NavMeshBakes::Clear(); }
};

TEST_F(NavMeshBakesTest, TheSameInputGetsTheMeshOfTheFirstBuild) {
    // Later counts are compared with this one, so the test does not depend on Clear() resetting
    // the counter.
    const std::size_t before = NavMeshBakes::Reused();
    std::shared_ptr<NavMesh> first = NavMeshBuilder::Build(navtest::WallLevel());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NavMeshBakes::Reused(), before) << "the first build builds";
    // WallLevel() is called afresh here, so the match must come from the content of the geometry
    // and not from the same object being passed.
    std::shared_ptr<NavMesh> again = NavMeshBuilder::Build(navtest::WallLevel());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(NavMeshBakes::Reused(), before + 1);
    ExpectSameMesh(*first, *again);

    // Each reuse has a mesh of its own: the first going takes nothing from the others.
    first.reset();
    std::shared_ptr<NavMesh> third = NavMeshBuilder::Build(navtest::WallLevel());
    ASSERT_NE(third, nullptr);
    // `again` must still answer queries after `first` is gone, and the bake must still be good for
    // another mesh.
    ExpectSameMesh(*again, *third);
}

TEST_F(NavMeshBakesTest, AnyChangeToTheInputBuildsAfresh) {
    struct Case {
        std::string name;
        NavMeshGeometry geometry;
        NavMeshSettings settings;
    };
    NavMeshGeometry wallMoved;
    wallMoved.AddQuad(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
    wallMoved.AddBox({0.001f, 1.5f, 0.0f}, {20.0f, 3.0f, 1.0f});
    NavMeshGeometry extraCrate = navtest::WallLevel();
    extraCrate.AddBox({12.0f, 0.5f, 12.0f}, {1.0f, 1.0f, 1.0f});
    NavMeshSettings widerAgents;
    widerAgents.agentRadius = 0.8f;
    NavMeshSettings boundsLimited;
    boundsLimited.boundsMin = {-15.0f, -1.0f, -15.0f};
    boundsLimited.boundsMax = {15.0f, 5.0f, 15.0f};
    NavMeshSettings laidOnGeometry;
    laidOnGeometry.detailOnGeometry = true;
    NavMeshSettings fromGeometry;
    fromGeometry.detailOnGeometry = true;
    fromGeometry.detailFromGeometry = true;
    NavMeshSettings tiled;
    tiled.regionTileSize = 8.0f;
    const Case cases[] = {
        {"the wall moved a millimetre", wallMoved, {}},
        {"the detail laid on the geometry", navtest::WallLevel(), laidOnGeometry},
        {"the detail made of the geometry", navtest::WallLevel(), fromGeometry},
        {"tiled", navtest::WallLevel(), tiled},
        {"one more crate", extraCrate, {}},
        {"wider agents", navtest::WallLevel(), widerAgents},
        {"build bounds", navtest::WallLevel(), boundsLimited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBakes::Clear();
        ASSERT_NE(NavMeshBuilder::Build(navtest::WallLevel()), nullptr);
        const std::size_t before = NavMeshBakes::Reused();
        std::shared_ptr<NavMesh> built = NavMeshBuilder::Build(c.geometry, c.settings);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(NavMeshBakes::Reused(), before) << "not the wall level's mesh";
        // Its own input, once more, is its own mesh.
        std::shared_ptr<NavMesh> again = NavMeshBuilder::Build(c.geometry, c.settings);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(NavMeshBakes::Reused(), before + 1);
        EXPECT_EQ(again->PolygonCount(), built->PolygonCount());
        EXPECT_EQ(again->BoundsMax(), built->BoundsMax());
    }
}

TEST_F(NavMeshBakesTest, AStagedBuildPassesItsStagesAtOnceWhenBaked) {
    // Bakes the level first, so that the staged builder below meets input that is already known.
    ASSERT_NE(NavMeshBuilder::Build(navtest::WallLevel()), nullptr);
    NavMeshBuilder builder;
    ASSERT_TRUE(builder.SetGeometry(navtest::WallLevel()));
    // Callers that run the stages one by one need no special path for baked input: each stage
    // still reports success in its turn.
    EXPECT_TRUE(builder.Rasterise());
    EXPECT_TRUE(builder.BuildRegions());
    EXPECT_TRUE(builder.BuildContours());
    EXPECT_TRUE(builder.BuildPolygonMesh());
    EXPECT_TRUE(builder.BuildDetailMesh());
    // Stages still run in order: one out of turn does nothing.
    EXPECT_FALSE(builder.Rasterise());
    std::shared_ptr<NavMesh> mesh = builder.CreateNavMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(RoundTheWall(*mesh).status, NavMeshPath::Status::Complete);
    // The mesh is handed out once; a second call gives null instead of another mesh.
    EXPECT_EQ(builder.CreateNavMesh(), nullptr) << "the builder is spent";
}

// --- Bakes kept in a folder for the launches to come.

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file's checksum made good again after an edit: its last eight bytes are FNV-1a of the rest.
void Reseal(std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    std::memcpy(bytes.data() + bytes.size() - 8, &hash, 8);
}

// The file with a thousand more vertices in the header of its mesh data than the data holds,
// its checksum made good: a file only Detour's header can tell from a whole one. The mesh data
// follows the magic and format (12 bytes), the version, the key and the bounds and polygon
// count (28 bytes), each length before what it measures.
std::string OverrunHeader(std::string bytes) {
    std::uint32_t versionSize = 0;
    std::memcpy(&versionSize, bytes.data() + 12, 4);
    std::size_t at = 16 + versionSize;
    std::uint64_t keySize = 0;
    std::memcpy(&keySize, bytes.data() + at, 8);
    at += 8 + static_cast<std::size_t>(keySize) + 28 + 8;
    // Detour's header: magic, version, x, y, layer, user id, polygon count, then the vertices'.
    const std::size_t vertexCountAt = at + 6 * sizeof(int) + sizeof(unsigned int);
    int vertices = 0;
    std::memcpy(&vertices, bytes.data() + vertexCountAt, sizeof(int));
    vertices += 1000;
    std::memcpy(bytes.data() + vertexCountAt, &vertices, sizeof(int));
    Reseal(bytes);
    return bytes;
}

// Each test's own folder, and the process back to memory-only bakes afterwards.
class NavMeshBakesOnDiskTest : public NavMeshBakesTest {
protected:
    void SetUp() override {
        NavMeshBakesTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "navmesh-bakes-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        cache = folder / "cache";
        NavMeshBakes::KeepOnDisk(cache, "1.0");
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink(engine::Log::StandardErrorSink());
        NavMeshBakes::KeepOnDisk({}, {});
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        NavMeshBakesTest::TearDown();
    }
    // The files in the folder.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(cache)) {
            files.push_back(entry.path());
        }
        return files;
    }
    // A later launch: nothing in memory, the folder as it was left.
    static std::shared_ptr<NavMesh> BuildInALaterLaunch() {
        NavMeshBakes::Clear();
        return NavMeshBuilder::Build(navtest::WallLevel());
    }

    std::filesystem::path folder;
    std::filesystem::path cache;
    std::vector<std::string> lines;
};

TEST_F(NavMeshBakesOnDiskTest, ALaterLaunchReadsTheMeshTheFirstBuilt) {
    std::shared_ptr<NavMesh> built = NavMeshBuilder::Build(navtest::WallLevel());
    ASSERT_NE(built, nullptr);
    // One file, and no partial file left beside it, in a folder only its owner may enter.
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(std::filesystem::status(cache).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(Files().front().extension(), ".navmesh");

    const std::size_t read = NavMeshBakes::ReadFromDisk();
    std::shared_ptr<NavMesh> later = BuildInALaterLaunch();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(NavMeshBakes::ReadFromDisk(), read + 1);
    ExpectSameMesh(*built, *later);
    EXPECT_TRUE(lines.empty()) << lines.front();

    // Another input is another file; its mesh is its own.
    NavMeshGeometry crate = navtest::WallLevel();
    crate.AddBox({12.0f, 0.5f, 12.0f}, {1.0f, 1.0f, 1.0f});
    ASSERT_NE(NavMeshBuilder::Build(crate), nullptr);
    EXPECT_EQ(Files().size(), 2u);
}

// Every way a kept file can be wrong: it is said in one line, the mesh is built afresh (the
// same mesh a build makes), and the file written again is read whole by the launch after.
TEST_F(NavMeshBakesOnDiskTest, ADamagedOrForeignFileIsBuiltAfreshAndWrittenAgain) {
    std::shared_ptr<NavMesh> built = NavMeshBuilder::Build(navtest::WallLevel());
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(Files().size(), 1u);
    const std::filesystem::path file = Files().front();
    const std::string whole = ReadAll(file);
    ASSERT_GT(whole.size(), 200u);

    // The file of another input, put where the wall level's belongs.
    NavMeshBakes::Clear();
    NavMeshGeometry crate = navtest::WallLevel();
    crate.AddBox({12.0f, 0.5f, 12.0f}, {1.0f, 1.0f, 1.0f});
    ASSERT_NE(NavMeshBuilder::Build(crate), nullptr);
    std::string otherLevel;
    for (const std::filesystem::path& other : Files()) {
        if (other != file) {
            otherLevel = ReadAll(other);
        }
    }
    ASSERT_FALSE(otherLevel.empty());
    // Written by another version of the game.
    NavMeshBakes::Clear();
    std::filesystem::remove(file);
    NavMeshBakes::KeepOnDisk(cache, "0.9");
    ASSERT_NE(NavMeshBuilder::Build(navtest::WallLevel()), nullptr);
    const std::string olderVersion = ReadAll(file);
    NavMeshBakes::KeepOnDisk(cache, "1.0");

    struct Case {
        std::string name;
        std::function<std::string(std::string)> spoil;
        std::string said;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "not a navigation mesh file"},
        {"not ours", [](std::string b) { return std::string(b.size(), 'x'); }, "not a navigation mesh file"},
        {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }, "cut short"},
        {"cut by its last byte", [](std::string b) { return b.substr(0, b.size() - 1); }, "cut short"},
        {"a byte more", [](std::string b) { return b + '\0'; }, "longer than its contents"},
        {"a byte of the mesh flipped",
         [](std::string b) {
             b[b.size() - 40] = static_cast<char>(b[b.size() - 40] ^ 0x10);
             return b;
         },
         "damaged"},
        {"another version's", [&](std::string) { return olderVersion; }, "another version"},
        {"another level's", [&](std::string) { return otherLevel; }, "another level"},
        // Sealed again after the change: only the mesh data's own header tells.
        {"a mesh header whose counts overrun its data", OverrunHeader, "does not hold together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(file, c.spoil(whole));
        lines.clear();
        const std::size_t read = NavMeshBakes::ReadFromDisk();
        std::shared_ptr<NavMesh> rebuilt = BuildInALaterLaunch();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(NavMeshBakes::ReadFromDisk(), read) << "a spoiled file was read";
        ExpectSameMesh(*built, *rebuilt);
        const auto said = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(file.filename().string()) != std::string::npos && line.find(c.said) != std::string::npos;
        });
        EXPECT_EQ(said, 1) << (lines.empty() ? std::string("nothing said") : lines.front());
        EXPECT_EQ(ReadAll(file), whole) << "not written again whole";
        ASSERT_NE(BuildInALaterLaunch(), nullptr);
        EXPECT_EQ(NavMeshBakes::ReadFromDisk(), read + 1);
    }
}

// A file where the folder should be, or a link to a folder elsewhere: nothing is written
// through it, the run says so once and keeps its meshes in memory.
TEST_F(NavMeshBakesOnDiskTest, AFolderThatIsNotTheGamesOwnKeepsTheMeshesInMemoryAndSaysSo) {
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    struct Case {
        std::string name;
        std::function<void()> lay;
    };
    const Case cases[] = {
        {"a file in its place", [&] { WriteAll(cache, "in the way"); }},
        {"a link to another folder", [&] { std::filesystem::create_directory_symlink(elsewhere, cache); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(cache);
        c.lay();
        NavMeshBakes::KeepOnDisk(cache, "1.0");
        lines.clear();
        NavMeshBakes::Clear();
        ASSERT_NE(NavMeshBuilder::Build(navtest::WallLevel()), nullptr);
        NavMeshGeometry crate = navtest::WallLevel();
        crate.AddBox({12.0f, 0.5f, 12.0f}, {1.0f, 1.0f, 1.0f});
        ASSERT_NE(NavMeshBuilder::Build(crate), nullptr);
        EXPECT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("nothing said") : lines.back());
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        const std::size_t reused = NavMeshBakes::Reused();
        ASSERT_NE(NavMeshBuilder::Build(navtest::WallLevel()), nullptr);
        EXPECT_EQ(NavMeshBakes::Reused(), reused + 1);
    }
}

}  // namespace
