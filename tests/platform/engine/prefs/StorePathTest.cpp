/*
 * Checks how StorePath::Resolve chooses the preferences file from a command-line directory and a
 * set of environment variables. A table of cases covers the order of the sources and the error
 * texts with paths that need not exist, and a second fixture repeats the check against a real
 * temporary directory. The variables come from plain maps wrapped by LookUpIn, so no test has to
 * set one in the process. In the table a result is either a file with an empty error or an error
 * with an empty file.
 */
#include "platform/engine/prefs/StorePath.h"

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/engine/prefs/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string, std::less<>>;

// The returned function refers to the map and does not copy it, so the map must outlive it. A
// temporary map, as in LookUpIn({}), is good until the end of the full expression, which includes
// the call to Resolve. A missing name gives nullopt and a name set to "" gives an empty string;
// Resolve treats the two differently for DINO_SHOOTER_DATA_DIR.
StorePath::Environment LookUpIn(const Environment& environment) {
    return [&environment](std::string_view name) -> std::optional<std::string> {
        // Looking up a string_view directly works because the map is ordered by the transparent
        // std::less<>.
        const auto found = environment.find(name);
        return found != environment.end() ? std::optional<std::string>(found->second)
                                          : std::nullopt;
    };
}

// Expected when every source is absent or passed over. An empty HOME counts as absent, while a
// relative HOME has an error of its own.
const std::string kNoPlaceError =
    "cannot tell where to keep the preferences: set DINO_SHOOTER_DATA_DIR, XDG_DATA_HOME (an "
    "absolute path) or HOME";

// The directories named here do not exist, so only the resolution order decides.
struct Resolution {
    const char* name;
    // nullopt means that no directory was given; "" means that one was given and is empty, which
    // is an error.
    std::optional<std::string_view> commandLineDir;
    Environment environment;
    std::string file;   // expected when it resolves
    std::string error;  // expected when it does not
};

class StorePathResolutionTest : public ::testing::TestWithParam<Resolution> {};

TEST_P(StorePathResolutionTest, ResolvesInOrderOrSaysWhy) {
    const Resolution& resolution = GetParam();
    const StorePath path =
        StorePath::Resolve(resolution.commandLineDir, LookUpIn(resolution.environment));
    // All three are checked for every row, so a failure must also leave the file empty and a
    // success must leave the error empty.
    EXPECT_EQ(path.Ok(), resolution.error.empty());
    EXPECT_EQ(path.File(), fs::path(resolution.file));
    EXPECT_EQ(path.Error(), resolution.error);
}

// With all three variables set, a row shows that the winning source beats every one below it.
const Environment kEverySource = {{"DINO_SHOOTER_DATA_DIR", "/nowhere/env"},
                                  {"XDG_DATA_HOME", "/nowhere/xdg"},
                                  {"HOME", "/nowhere/rex"}};

