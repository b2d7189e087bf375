#include "platform/engine/app/SystemUrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::SystemUrlOpener;

// The launcher stands in for posix_spawn: no test starts a real program.
TEST(SystemUrlOpenerTest, TheAddressIsTheOpenersOneArgumentUntouched) {
    std::vector<std::vector<std::string>> launched;
    SystemUrlOpener opener("xdg-open", [&](const std::vector<std::string>& arguments) {
        launched.push_back(arguments);
        return true;
    });
    // Characters a shell would act on are legal in an address; without a shell they are
    // only characters.
    const std::string address = "https://example.com/?a=1&b=$(reboot);c='x'*";
    EXPECT_TRUE(opener.Open(address));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", address}));
}

TEST(SystemUrlOpenerTest, ALaunchThatFailsIsReportedAsAFailure) {
    SystemUrlOpener opener("xdg-open", [](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(opener.Open("https://example.com"));
}

}  // namespace
