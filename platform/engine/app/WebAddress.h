#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Which web addresses the game may hand to the system: absolute http and https addresses
// (privacy policy, links) and the phone store's own scheme, market:// (the store page
// behind "rate us"). An address comes from scene content or a button's argument, so it is
// checked as input from outside: a well-formed absolute address in plain ASCII, with a
// host, no user name, no space or control character, and not starting with '-' (which an
// opener program would read as an option).
class WebAddress {
public:
    static constexpr std::size_t kMaxLength = 2048;

    // Empty when the address may be opened; otherwise why not, for the log line.
    static std::optional<std::string> Refusal(std::string_view address);

    // The address as it may appear in a log line: control characters and bytes outside ASCII
    // written as \xNN (so an address cannot break the line in two), cut after 200 characters.
    static std::string Printable(std::string_view address);
};

}  // namespace engine
