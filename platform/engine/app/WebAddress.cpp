/*
 * Decides whether an address may be opened, and makes addresses fit for a log line. Refusal works
 * from left to right: whole-string checks, then the scheme, the authority (host and port), and
 * last the path, query and fragment. The first rule broken ends the check, and its reason is
 * returned as a phrase that can follow the address in a sentence. An empty optional means
 * accepted, in the helpers as well.
 */
#include "platform/engine/app/WebAddress.h"

#include <array>
#include <cctype>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kAllowedSchemes = {"http", "https", "market"};
constexpr std::size_t kPrintableLength = 200;

// The ranges are written out so that the answer does not depend on the C locale, and a negative
// char is simply not a letter.
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// RFC 3986 unreserved characters, the ones a host name may use.
bool IsUnreserved(char c) {
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
// Everything a path, query or fragment may hold besides percent escapes.
bool IsPathCharacter(char c) {
    // '%' is missing from the set on purpose: the caller must check the two digits after it.
    // Quotes, angle brackets and backslashes are missing too, so they are refused.
    return IsUnreserved(c) ||
           std::string_view(":/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::optional<std::string> CheckPort(std::string_view port) {
    // Five digits at most keep the value below 100000, so the sum cannot overflow. Leading zeros
    // pass: "00080" is read as 80.
    if (port.empty() || port.size() > 5) {
        return "its port is not a number from 1 to 65535";
    }
    int value = 0;
    for (const char c : port) {
        if (!IsDigit(c)) {
            return "its port is not a number from 1 to 65535";
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return "its port is not a number from 1 to 65535";
    }
    return std::nullopt;
}

// Takes the text between "//" and the first '/', '?' or '#', and splits it into a host and an
// optional port. A colon with nothing after it is refused, because CheckPort does not accept an
// empty port.
std::optional<std::string> CheckAuthority(std::string_view authority) {
    if (authority.empty()) {
        return "it names no host";
    }
    if (authority.find('@') != std::string_view::npos) {
        // "https://store.example@elsewhere.example" shows one host and opens another.
        return "it carries a user name before its host";
    }
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host holds colons of its own, so it must be handled before the search for the
    // port's colon. In "[::1]:8080" the bracket closes at 4, the rest is ":8080" and the port is
    // "8080".
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        // Position 1 means "[]", with nothing between the brackets.
        if (close == std::string_view::npos || close == 1) {
            return "its host is a malformed IPv6 address";
        }
        for (const char c : host.substr(1, close - 1)) {
            if (!IsHex(c) && c != ':' && c != '.') {
                return "its host is a malformed IPv6 address";
            }
        }
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return "its host is a malformed IPv6 address";
        }
        if (!rest.empty()) {
            port = rest.substr(1);
            if (auto refusal = CheckPort(port)) {
                return refusal;
            }
        }
        return std::nullopt;
    }
    // The split is at the first colon, so a second one lands in the port and fails its digit
    // check: "a:1:2" has the port "1:2".
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (auto refusal = CheckPort(port)) {
            return refusal;
        }
    }
    // An authority such as ":80" is not empty, yet its host is.
    if (host.empty()) {
        return "it names no host";
    }
    for (const char c : host) {
        // Percent escapes are refused in a host, since '%' is not an unreserved character.
        if (!IsUnreserved(c)) {
            return fmt::format("its host holds '{}'", c);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WebAddress::Refusal(std::string_view address) {
    if (address.empty()) {
        return "it is empty";
    }
    if (address.size() > kMaxLength) {
        return fmt::format("it is longer than {} characters", kMaxLength);
    }
    if (address.front() == '-') {
        return "it starts with '-'";
    }
    // This pass covers the whole address before it is taken apart, so the later reasons that quote
    // a single character quote only printable ASCII.
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return "it holds a control character";
        }
        if (byte >= 0x80) {
            return "it holds a character outside ASCII (percent-encode it)";
        }
        if (c == ' ') {
            return "it holds a space";
        }
    }

    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(address.front())) {
        return "it is not an absolute address";
    }
    const std::string_view schemeText = address.substr(0, colon);
    for (const char c : schemeText) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') {
            return "it is not an absolute address";
        }
    }
    // Schemes ignore case, so "HTTPS" is compared, and named in the reasons below, as "https".
    const std::string scheme = Lower(schemeText);
    bool allowed = false;
    for (const std::string_view candidate : kAllowedSchemes) {
        allowed = allowed || scheme == candidate;
    }
    if (!allowed) {
        return fmt::format("the scheme \"{}\" is not http, https or market", scheme);
    }

    const std::string_view afterScheme = address.substr(colon + 1);
    if (afterScheme.substr(0, 2) != "//") {
        return fmt::format("it has no \"//\" after \"{}:\"", scheme);
    }
    const std::string_view rest = afterScheme.substr(2);
    // With no delimiter this is npos and the authority is all of the rest. A backslash is no
    // delimiter, so "host\path" stays in one piece and is refused for its host.
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    if (auto refusal = CheckAuthority(rest.substr(0, authorityEnd))) {
        return refusal;
    }
    if (authorityEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tail = rest.substr(authorityEnd);
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (c == '%') {
            // The bound is tested before the digits are read: in "/%4" the '%' is at 1 and the
            // size is 3, so 1 + 2 >= 3 refuses it.
            if (i + 2 >= tail.size() || !IsHex(tail[i + 1]) || !IsHex(tail[i + 2])) {
                return "it holds a '%' that is not followed by two hexadecimal digits";
            }
            // Skips the two digits; the loop's own increment steps past the '%'.
            i += 2;
            continue;
        }
        if (!IsPathCharacter(c)) {
            return fmt::format("it holds '{}', which an address must percent-encode", c);
        }
    }
    return std::nullopt;
}

// The cut counts bytes of the input, not of the output: 300 line feeds become 200 escapes of four
// characters and the three dots, 803 characters in all.
std::string WebAddress::Printable(std::string_view address) {
    std::string printable;
    const bool cut = address.size() > kPrintableLength;
    for (const char c : address.substr(0, kPrintableLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            printable += fmt::format("\\x{:02x}", byte);
        } else {
            printable += c;
        }
    }
    if (cut) {
        printable += "...";
    }
    return printable;
}

}  // namespace engine
