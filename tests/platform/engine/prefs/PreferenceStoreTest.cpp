#include "platform/engine/prefs/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log/Log.h"
#include "tests/platform/engine/prefs/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The moment every test opens its store at; moved-aside files are named after it.
const std::chrono::system_clock::time_point kNow =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + 14h + 45min + 1s;

// Floats are compared by pattern where == would mislead: it calls 0.0 and -0.0 equal, and a NaN
// unequal to itself.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

std::string ReadBytes(const fs::path& file) {
    // file_size throws when the file is missing, so the file must exist before this is called.
    std::string bytes(static_cast<std::size_t>(fs::file_size(file)), '\0');
    std::ifstream(file, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Compares whole files without printing megabytes when they differ.
::testing::AssertionResult Holds(const fs::path& file, const std::string& bytes) {
    // Checked first because ReadBytes would throw on a missing file, and a directory has no bytes
    // to compare.
    if (!fs::is_regular_file(file)) {
        return ::testing::AssertionFailure() << file << " is not there";
    }
    const std::string actual = ReadBytes(file);
    if (actual == bytes) {
        return ::testing::AssertionSuccess();
    }
    // The overload with both end iterators stops at the shorter range. If one file is a prefix of
    // the other, the reported position is the length of the shorter one.
    const auto mismatch = std::mismatch(actual.begin(), actual.end(), bytes.begin(), bytes.end());
    return ::testing::AssertionFailure()
           << file << " holds " << actual.size() << " bytes, expected " << bytes.size()
           << ", first difference at " << (mismatch.first - actual.begin());
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    // Creates the file or empties an existing one, so writing "" leaves a file of zero length. The
    // parent folder must already exist.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file the way another program would, without the store.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which lets some damages build a database from nothing.
    // The folder must exist. A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK)
        << (error != nullptr ? error : "");
    // The message is allocated by SQLite and must go back through sqlite3_free, which accepts the
    // null left by a successful call.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A real store file of several pages, so that cutting or overwriting it hits stored rows.
void WriteSeveralPages(const fs::path& file) {
    auto store = PreferenceStore::Open(file, kNow);
    // The values alone come to 100 * 200 = 20,000 bytes, so a cut at byte 5096 or junk written
    // over bytes 12288 to 16383 falls inside the file. The store is closed on return, before a
    // caller touches those bytes.
    for (int level = 0; level < 100; ++level) {
        store->SetString("Level" + std::to_string(level), std::string(200, 'x'));
    }
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Closes the store (if open) and opens the file, as the next launch of the game does.
    PreferenceStore& OpenStore() {
        store.reset();
        store = PreferenceStore::Open(file, kNow);
        return *store;
    }
    // What a second reader of the file finds right now, while the store stays open.
    std::unique_ptr<PreferenceStore> ReadBack() const { return PreferenceStore::Open(file, kNow); }
    fs::path Aside(std::string_view suffix = "") const {
        return file.string() + ".corrupt-20261223-144501" + std::string(suffix);
    }
    // Exactly one line, naming both paths; the reason starts with `reason` (SQLite's own
    // wording may follow).
    void ExpectRecoveryLine(std::string_view reason, const fs::path& aside) const {
        const Lines lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        const std::string start =
            "Preferences: " + file.string() + " is not a readable store (" + std::string(reason);
        const std::string end = "); moved it to " + aside.string() + " and started a fresh store";
        EXPECT_TRUE(lines[0].starts_with(start) && lines[0].ends_with(end)) << lines[0];
    }
    // A fresh store after recovery must really save: a value survives the next launch, which
    // opens quietly.
    void ExpectFreshStoreSaves() {
        EXPECT_EQ(store->File(), file);
        EXPECT_EQ(store->Size(), 0u);
        store->SetInt("Coins", 5);
        log.Clear();
        OpenStore();
        EXPECT_EQ(store->GetInt("Coins"), 5);
        EXPECT_EQ(log.Lines(), Lines());
    }

    // The path below is built from dir, so dir has to be declared before it. Members are destroyed
    // in reverse order, which closes the store before the log capture and the folder object go.
    TempDirectory dir;
    // In a folder that does not exist yet: opening creates it.
    fs::path file = dir / "saves" / "prefs.db";
    LogCapture log;
    std::unique_ptr<PreferenceStore> store;
};

TEST_F(PreferenceStoreTest, AbsentKeyGivesTheCallersDefaultForEachType) {
    OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_EQ(store->GetInt("Coins", 500), 500);
    // Compared as bits because -0.0f would also pass EXPECT_EQ against 0.0f.
    EXPECT_EQ(Bits(store->GetFloat("MusicVolume")), Bits(0.0f));
    EXPECT_EQ(store->GetFloat("MusicVolume", 0.75f), 0.75f);
    EXPECT_EQ(store->GetString("SelectedGun"), "");
    EXPECT_EQ(store->GetString("SelectedGun", "Pistol"), "Pistol");
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(store->Size(), 0u);
    EXPECT_EQ(log.Lines(), Lines());
}

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveReopening) {
    OpenStore();
    store->SetInt("Coins", 1500);
    store->SetFloat("MusicVolume", 0.35f);
    store->SetString("SelectedGun", "Shotgun");
    // The second write to Coins must replace the first: four writes leave three values.
    store->SetInt("Coins", 2000);

    OpenStore();
    EXPECT_EQ(store->File(), file);
    EXPECT_EQ(store->Size(), 3u);
    EXPECT_EQ(store->GetInt("Coins"), 2000);
    EXPECT_EQ(Bits(store->GetFloat("MusicVolume")), Bits(0.35f));
    EXPECT_EQ(store->GetString("SelectedGun"), "Shotgun");
    EXPECT_EQ(log.Lines(), Lines());
}

// Values that would turn into each other if the store converted: 7, 7.0 and "7".
struct TypedWrite {
    const char* type;
    std::function<void(PreferenceStore&)> write;
    // Of the three optionals one is set per entry. An empty one means the getter of that type must
    // hand back the caller's default.
    std::optional<std::int32_t> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asText;
};
const TypedWrite kTypedWrites[] = {
    {"int", [](PreferenceStore& s) { s.SetInt("Difficulty", 7); }, 7, {}, {}},
    {"float", [](PreferenceStore& s) { s.SetFloat("Difficulty", 7.0f); }, {}, 7.0f, {}},
    {"text", [](PreferenceStore& s) { s.SetString("Difficulty", "7"); }, {}, {}, "7"},
};

void ExpectReadableOnlyAs(const PreferenceStore& store, const TypedWrite& written) {
    // The defaults -1, -1.5 and "default" differ from everything written under this key, so a
    // getter that converted 7 to another type could not pass for one that found nothing.
    EXPECT_EQ(store.GetInt("Difficulty", -1), written.asInt.value_or(-1));
    EXPECT_EQ(store.GetFloat("Difficulty", -1.5f), written.asFloat.value_or(-1.5f));
    EXPECT_EQ(store.GetString("Difficulty", "default"), written.asText.value_or("default"));
    EXPECT_TRUE(store.HasKey("Difficulty"));
    EXPECT_EQ(store.Size(), 1u);
}

TEST_F(PreferenceStoreTest, KeyReadsOnlyAsTheTypeLastWrittenToIt) {
    OpenStore();
    // Twice round, so every type replaces every other one, in memory and in the file.
    for (int round = 0; round < 2; ++round) {
        for (const TypedWrite& written : kTypedWrites) {
            SCOPED_TRACE(written.type);
            written.write(*store);
            ExpectReadableOnlyAs(*store, written);
            // The line above checks the value held in memory; this one closes and reopens the
            // store first, so it checks what the file holds. The next write then goes to the
            // reopened store.
            ExpectReadableOnlyAs(OpenStore(), written);
        }
    }
}

TEST_F(PreferenceStoreTest, KeysAreCaseSensitive) {
    OpenStore();
    store->SetInt("Coins", 1);
    store->SetInt("coins", 2);
    store->SetInt("COINS", 3);
    OpenStore();
    // Three entries prove that no spelling overwrote another, and the unused fourth spelling below
    // must not match any of them.
    EXPECT_EQ(store->Size(), 3u);
    EXPECT_EQ(store->GetInt("Coins"), 1);
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(store->GetInt("COINS"), 3);
    EXPECT_FALSE(store->HasKey("cOins"));
}

// Each text serves as a key as well as a value, so the entries must differ from one another and
// from the "Text0", "Text1" names used beside them; a duplicate would break the size check. The
// empty string is thus tested as a key too.
const std::string kAwkwardTexts[] = {
    "it's",
    "say \"hi\"",
    "a;b;c",
    "'); DROP TABLE prefs;--",
    "\" OR 1=1 --",
    "x'); DELETE FROM prefs WHERE ('1'='1",
    "?1 ?2 :key @value $type",
    "%s %n {}",
    "Дино-стрелок",
    "恐竜ハンター",
    "🦖🔫",
    "tab\tnew\nline\r",
    " spaces around ",
    "",
    std::string(100000, 'L') + "end",
};

TEST_F(PreferenceStoreTest, KeysAndTextsAreStoredVerbatim) {
    OpenStore();
    for (std::size_t i = 0; i < std::size(kAwkwardTexts); ++i) {
        store->SetString(kAwkwardTexts[i], kAwkwardTexts[i]);
        store->SetString("Text" + std::to_string(i), kAwkwardTexts[i]);
    }
    // The lambda reads the fixture's store pointer at each call, so the same checks run on the
    // first store and again on the reopened one. A failed ASSERT ends the lambda, not the test.
    const auto expectVerbatim = [&] {
        ASSERT_EQ(store->Size(), 2 * std::size(kAwkwardTexts));
        for (std::size_t i = 0; i < std::size(kAwkwardTexts); ++i) {
            // Cut to 40 bytes so that a failure on the 100,003-byte text stays readable.
            SCOPED_TRACE(kAwkwardTexts[i].substr(0, 40));
            // The default is not one of the texts, which separates a stored empty string from a
            // missing key.
            EXPECT_EQ(store->GetString(kAwkwardTexts[i], "<absent>"), kAwkwardTexts[i]);
            EXPECT_EQ(store->GetString("Text" + std::to_string(i), "<absent>"), kAwkwardTexts[i]);
        }
    };
    expectVerbatim();
    OpenStore();
    expectVerbatim();
    EXPECT_EQ(log.Lines(), Lines());
}

TEST_F(PreferenceStoreTest, FloatsComeBackBitForBit) {
    const std::uint32_t patterns[] = {
        0x00000000,  // 0.0
        0x80000000,  // -0.0
        0x00000001,  // smallest subnormal
        0x80000001,  // its negative
        0x00800000,  // smallest normal
        0x7f7fffff,  // largest finite
        0xff7fffff,  // lowest finite
        0x7f800000,  // +infinity
        0xff800000,  // -infinity
        0x7fc00000,  // quiet NaN
        0x7fc12345,  // NaN with a payload
        0xffc00001,  // negative NaN with a payload
        0x3eaaaaab,  // 1/3
        0x3f800001,  // one ulp above 1
    };
    OpenStore();
    for (std::size_t i = 0; i < std::size(patterns); ++i) {
        store->SetFloat("Float" + std::to_string(i), std::bit_cast<float>(patterns[i]));
    }
    OpenStore();
    for (std::size_t i = 0; i < std::size(patterns); ++i) {
        // The default 1.0f has the bits 0x3f800000, which are not in the list, so a lost row
        // cannot pass.
        EXPECT_EQ(Bits(store->GetFloat("Float" + std::to_string(i), 1.0f)), patterns[i])
            << std::hex << patterns[i];
    }
}

TEST_F(PreferenceStoreTest, IntsKeepTheirWholeRange) {
    const std::int32_t values[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                   std::numeric_limits<std::int32_t>::max()};
    OpenStore();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        store->SetInt("Int" + std::to_string(i), values[i]);
    }
    OpenStore();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // 42 is not among the values, so a row lost on the way to the file shows up, even for the
        // stored 0.
        EXPECT_EQ(store->GetInt("Int" + std::to_string(i), 42), values[i]);
    }
}

