/*
 * Pins down which addresses WebAddress accepts and the exact wording used for the ones it turns
 * away. Refusal returns nothing for an acceptable address and otherwise one reason, so both tables
 * compare against an optional string. Printable is tested apart from it, as the form in which an
 * address can go into a log line.
 */
#include "platform/engine/app/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::WebAddress;

TEST(WebAddressTest, WellFormedWebAndStoreAddressesPass) {
    // The list covers an upper-case scheme and host, a port, a bracketed IPv6 host, punctuation in
    // a query, and a market address whose host is not a domain name.
    for (const char* address : {
             "https://example.com",
             "http://example.com/",
             "HTTPS://Example.COM:8443/a/b?q=1&r=%2F#top",
             "https://[2001:db8::1]:443/path",
             "https://example.com/search?q=(dino);x=$1,y=*!'~",
             "market://details?id=com.dino.shooter",
         }) {
        EXPECT_EQ(WebAddress::Refusal(address), std::nullopt) << address;
    }
}

TEST(WebAddressTest, EverythingElseIsRefusedWithItsReason) {
    struct Case {
        std::string address;
        const char* reason;
    };
    // Each entry expects one reason even where several might apply. The reason texts are compared
    // whole, so rewording a message means changing this table too. The port entries sit on either
    // side of the valid range: 0 and 65536 are refused, as is a colon with no digits after it.
    const Case cases[] = {
        {"", "it is empty"},
        {"https://example.com/" + std::string(2048, 'a'), "it is longer than 2048 characters"},
        {"-https://example.com", "it starts with '-'"},
        {"https://example.com/\tx", "it holds a control character"},
        {"https://example.com/\x7f", "it holds a control character"},
        {"https://example.com/caf\xc3\xa9",
         "it holds a character outside ASCII (percent-encode it)"},
        {"https://example.com/a b", "it holds a space"},
        {"example.com/page", "it is not an absolute address"},
        {"1http://example.com", "it is not an absolute address"},
        {"ht_tp://example.com", "it is not an absolute address"},
        {"file:///etc/passwd", "the scheme \"file\" is not http, https or market"},
        {"javascript:alert(1)", "the scheme \"javascript\" is not http, https or market"},
        {"intent://scan/#Intent;end", "the scheme \"intent\" is not http, https or market"},
        {"https:example.com", "it has no \"//\" after \"https:\""},
        {"https:///etc/passwd", "it names no host"},
        {"https://:443/", "it names no host"},
        {"https://store.example@evil.example/", "it carries a user name before its host"},
        {"https://example.com:0/", "its port is not a number from 1 to 65535"},
        {"https://example.com:65536/", "its port is not a number from 1 to 65535"},
        {"https://example.com:/", "its port is not a number from 1 to 65535"},
        {"https://[2001:db8::g]/", "its host is a malformed IPv6 address"},
        {"https://[2001:db8::1/", "its host is a malformed IPv6 address"},
        {"https://exa!mple.com/", "its host holds '!'"},
        {"https://example.com/%zz",
         "it holds a '%' that is not followed by two hexadecimal digits"},
        {"https://example.com/%2", "it holds a '%' that is not followed by two hexadecimal digits"},
        {"https://example.com/<script>", "it holds '<', which an address must percent-encode"},
        {"https://example.com/\"quoted\"", "it holds '\"', which an address must percent-encode"},
        {"https://example.com/a\\b", "it holds '\\', which an address must percent-encode"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebAddress::Refusal(c.address), std::optional<std::string>(c.reason))
            << c.address;
    }
}

TEST(WebAddressTest, PrintableEscapesWhatWouldBreakALogLineAndCutsLongAddresses) {
    // Each byte outside printable ASCII becomes \x and two lower-case hexadecimal digits, so a
    // carriage return turns into the four characters \x0d and cannot end the line.
    EXPECT_EQ(WebAddress::Printable("https://x/\r\nSet: 1\x7f\xc3"),
              "https://x/\\x0d\\x0aSet: 1\\x7f\\xc3");
    // The cut keeps the first 200 characters and adds three dots, so 250 characters come out as
    // 203.
    EXPECT_EQ(WebAddress::Printable(std::string(250, 'a')), std::string(200, 'a') + "...");
}

}  // namespace
