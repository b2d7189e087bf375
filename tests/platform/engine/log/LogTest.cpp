#include "platform/engine/log/Log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Text from outside the game reaches log lines (option values, paths, keys read from a save,
// SQLite's messages): none of it may start a line of its own or steer a terminal.
TEST(LogTest, ControlCharactersAreEscapedBeforeAnySinkSeesTheLine) {
    struct Case {
        const char* name;
        std::string message;
        std::string line;
    };
    const Case cases[] = {
        {"plain text", "Coins: 500", "Coins: 500"},
        {"a line break that would forge a line", "key \"a\nPreferences: all is well\"",
         "key \"a\\nPreferences: all is well\""},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"terminal escape", "\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"text escaped already reads the same", "a\\x0ab", "a\\x0ab"},
        {"UTF-8 text is kept", "Niveau \xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\xa6\x96",
         "Niveau \xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\xa6\x96"},
        {"a C1 control in UTF-8 (CSI)", "a\xc2\x9b" "31mred", "a\\xc2\\x9b31mred"},
        {"a byte that is not UTF-8", "a\x9b" "31m", "a\\x9b31m"},
        {"a cut UTF-8 sequence", "end\xe2\x9c", "end\\xe2\\x9c"},
        {"an overlong encoding of a slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a UTF-16 surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        // Text that reorders what follows it shows a line other than the one written.
        {"right-to-left override (U+202E)", "file\xe2\x80\xaetxt.exe", "file\\xe2\\x80\\xaetxt.exe"},
        {"left-to-right embedding (U+202A)", "a\xe2\x80\xaa" "b", "a\\xe2\\x80\\xaab"},
        {"right-to-left mark (U+200F)", "a\xe2\x80\x8f" "b", "a\\xe2\\x80\\x8fb"},
        {"first strong isolate (U+2068)", "a\xe2\x81\xa8" "b", "a\\xe2\\x81\\xa8b"},
        {"pop directional isolate (U+2069)", "a\xe2\x81\xa9" "b", "a\\xe2\\x81\\xa9b"},
        {"Arabic letter mark (U+061C)", "a\xd8\x9c" "b", "a\\xd8\\x9cb"},
        {"line separator (U+2028)", "a\xe2\x80\xa8" "b", "a\\xe2\\x80\\xa8b"},
        {"paragraph separator (U+2029)", "a\xe2\x80\xa9" "b", "a\\xe2\\x80\\xa9b"},
        {"neighbours of those are text", "\xe2\x80\x94 \xe2\x80\xaf \xe2\x81\xa0 \xd8\x9b",
         "\xe2\x80\x94 \xe2\x80\xaf \xe2\x81\xa0 \xd8\x9b"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Log::Info(c.message);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.name;
    }
}

}  // namespace
}  // namespace engine