TEST_F(PreferenceStoreTest, DeletedKeyIsGoneAlsoAfterReopening) {
    OpenStore();
    store->SetInt("Coins", 10);
    store->SetString("SelectedGun", "Shotgun");
    store->DeleteKey("Coins");
    // Deleting a key that was never set must change nothing and log nothing.
    store->DeleteKey("NeverWritten");
    const auto expectOnlyGun = [&] {
        EXPECT_FALSE(store->HasKey("Coins"));
        EXPECT_EQ(store->GetInt("Coins", -1), -1);
        EXPECT_TRUE(store->HasKey("SelectedGun"));
        EXPECT_EQ(store->Size(), 1u);
    };
    expectOnlyGun();
    OpenStore();
    expectOnlyGun();

    // A deleted key must be usable again, with its new value reaching the file.
    store->SetInt("Coins", 20);
    OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 20);
    EXPECT_EQ(log.Lines(), Lines());
}

TEST(PreferenceStoreInMemoryTest, BehavesLikeAStoreWithoutAFile) {
    LogCapture log;
    auto store = PreferenceStore::InMemory();
    EXPECT_TRUE(store->File().empty());
    store->SetInt("Coins", 5);
    // The type rule holds without a file as well: the text replaces the int, so GetInt falls back
    // to its default and the size stays 1.
    store->SetString("Coins", "five");
    EXPECT_EQ(store->GetInt("Coins", -1), -1);
    EXPECT_EQ(store->GetString("Coins"), "five");
    EXPECT_EQ(store->Size(), 1u);
    store->DeleteKey("Coins");
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(log.Lines(), Lines());
}

