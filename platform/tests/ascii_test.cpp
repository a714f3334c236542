#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Only A..Z and a..z change; the bytes of a UTF-8 letter, digits and signs stay as they are.
TEST(AsciiCase, FoldsOnlyAsciiLetters)
{
    EXPECT_EQ(asciiLower("BTYPE [NameOffset] Ice Beam 0x1F"), "btype [nameoffset] ice beam 0x1f");
    EXPECT_EQ(asciiUpper("btype [nameoffset] ice beam 0x1f"), "BTYPE [NAMEOFFSET] ICE BEAM 0X1F");
    EXPECT_EQ(asciiLower("\xC3\x89LAN @[`{"), "\xC3\x89lan @[`{");
    EXPECT_EQ(asciiUpper("\xC3\xA9lan @[`{"), "\xC3\xA9LAN @[`{");
}

TEST(AsciiCase, EqualityIgnoresOnlyAsciiCase)
{
    EXPECT_TRUE(equalsIgnoringAsciiCase("True", "tRUE"));
    EXPECT_TRUE(equalsIgnoringAsciiCase("", ""));
    EXPECT_FALSE(equalsIgnoringAsciiCase("True", "Tru"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9")); // E and e with acute
    EXPECT_FALSE(equalsIgnoringAsciiCase("@", "`"));               // 0x20 apart, not letters
}

} // namespace
} // namespace platform
