// Addresses from scene content and buttons: only well-formed http, https and store addresses
// pass, and the printable form never breaks a log line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/app/WebAddress.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const auto refusal = engine::WebAddress::Refusal(address);
    if (!refusal) {
        // Without "://" find gives npos and substr takes the whole text, so a bare "http" would
        // look like a good scheme; that is why the check below also asks for the separator itself.
        std::string scheme(address.substr(0, address.find("://")));
        for (char& c : scheme) {
            // Only A to Z are lowered, independent of the locale, so "HTTPS" counts as "https".
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        fuzz::Check(address.find("://") != std::string_view::npos &&
                        (scheme == "http" || scheme == "https" || scheme == "market"),
                    "only http, https and market addresses are opened");
        fuzz::Check(address.size() <= engine::WebAddress::kMaxLength, "an opened address is short");
        for (const char c : address) {
            const auto byte = static_cast<unsigned char>(c);
            // The bounds shut out the space (0x20) and DEL (0x7f) as well as control and non-ASCII
            // bytes.
            fuzz::Check(byte > 0x20 && byte < 0x7f, "an opened address is plain visible ASCII");
        }
    } else {
        fuzz::Check(!refusal->empty(), "a refusal says why");
    }
    // Done for accepted and refused addresses alike; unlike above, a space is allowed here.
    const std::string printable = engine::WebAddress::Printable(address);
    for (const char c : printable) {
        const auto byte = static_cast<unsigned char>(c);
        fuzz::Check(byte >= 0x20 && byte < 0x7f, "the printable form stays on one line");
    }
    return 0;
}