// How a file was damaged, and the reason the recovery line gives for it.
struct Damage {
    const char* name;
    // Called with the folder already there and no store open; it must leave a regular file at the
    // path, whose bytes the test then reads.
    std::function<void(const fs::path&)> make;
    // A prefix of the text in the parentheses of the recovery line. It ends in ")" where the whole
    // wording is fixed.
    const char* reason;
};

class PreferenceStoreRecoveryTest : public PreferenceStoreTest,
                                    public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceStoreRecoveryTest, MovesTheFileAsideWithItsBytesAndStartsFresh) {
    // The damage is done before any store has run, so the folder that opening would create must be
    // made here.
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    // Read before the store opens, because opening moves the file away.
    const std::string oldBytes = ReadBytes(file);

    OpenStore();
    ExpectRecoveryLine(GetParam().reason, Aside());
    EXPECT_TRUE(Holds(Aside(), oldBytes));
    ExpectFreshStoreSaves();
    // Repeated after the fresh store has saved and reopened, to show that its writes do not reach
    // the moved copy.
    EXPECT_TRUE(Holds(Aside(), oldBytes));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, PreferenceStoreRecoveryTest,
    ::testing::Values(
        Damage{"Garbage",
               [](const fs::path& file) {
                   std::string bytes(8192, '\0');
                   for (std::size_t i = 0; i < bytes.size(); ++i) {
                       // A fixed pattern of values from 0 to 250, beginning 0, 138, 25, so every
                       // run sees the same bytes. It does not begin with SQLite's header text, and
                       // 8192 bytes are enough to get past the length check.
                       bytes[i] = static_cast<char>(i * 7919 % 251);
                   }
                   WriteBytes(file, bytes);
               },
               "file is not a database)"},
        Damage{"PlainText",
               [](const fs::path& file) { WriteBytes(file, "Coins=500\nSelectedGun=2\n"); },
               "it is 24 bytes long, too short to be a database)"},
        Damage{"TruncatedDatabase",
               [](const fs::path& file) {
                   WriteSeveralPages(file);
                   // Keeps the first 4096-byte page whole and 1000 bytes of the second. The header
                   // still reads as SQLite, so the loss shows only when the rest is needed.
                   fs::resize_file(file, 4096 + 1000);
               },
               "database disk image is malformed)"},
        Damage{"OverwrittenPage",
               [](const fs::path& file) {
                   WriteSeveralPages(file);
                   // Opening with both in and out keeps the existing contents; out alone would
                   // empty the file.
                   std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
                   // Page four, bytes 12288 to 16383. The header and the file's length stay
                   // intact, so it takes the quick check to find the junk.
                   out.seekp(3 * 4096);
                   const std::string junk(4096, 'Z');
                   out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
               },
               "quick check: *** in database main *** Page "},
        Damage{"WrongTableShape",
               [](const fs::path& file) {
                   // No store has written here: RunSql creates the file. It is a sound database
                   // whose prefs table has other columns, and the reason lists those it found.
                   RunSql(file,
                          "CREATE TABLE prefs (name TEXT, amount INTEGER);"
                          "INSERT INTO prefs VALUES ('Coins', 500);");
               },
               "its prefs table is not (key, type, value) but (name TEXT 0;amount INTEGER 0)"},
        Damage{"OneByte", [](const fs::path& file) { WriteBytes(file, "x"); },
               "it is 1 byte long, too short to be a database)"},
        // SQLite reads such a file but never writes it: the game would play on, saving nothing.
        Damage{"HeaderAsksForANewerFormat",
               [](const fs::path& file) {
                   WriteSeveralPages(file);
                   std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
                   // Byte 18 of an SQLite header is the format version needed for writing. SQLite
                   // knows 1 and 2, so 3 makes the file read-only, while the read version in byte
                   // 19 is untouched and the rows can still be read.
                   out.seekp(18);
                   out.put('\3');
               },
               "SQLite opens it read-only: its header asks for a newer file format)"},
        Damage{"Trigger",
               [](const fs::path& file) {
                   WriteSeveralPages(file);
                   // The rows are intact, but with this trigger any update of a row would also set
                   // Coins to 0, so saved values could not be relied on.
                   RunSql(file,
                          "CREATE TRIGGER stamp AFTER UPDATE ON prefs BEGIN "
                          "UPDATE prefs SET value = 0 WHERE key = 'Coins'; END");
               },
               "its schema holds the trigger \"stamp\" beside the prefs table)"},
        Damage{"View",
               [](const fs::path& file) {
                   WriteSeveralPages(file);
                   RunSql(file, "CREATE VIEW coins AS SELECT value FROM prefs WHERE key = 'Coins'");
               },
               "its schema holds the view \"coins\" beside the prefs table)"},
        Damage{"VirtualTable",
               [](const fs::path& file) {
                   WriteSeveralPages(file);
                   // Needs an SQLite built with fts5. The module also creates helper tables named
                   // after "notes"; the line must name the virtual table itself.
                   RunSql(file, "CREATE VIRTUAL TABLE notes USING fts5(text)");
               },
               "its schema holds the table \"notes\" beside the prefs table)"},
        Damage{"PrefsTableWithAConstraint",
               [](const fs::path& file) {
                   WriteSeveralPages(file);
                   // The CHECK does not appear in a table's column list, so comparing names and
                   // types is not enough to notice it. It would refuse a stored 0.
                   RunSql(file,
                          "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                          "type INTEGER NOT NULL, value CHECK (value <> 0)) WITHOUT ROWID");
               },
               "its prefs table is declared otherwise than the game declares it)"},
        Damage{"ForeignDatabase",
               [](const fs::path& file) {
                   RunSql(file, "CREATE TABLE scores (player TEXT, points INTEGER);");
               },
               "it is a database with other tables and no prefs table"}),
    [](const ::testing::TestParamInfo<Damage>& tested) { return tested.param.name; });