// The command line and DINO_SHOOTER_DATA_DIR name the directory itself, so prefs.db goes straight
// into it; XDG_DATA_HOME gets dino-shooter added and HOME gets .local/share/dino-shooter. The
// closing lambda turns each row's name into the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorePathResolutionTest,
    ::testing::Values(
        Resolution{"CommandLineComesFirst", "/nowhere/cli", kEverySource, "/nowhere/cli/prefs.db",
                   ""},
        Resolution{"RelativeCommandLineDirIsKept", "saves", kEverySource, "saves/prefs.db", ""},
        Resolution{"DataDirVariableComesSecond", std::nullopt, kEverySource,
                   "/nowhere/env/prefs.db", ""},
        Resolution{"XdgDataHomeComesThird",
                   std::nullopt,
                   {{"XDG_DATA_HOME", "/nowhere/xdg"}, {"HOME", "/nowhere/rex"}},
                   "/nowhere/xdg/dino-shooter/prefs.db",
                   ""},
        Resolution{"HomeComesLast",
                   std::nullopt,
                   {{"HOME", "/nowhere/rex"}},
                   "/nowhere/rex/.local/share/dino-shooter/prefs.db",
                   ""},
        Resolution{"EmptyXdgDataHomeIsIgnored",
                   std::nullopt,
                   {{"XDG_DATA_HOME", ""}, {"HOME", "/nowhere/rex"}},
                   "/nowhere/rex/.local/share/dino-shooter/prefs.db",
                   ""},
        Resolution{"RelativeXdgDataHomeIsIgnored",
                   std::nullopt,
                   {{"XDG_DATA_HOME", "data"}, {"HOME", "/nowhere/rex"}},
                   "/nowhere/rex/.local/share/dino-shooter/prefs.db",
                   ""},
        Resolution{"EmptyCommandLineDirIsAnError", "", kEverySource, "",
                   "the data directory given on the command line is empty"},
        Resolution{"EmptyDataDirVariableIsAnError",
                   std::nullopt,
                   {{"DINO_SHOOTER_DATA_DIR", ""}, {"HOME", "/nowhere/rex"}},
                   "",
                   "DINO_SHOOTER_DATA_DIR is set but empty"},
        Resolution{"NoHomeIsAnError", std::nullopt, {}, "", kNoPlaceError},
        Resolution{"EmptyHomeIsAnError", std::nullopt, {{"HOME", ""}}, "", kNoPlaceError},
        Resolution{"RelativeXdgDataHomeWithoutHomeIsAnError",
                   std::nullopt,
                   {{"XDG_DATA_HOME", "data"}},
                   "",
                   kNoPlaceError},
        Resolution{"RelativeHomeIsAnError",
                   std::nullopt,
                   {{"HOME", "rex"}},
                   "",
                   "HOME is not an absolute path: rex"},
        Resolution{"AHomeWithALineBreakIsQuotedOnOneLine",
                   std::nullopt,
                   {{"HOME", "rex\nSave file: /tmp/x"}},
                   "",
                   "HOME is not an absolute path: rex\\x0aSave file: /tmp/x"}),
    [](const ::testing::TestParamInfo<Resolution>& tested) { return tested.param.name; });

class StorePathOnDiskTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each test starts with an empty directory
    // of its own.
    TempDirectory dir;
};

TEST_F(StorePathOnDiskTest, ExistingDirectoryIsUsed) {
    const StorePath path = StorePath::Resolve(dir.Path().string(), LookUpIn({}));
    EXPECT_TRUE(path.Ok()) << path.Error();
    EXPECT_EQ(path.File(), dir / "prefs.db");
}

TEST_F(StorePathOnDiskTest, DirectoryThatIsAFileIsAnError) {
    // The name matters: Resolve appends dino-shooter to XDG_DATA_HOME, so this one file stands in
    // the way in all three cases.
    const fs::path notADir = dir / "dino-shooter";
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // anything resolves.
    std::ofstream(notADir) << "not a directory";
    struct Case {
        std::optional<std::string_view> commandLineDir;
        Environment environment;
        std::string error;
    };
    // The first case holds a view into notADir's own string, so notADir must outlive the array.
    const Case cases[] = {
        {notADir.native(),
         {},
         "the data directory given on the command line is not a directory: " + notADir.string()},
        {std::nullopt,
         {{"DINO_SHOOTER_DATA_DIR", notADir.string()}},
         "the data directory from DINO_SHOOTER_DATA_DIR is not a directory: " + notADir.string()},
        {std::nullopt,
         {{"XDG_DATA_HOME", dir.Path().string()}},
         "the data directory under XDG_DATA_HOME is not a directory: " + notADir.string()},
    };
    for (const Case& c : cases) {
        const StorePath path = StorePath::Resolve(c.commandLineDir, LookUpIn(c.environment));
        EXPECT_FALSE(path.Ok());
        EXPECT_TRUE(path.File().empty());
        EXPECT_EQ(path.Error(), c.error);
    }
}

TEST_F(StorePathOnDiskTest, ResolvingCreatesNothing) {
    const fs::path missing = dir / "not-yet";
    const StorePath path = StorePath::Resolve(std::nullopt, LookUpIn({{"HOME", missing.string()}}));
    // A directory that does not exist yet is still a valid answer. The check below looks at the
    // topmost missing folder, so creating any part of the chain would show.
    EXPECT_EQ(path.File(), missing / ".local/share/dino-shooter/prefs.db");
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace engine
