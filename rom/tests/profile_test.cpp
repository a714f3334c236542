// Tests of what a profile tells a user: the values with their lines, the offsets and revisions
// that are refused and why, and for a key that is not found, the lines that came close.

#include "rom/profile.h"
#include "rom/rom_error.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rom {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One profile text that lacks a usable [Nameoffset] offset, with the explanation the lookup should
// offer.
struct NearMissCase {
    const char* name;
    const char* content;
    // The one near miss expected for [Nameoffset] offset, or empty for none.
    const char* nearMiss;
};

class NearMissTest : public ::testing::TestWithParam<NearMissCase> {};

TEST_P(NearMissTest, SaysWhyALineThatCameCloseDidNotMatch)
{
    // Parses from memory, so these cases need no file; find returns the value, its line and the
    // near misses in one result.
    const ProfileLookup found =
        ProfileText::FromContent(GetParam().content).find("Nameoffset", "offset");
    EXPECT_FALSE(found.value);
    if (*GetParam().nearMiss == '\0') {
        EXPECT_THAT(found.nearMisses, IsEmpty());
    } else {
        // ElementsAre with one plain string wants exactly one near miss and its entire text, so
        // any rewording of a message must be repeated in the table below.
        EXPECT_THAT(found.nearMisses, ElementsAre(GetParam().nearMiss));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearMissTest,
    ::testing::Values(
        NearMissCase{"BlanksAroundEquals", "[Nameoffset]\r\noffset = 1\r\n",
                     "line 2: \"offset = 1\" has blanks before \"=\", so it is not the key offset"},
        NearMissCase{"BlankBeforeTheKey", "[Nameoffset]\r\n offset=1\r\n",
                     "line 2: \" offset=1\" has blanks before the key, so it is not the key "
                     "offset"},
        NearMissCase{"BlankBeforeTheHeader", " [Nameoffset]\r\noffset=1\r\n",
                     "line 1: \" [Nameoffset]\" has blanks around the header, so it opens no "
                     "section"},
        NearMissCase{"CommentWithABracket",
                     "[Nameoffset]\r\n; record 1 [after the placeholder]\r\noffset=1\r\n",
                     "line 3: \"offset=1\" comes after line 2, whose \"[\" ended section "
                     "[Nameoffset]"},
        NearMissCase{"BracketInTheValue", "[Nameoffset]\r\noffset=12[3\r\n",
                     "line 2: \"offset=12[3\" holds a \"[\", which ends section [Nameoffset] "
                     "instead of giving the value"},
        NearMissCase{"KeyInAnotherSection", "[Dataoffset]\r\noffset=9\r\n",
                     "line 2: \"offset=9\" stands in section [Dataoffset], not [Nameoffset]"},
        NearMissCase{"KeyBeforeAnyHeader", "offset=9\r\n",
                     "line 1: \"offset=9\" stands before any section header"},
        NearMissCase{"NothingClose", "[Nameoffset]\r\nlength=13\r\n", ""},
        NearMissCase{"LongerKeyIsNotClose", "[Nameoffset]\r\noffsetx=1\r\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileText, AByteOrderMarkIsNoPartOfTheFirstLine)
{
    // If the three mark bytes stayed in the line, it would not begin with "[" and would open no
    // section, so the key below it would be lost.
    const ProfileText text =
        ProfileText::FromContent("\xEF\xBB\xBF[Nameoffset]\r\noffset=2388129\r\n");
    const ProfileLookup found = text.find("Nameoffset", "offset");
    // Must be an ASSERT, because the next check dereferences the value.
    ASSERT_TRUE(found.value);
    EXPECT_EQ(*found.value, "2388129");
    EXPECT_EQ(found.line, 2);
    // Only at the start of the file: elsewhere the bytes are part of the line.
    EXPECT_FALSE(ProfileText::FromContent("[Nameoffset]\r\n\xEF\xBB\xBFoffset=1\r\n")
                     .find("Nameoffset", "offset")
                     .value);
}

// An accepted text has an offset and an empty reason; a refused one has nullopt and a part of the
// message.
struct OffsetCase {
    const char* name;
    const char* text;
    std::optional<std::int32_t> offset;
    const char* reason;
};

class OffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetTest, TakesTheFormsProfilesUseAndRefusesWhatIsNoFileOffset)
{
    std::string reason;
    EXPECT_EQ(ParseProfileOffset(GetParam().text, reason), GetParam().offset);
    // An empty expected reason matches any text, so for accepted offsets this line checks nothing;
    // it matters for the refused ones.
    EXPECT_THAT(reason, HasSubstr(GetParam().reason));
}

// The largest offset accepted is 0x7FFFFFF, because 0x08000000 is where the GBA maps the
// cartridge. For an address the message works out the offset meant: 0x0845A80C - 0x08000000 =
// 0x45A80C, or 4565004. 0x0C000000 gets no such hint. Unlike FullInt32, which rounds 12.5 to 12, a
// fraction is refused here.
INSTANTIATE_TEST_SUITE_P(
    Cases, OffsetTest,
    ::testing::Values(
        OffsetCase{"Decimal", "2388129", 2388129, ""},
        OffsetCase{"BlanksAround", " 2388129 ", 2388129, ""},
        OffsetCase{"AmpersandHex", "&H2470A1", 0x2470A1, ""},
        OffsetCase{"ZeroXHex", "0x45a80c", 0x45A80C, ""}, OffsetCase{"Zero", "0", 0, ""},
        OffsetCase{"LargestOffset", "134217727", 0x7FFFFFF, ""},
        OffsetCase{"NotANumber", "abc", std::nullopt, "\"abc\" is not a number"},
        OffsetCase{"Empty", "", std::nullopt, "\"\" is not a number"},
        OffsetCase{"Fraction", "2388129.4", std::nullopt, "\"2388129.4\" is not a whole number"},
        OffsetCase{"Negative", "-13", std::nullopt, "\"-13\" is negative"},
        OffsetCase{"TwoToThe31", "2147483648", std::nullopt, "is 2^31 or more"},
        OffsetCase{"GbaAddress", "0x0845A80C", std::nullopt,
                   "looks like a GBA address (0x845A80C), not a file offset; it stands for file "
                   "offset 4565004 (0x45A80C)"},
        OffsetCase{"FirstGbaAddress", "134217728", std::nullopt, "stands for file offset 0 (0x0)"},
        OffsetCase{"PastAnyCartridge", "0x0C000000", std::nullopt,
                   "is 0x08000000 or more, past the end of any cartridge"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileRevision, IsAWholeNumberFromZeroTo255)
{
    std::string reason;
    EXPECT_EQ(ParseProfileRevision("1", reason), 1);
    EXPECT_EQ(ParseProfileRevision("0x0", reason), 0);
    EXPECT_EQ(ParseProfileRevision(" 255", reason), 255);
    // Rounding would turn both 0.4 and 0.5 into revision 0, so fractions must be refused before
    // any rounding. 2147483648 shows that a number too large for 32 bits gets the same explanation
    // as 256.
    for (const char* text : {"0.4", "0.5", "-1", "256", "one", "2147483648"}) {
        // Cleared on each pass so that the message from the previous text cannot satisfy the
        // check.
        reason.clear();
        EXPECT_EQ(ParseProfileRevision(text, reason), std::nullopt) << text;
        EXPECT_THAT(reason, HasSubstr("a revision is a whole number from 0 to 255")) << text;
    }
}

TEST(ReadProfile, GivesEachValueWithItsLineAndEveryProblem)
{
    testing::TempDir dir;
    testing::WriteFile(dir / "p.ini", std::string("; FireRed\r\n[Nameoffset]\r\noffset=&H2470A1\r\n"
                                                  "[Dataoffset]\r\noffset=0x0845A80C\r\n"
                                                  "[Rom]\r\nrevision=0.4\r\n"));
    // Bad values do not throw: they leave their field empty and add a problem, so one read reports
    // both faults and still delivers the good name offset.
    const ProfileValues values = ReadProfile(dir / "p.ini");

    ASSERT_TRUE(values.nameOffset);
    EXPECT_EQ(values.nameOffset->value, 0x2470A1);
    EXPECT_EQ(values.nameOffset->line, 3);
    // The text is kept as written in the profile, prefix included, beside the parsed number.
    EXPECT_EQ(values.nameOffset->text, "&H2470A1");
    EXPECT_FALSE(values.tmOffset);
    EXPECT_THAT(values.tmOffsetProblem, HasSubstr("line 5: [Dataoffset] offset \"0x0845A80C\" "
                                                  "looks like a GBA address"));
    EXPECT_FALSE(values.revision);
    // Exactly two problems, in the order of their lines; the valid name offset adds none.
    EXPECT_THAT(values.problems,
                ElementsAre(HasSubstr("line 5: [Dataoffset] offset"),
                            HasSubstr("line 7: [Rom] revision \"0.4\" is not a whole number")));
}

// A file larger than any profile is refused at once, not read whole: a sparse file of 300 MB
// takes no disk, and reading it would take seconds and as much memory.
TEST(ReadProfile, AFileLargerThanAnyProfileIsRefusedUnread)
{
    testing::TempDir dir;
    const std::string head = "[Nameoffset]\noffset=1\n;";
    // Pads the profile to exactly 1 MiB, the largest size still read. The head ends in ";", so the
    // blanks form one long comment line and add no key.
    const std::string largest = head + std::string((1 << 20) - head.size(), ' ');
    ASSERT_EQ(largest.size(), 1u << 20);
    testing::WriteFile(dir / "largest.ini", largest);
    EXPECT_EQ(ReadProfile(dir / "largest.ini").nameOffset->value, 1);

    const struct {
        // The sizes are the first one refused, 1048576 + 1 = 1048577, and one so large that
        // reading it would be noticed.
        const char* name;
        std::uintmax_t size;
        const char* said;
    } cases[] = {
        {"one-byte-over.ini", (1 << 20) + 1, " is 1048577 bytes, larger than any profile"},
        {"huge.ini", 300'000'000, " is 300000000 bytes, larger than any profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file starts as a valid profile, so only its size can be the cause of the refusal.
        testing::WriteFile(dir / c.name, "[Nameoffset]\noffset=1\n");
        // Growing a file this way fills it with zeros, without writing them out on file systems
        // that support sparse files.
        std::filesystem::resize_file(dir / c.name, c.size);
        try {
            ReadProfile(dir / c.name);
            ADD_FAILURE() << "read";
        } catch (const ProfileError& error) {
            // The message must carry the full path and the exact byte count, not just the limit.
            EXPECT_THAT(error.what(), HasSubstr((dir / c.name).string() + c.said));
            EXPECT_THAT(error.what(), HasSubstr("(at most 1 MiB); it was not read"));
        }
    }
    // A device has no size to go by: it is read only as far as the largest profile.
    EXPECT_THROW(ReadProfile("/dev/zero"), ProfileError);
}

TEST(ReadProfile, AMissingKeyNamesTheLinesThatCameClose)
{
    testing::TempDir dir;
    testing::WriteFile(dir / "p.ini", std::string("[Nameoffset]\r\noffset = 1\r\n"));
    const ProfileValues values = ReadProfile(dir / "p.ini");

    // This text names the profile's path and carries the near miss along, so it can stand alone as
    // an error message; the entry in problems is shorter and leaves the path out.
    EXPECT_THAT(values.nameOffsetProblem,
                HasSubstr("key offset missing in section [Nameoffset] of profile " +
                          (dir / "p.ini").string() + "; line 2: \"offset = 1\" has blanks"));
    // Exactly one entry: the key missing from [Dataoffset] and the absent revision do not count as
    // problems, because no line came close to them. The missing TM offset is told only through
    // tmOffsetProblem.
    EXPECT_THAT(values.problems, ElementsAre(HasSubstr("[Nameoffset] offset: not found; line 2")));
    // No [Dataoffset] line at all is no near miss, only a missing key.
    EXPECT_THAT(values.tmOffsetProblem, HasSubstr("key offset missing in section [Dataoffset]"));
}

} // namespace
} // namespace rom