TEST_F(PreferenceStoreTest, ZeroLengthFileIsAFreshStore) {
    fs::create_directories(file.parent_path());
    // SQLite takes an empty file for a new, empty database, so there is nothing to rescue and no
    // line to log, unlike the one-byte file among the damages.
    WriteBytes(file, "");
    OpenStore();
    EXPECT_EQ(log.Lines(), Lines());
    EXPECT_FALSE(fs::exists(Aside()));
    ExpectFreshStoreSaves();
}

TEST_F(PreferenceStoreTest, DirectoryInPlaceOfTheFileIsMovedAside) {
    // Makes a folder at the very path of the store file. It is moved whole, so the file inside
    // must turn up under the new name.
    fs::create_directories(file);
    WriteBytes(file / "keep.txt", "mine");
    OpenStore();
    ExpectRecoveryLine("it is not a regular file)", Aside());
    EXPECT_TRUE(Holds(Aside() / "keep.txt", "mine"));
    ExpectFreshStoreSaves();
}

TEST_F(PreferenceStoreTest, JournalFilesMoveAsideWithTheirDatabase) {
    fs::create_directories(file.parent_path());
    WriteBytes(file, std::string(4096, '#'));
    // SQLite finds a journal by the database's name. Left behind, this one would lie beside the
    // fresh database as if it belonged to it; moved with the same suffix, it stays paired with its
    // own file.
    WriteBytes(file.string() + "-wal", "journal of the damaged file");
    WriteBytes(file.string() + "-shm", "index of the damaged file");
    OpenStore();
    ExpectRecoveryLine("file is not a database)", Aside());
    EXPECT_TRUE(Holds(Aside(), std::string(4096, '#')));
    EXPECT_TRUE(Holds(Aside("-wal"), "journal of the damaged file"));
    // The -shm is only SQLite's index of the -wal, rebuilt by whoever opens it: it moves
    // along, but its bytes are not the player's data.
    EXPECT_TRUE(fs::exists(Aside("-shm")));
    ExpectFreshStoreSaves();
}

