// pc_utf8_test.cpp - UTF-8 decoding: every length, every kind of damage,
// sequences cut short; and encoding back.
#include <gtest/gtest.h>

#include <string>

#include "pc/pc_utf8.h"

namespace {

// The return value has three outcomes the table checks: the byte count of a complete character, 0
// for a malformed sequence, and -1 for bytes that end before the character does, even when what is
// there is valid so far.
TEST(PcUtf8, Decode)
{
    const struct {
        const char* name;
        std::string bytes;
        int length;
        char32_t c;
    } cases[] = {
        {"ASCII", "A", 1, U'A'},
        {"two bytes", "\xC3\xA9", 2, 0xE9},
        {"three bytes", "\xE2\x94\x80", 3, 0x2500},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"the last character", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"a stray continuation byte", "\x80", 0, 0},
        {"overlong two bytes", "\xC0\xAF", 0, 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0, 0},
        {"a surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"no such lead byte", "\xF8\x88\x80\x80\x80", 0, 0},
        {"a continuation byte missing", "\xE2\x41\x80", 0, 0},
        {"cut short", "\xE2\x94", -1, 0},
        {"cut after the lead byte", "\xF0", -1, 0},
    };
    for (const auto& c : cases) {
        char32_t got = 0;
        EXPECT_EQ(pc_utf8_decode(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), &got),
                  c.length)
            << c.name;
        // The decoded character is compared only when the input was accepted; after a rejection or
        // a short sequence its value is not part of what is tested.
        if (c.length > 0) {
            EXPECT_EQ(got, c.c) << c.name;
        }
    }
}

TEST(PcUtf8, EncodeRoundTrip)
{
    // The values sit on either side of the two-to-three and three-to-four byte boundaries and at
    // the top of the range, so every encoded length is written and read back.
    for (char32_t c : {0x41u, 0xE9u, 0x7FFu, 0x800u, 0x2500u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        std::string bytes;
        pc_utf8_append(c, &bytes);
        char32_t back = 0;
        // The decoder must consume exactly the bytes the encoder appended, no more and no fewer.
        EXPECT_EQ(pc_utf8_decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &back),
                  static_cast<int>(bytes.size()));
        EXPECT_EQ(back, c);
    }
    // The string starts empty, so the comparison shows that the replacement is all that gets
    // written.
    std::string bad;
    pc_utf8_append(0xD800, &bad);
    EXPECT_EQ(bad, "\xEF\xBF\xBD") << "a surrogate is written as U+FFFD";
}

}  // namespace
