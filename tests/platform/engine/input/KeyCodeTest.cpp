/*
 * Checks the conversion between key codes and their names in both directions, including names and
 * values that match no key.
 */
#include "platform/engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::KeyCode;
using engine::KeyCodeName;
using engine::ParseKeyCode;

// The round trip also proves the names distinct: if two keys shared one, at least one would parse
// back as the other.
TEST(KeyCode, EveryKeyParsesBackFromItsOwnName) {
    for (std::size_t i = 0; i < engine::kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        const std::string_view name = KeyCodeName(key);
        ASSERT_FALSE(name.empty()) << "key " << i;
        EXPECT_EQ(ParseKeyCode(name), key) << name;
    }
}

TEST(KeyCode, NamesAsScriptsWriteThem) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    // Case is ignored, but the whole text must match: "Alpha10" is not cut down to Alpha1, nor is
    // the space in "Y " trimmed.
    const Case cases[] = {
        {"Y", KeyCode::Y},           {"n", KeyCode::N},     {"escape", KeyCode::Escape},
        {"ALPHA1", KeyCode::Alpha1}, {"F12", KeyCode::F12}, {"Keypad0", KeyCode::Keypad0},
        {"", std::nullopt},          {"Yes", std::nullopt}, {"Y ", std::nullopt},
        {"Alpha10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseKeyCode(c.name), c.key) << '"' << c.name << '"';
    }
}

TEST(KeyCode, ValueOutsideTheListIsNamedNone) {
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(250)), "None");
}

}  // namespace