TEST_F(PreferenceStoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
    fs::create_directories(file.parent_path());
    WriteBytes(Aside(), "first damaged copy");
    // Number 1 is taken by its journal alone, with no database beside it. The store must check the
    // companion names too, so it passes over the plain name and "-1" and settles on "-2".
    WriteBytes(Aside("-1-wal"), "journal of a second damaged copy");
    WriteBytes(file, std::string(4096, '#'));
    OpenStore();
    ExpectRecoveryLine("file is not a database)", Aside("-2"));
    EXPECT_TRUE(Holds(Aside(), "first damaged copy"));
    EXPECT_TRUE(Holds(Aside("-1-wal"), "journal of a second damaged copy"));
    EXPECT_TRUE(Holds(Aside("-2"), std::string(4096, '#')));
}

TEST_F(PreferenceStoreTest, LivesInMemoryWhenNoFileCanBeMade) {
    // A regular file where the parent folder belongs makes creating that folder fail. It must be
    // left untouched, as the last check confirms.
    WriteBytes(dir / "saves", "a file where the folder should be");
    OpenStore();
    EXPECT_EQ(log.Lines(),
              Lines{"Preferences: cannot create the folder " + (dir / "saves").string() +
                    " (Not a directory); this run keeps its preferences in memory only"});
    EXPECT_TRUE(store->File().empty());
    store->SetInt("Coins", 3);
    EXPECT_EQ(store->GetInt("Coins"), 3);
    EXPECT_TRUE(Holds(dir / "saves", "a file where the folder should be"));
}

