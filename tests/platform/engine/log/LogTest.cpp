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
    };
    for (const Case& c : cases) {
        LogCapture log;
        Log::Info(c.message);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.name;
    }
}

}  // namespace
}  // namespace engine