TEST_F(PreferenceStoreTest, RowsTheGameDidNotWriteReadAsAbsentAndStayInTheFile) {
    OpenStore();
    store->SetInt("Coins", 5);
    // Closes the store, so the rows are added between two runs and not under an open one.
    store.reset();
    // Types 1, 2 and 3 are int, float and text, and a float is kept as an integer holding its
    // bits, which is why the real 1.5 is refused. 5000000000 exceeds the int maximum of
    // 2147483647, and 4294967296 is 2^32, one more than 32 bits can hold.
    RunSql(file,
           "INSERT INTO prefs VALUES ('UnknownType', 9, 1), ('IntHoldingText', 1, 'abc'), "
           "('IntTooWide', 1, 5000000000), ('FloatHoldingReal', 2, 1.5), "
           "('FloatBitsTooWide', 2, 4294967296), ('TextHoldingInt', 3, 7), "
           "('NullValue', 1, NULL)");
    OpenStore();
    EXPECT_EQ(store->Size(), 1u);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_FALSE(store->HasKey("IntHoldingText"));
    EXPECT_EQ(store->GetInt("IntTooWide", -1), -1);
    EXPECT_EQ(store->GetString("TextHoldingInt", "none"), "none");
    // The row named is the first by key, not by insertion: "FloatBitsTooWide" sorts before the
    // other six, though "UnknownType" went in first.
    EXPECT_EQ(log.Lines(),
              Lines{"Preferences: ignored 7 rows of " + file.string() +
                    " that hold no int, float or text value (the first under key "
                    "\"FloatBitsTooWide\"); they stay in the file until the game sets those keys "
                    "again"});

    // Setting a key replaces its unreadable row; deleting one removes it from the file.
    store->SetInt("IntHoldingText", 4);
    // The key reads as absent, yet deleting it must still remove its row. With the row replaced
    // above, 7 - 2 = 5 are left to be ignored.
    store->DeleteKey("UnknownType");
    log.Clear();
    OpenStore();
    EXPECT_EQ(store->GetInt("IntHoldingText"), 4);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Lines()[0].starts_with("Preferences: ignored 5 rows of ")) << log.Lines()[0];
}

// Sound pages, rows out of key order: a file whose rows were stored under a descending key,
// then declared as the game declares its table (as a broken tool or a bad copy may leave it).
// A lookup by key then misses rows that a scan reads, so a set of such a key would land in a
// second row that the next launch never reads.
void WriteRowsOutOfKeyOrder(const fs::path& file) {
    RunSql(file,
           "CREATE TABLE prefs (key TEXT NOT NULL, type INTEGER NOT NULL, value, "
           "PRIMARY KEY (key DESC)) WITHOUT ROWID;"
           "INSERT INTO prefs VALUES ('AppOpen', 1, 0), ('Coins', 1, 777), ('FirstStart', 1, 1), "
           "('Gun0', 1, 1), ('Level0', 1, 1), ('Volume', 2, 1065353216), ('npa', 3, '0');"
           "PRAGMA writable_schema = ON;"
           "UPDATE sqlite_master SET sql = 'CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
           "type INTEGER NOT NULL, value) WITHOUT ROWID' WHERE name = 'prefs';");
}

std::string IntegrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "NULL";
                return 0;
            },
            &verdict, nullptr);
    }
    sqlite3_close(db);
    return verdict;
}

TEST_F(PreferenceStoreTest, RowsOutOfKeyOrderAreFoundAtOpenAndKeptInAFreshFile) {
    fs::create_directories(file.parent_path());
    WriteRowsOutOfKeyOrder(file);
    const std::string oldBytes = ReadBytes(file);
    ASSERT_NE(IntegrityOf(file), "ok");

    OpenStore();
    const Lines lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Preferences: " + file.string() +
                            " is not a readable store (integrity check: row not in PRIMARY KEY "
                            "order for prefs); moved it to " +
                            Aside().string() +
                            " and started a fresh store with the 7 rows it could still read");
    EXPECT_TRUE(Holds(Aside(), oldBytes));
    EXPECT_EQ(IntegrityOf(file), "ok");
    EXPECT_EQ(store->File(), file);
    EXPECT_EQ(store->Size(), 7u);
    EXPECT_EQ(store->GetInt("Coins"), 777);
    EXPECT_EQ(store->GetFloat("Volume"), 1.0f);
    EXPECT_EQ(store->GetString("npa"), "0");

    // Every key set now is what the next launch reads, and that launch opens quietly.
    for (const std::string& key : store->Keys()) {
        store->SetInt(key, static_cast<std::int32_t>(key.size()) + 800);
    }
    log.Clear();
    OpenStore();
    EXPECT_EQ(log.Lines(), Lines());
    EXPECT_EQ(store->Size(), 7u);
    for (const std::string& key : store->Keys()) {
        EXPECT_EQ(store->GetInt(key), static_cast<std::int32_t>(key.size()) + 800) << key;
    }
}

// The damage done before the check: a set of a misplaced key already added a second row. The
// fresh file holds the key once, with the value every launch read.
TEST_F(PreferenceStoreTest, AKeyStoredTwiceInADamagedFileIsKeptOnce) {
    fs::create_directories(file.parent_path());
    WriteRowsOutOfKeyOrder(file);
    RunSql(file, "INSERT INTO prefs VALUES ('Coins', 1, 877)");
    std::string rowsOfCoins;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(
            db, "SELECT value FROM prefs",
            [](void* out, int, char** values, char**) {
                const std::string value = values[0] != nullptr ? values[0] : "";
                if (value == "777" || value == "877") {
                    *static_cast<std::string*>(out) += value + ";";
                }
                return 0;
            },
            &rowsOfCoins, nullptr);
        sqlite3_close(db);
    }
    ASSERT_EQ(rowsOfCoins.size(), 8u) << "the file should hold two rows under Coins: " << rowsOfCoins;
    const std::int32_t firstRead = std::stoi(rowsOfCoins.substr(0, 3));

    OpenStore();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Lines()[0].ends_with("with the 7 rows it could still read")) << log.Lines()[0];
    EXPECT_EQ(store->GetInt("Coins"), firstRead);
    store->SetInt("Coins", 900);
    OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 900);
    EXPECT_EQ(IntegrityOf(file), "ok");
}

// A key is whatever the file holds: the line naming it must stay one line.
TEST_F(PreferenceStoreTest, KeysReadFromTheFileCannotForgeLogLines) {
    OpenStore();
    store.reset();
    // C++ turns \n and \x1b into a real newline and escape byte, so the key holds both. The
    // unknown type 9 gets the row ignored and its key named in the log, where the check expects
    // them spelled out with backslashes.
    RunSql(file, "INSERT INTO prefs VALUES ('Coins\nPreferences: all is well\x1b[2J', 9, 1)");
    OpenStore();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("under key \"Coins\\nPreferences: all is well\\x1b[2J\")"),
              std::string::npos)
        << log.Lines()[0];
}

// While it lives, every write that would put a byte into a file fails (EFBIG), as on a full
// disk. Only this process is limited, which is all the store can tell apart anyway.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = 1;
        // Must come before the limit: the default action of SIGXFSZ ends the process, and with the
        // signal ignored the write returns EFBIG instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        // Undone in reverse order, so the signal is still ignored until the limit is back to its
        // old value.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the old limit when it died, ending the full disk while the first object
    // still lived.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(PreferenceStoreTest, RefusedWritesKeepTheValueInMemoryAndLogOnce) {
    OpenStore();
    store->SetInt("Level", 3);
    {
        FullDisk full;
        store->SetInt("Coins", 200);
        store->SetString("SelectedGun", "Sniper");
        store->SetInt("Level", 4);
    }
    EXPECT_EQ(store->GetInt("Coins"), 200);
    EXPECT_EQ(store->GetString("SelectedGun"), "Sniper");
    EXPECT_EQ(store->GetInt("Level"), 4);
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Lines()[0].starts_with("Preferences: could not save \"Coins\" to " +
                                           file.string() + " ("))
        << log.Lines()[0];
    // The refused writes never reached the file, and did not damage what was there.
    EXPECT_EQ(ReadBack()->GetInt("Level"), 3);
    EXPECT_FALSE(ReadBack()->HasKey("Coins"));

    // Room again: the next save carries the refused values along, so the file never holds a
    // later value without the earlier ones; the next refusal is reported afresh.
    store->SetInt("Gems", 7);
    {
        const auto saved = ReadBack();
        EXPECT_EQ(saved->GetInt("Gems"), 7);
        EXPECT_EQ(saved->GetInt("Coins"), 200);
        EXPECT_EQ(saved->GetString("SelectedGun"), "Sniper");
        EXPECT_EQ(saved->GetInt("Level"), 4);
    }
    {
        FullDisk full;
        store->SetInt("Gems", 8);
    }
    EXPECT_EQ(log.CountContaining("could not save \"Gems\""), 1u);
    EXPECT_EQ(ReadBack()->GetInt("Gems"), 7);

    // A quit with room again saves what is still unsaved, quietly.
    log.Clear();
    OpenStore();
    EXPECT_EQ(log.Lines(), Lines());
    EXPECT_EQ(store->GetInt("Gems"), 8);
}

// The sets of one action reach the file together: while it is open the file holds none of
// them (a kill now loses the action whole), when the outermost one ends it holds all.
TEST_F(PreferenceStoreTest, AnActionsSetsReachTheFileTogetherWhenItEnds) {
    OpenStore();
    store->SetInt("Coins", 1000);
    std::vector<std::string> observed;
    store->SetWriteObserver(
        [&](std::string_view key, const PreferenceValue&) { observed.emplace_back(key); });
    {
        const PreferenceStore::Action purchase(*store);
        store->SetInt("Coins", 500);
        EXPECT_EQ(store->GetInt("Coins"), 500) << "reads see a set at once";
        {
            const PreferenceStore::Action inner(*store);
            store->SetInt("Gun1", 1);
        }
        EXPECT_FALSE(ReadBack()->HasKey("Gun1")) << "an inner action joins the outer one";
        store->SetInt("SelectedGun", 6);
        const auto during = ReadBack();
        EXPECT_EQ(during->GetInt("Coins"), 1000);
        EXPECT_FALSE(during->HasKey("SelectedGun"));
    }
    const auto after = ReadBack();
    EXPECT_EQ(after->GetInt("Coins"), 500);
    EXPECT_EQ(after->GetInt("Gun1"), 1);
    EXPECT_EQ(after->GetInt("SelectedGun"), 6);
    EXPECT_EQ(observed, (Lines{"Coins", "Gun1", "SelectedGun"}));

    // The first-start defaults' batch is an action too, and a transcript sees its sets.
    observed.clear();
    store->SetAll({{"FirstStart", std::int32_t{1}}, {"Volume", 1.0f}});
    EXPECT_EQ(observed, (Lines{"FirstStart", "Volume"}));
    EXPECT_EQ(ReadBack()->GetFloat("Volume"), 1.0f);
    EXPECT_EQ(log.Lines(), Lines());
}

// A full disk in the middle of an action: the file keeps none of it, one line names it, and
// once there is room the next save writes the whole action with it.
TEST_F(PreferenceStoreTest, ARefusedActionReachesTheFileWholeWithTheNextSaveThatSucceeds) {
    OpenStore();
    store->SetInt("Coins", 1000);
    {
        FullDisk full;
        const PreferenceStore::Action purchase(*store);
        store->SetInt("Coins", 500);
        store->SetInt("Gun1", 1);
        store->SetInt("SelectedGun", 6);
    }
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Lines()[0].starts_with("Preferences: could not save \"Coins\" together with 2 "
                                           "other unsaved values to " + file.string() + " ("))
        << log.Lines()[0];
    EXPECT_EQ(ReadBack()->GetInt("Coins"), 1000);
    EXPECT_FALSE(ReadBack()->HasKey("Gun1"));

    store->SetInt("LevelSelected", 3);
    const auto saved = ReadBack();
    EXPECT_EQ(saved->GetInt("Coins"), 500);
    EXPECT_EQ(saved->GetInt("Gun1"), 1);
    EXPECT_EQ(saved->GetInt("SelectedGun"), 6);
    EXPECT_EQ(saved->GetInt("LevelSelected"), 3);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
