// Bad offset profiles, through the editor's actions and through quillane-tm: a profile that gives
// no usable name table fails the open; one that gives no usable TM table lets the open list the
// moves but shows no move for a TM and refuses the save; forms the conversions accept work. Every
// failure gives its reason, and nothing in the test's folder changes beyond a saved entry.

#include "tests/hardening/hardening_fixture.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <random>

namespace hardening {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::int32_t kRomSize = rom::demo::kDemoRomSize;
constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
// A long line or value that still leaves the file within the largest a profile may be (1 MiB).
constexpr std::size_t kHalfMegabyte = 512 * 1024;

enum class Outcome { LoadFails, SaveRefused, Saves };

struct ProfileCase {
    const char* name;
    std::function<std::string()> profile;
    Outcome outcome;
    // The editor's message detail and quillane-tm's error; "<profile>" and "<rom>" stand for the
    // paths. Empty for a profile that works.
    std::string editorReason;
    std::string toolReason;
    // The TM index that is selected and saved, and where its entry lies when it can be saved.
    int tm = 0;
    std::int32_t entry = kTmOffset;
    // What List2 shows first after the open; the move shown for the TM is checked to be none.
    std::string firstMove = "POUND";
    bool tmShowsNothing = true;

    friend void PrintTo(const ProfileCase& row, std::ostream* out) { *out << row.name; }
};

std::string Profile(const std::string& nameOffset, const std::string& tmOffset,
                    const std::string& lineEnd = "\r\n")
{
    return "[Nameoffset]" + lineEnd + "offset=" + nameOffset + lineEnd + "[Dataoffset]" + lineEnd +
           "offset=" + tmOffset + lineEnd;
}

std::string Valid()
{
    return Profile("2388129", "4565004");
}

std::string WithRevision(const std::string& revision)
{
    return "[Rom]\r\nrevision=" + revision + "\r\n" + Valid();
}

std::string Garbage()
{
    std::mt19937 random(8);
    std::string bytes(4096, '\0');
    for (char& c : bytes) {
        c = char(random() & 0xFF);
    }
    return bytes;
}

std::string Hex(const char* format, std::int32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

class ProfileTest : public HardeningTest, public ::testing::WithParamInterface<ProfileCase> {
protected:
    std::string reason(const std::string& text) const
    {
        return editor::testing::ReplaceAll(
            editor::testing::ReplaceAll(text, "<profile>", (dataFolder() / "QHRD.ini").string()),
            "<rom>", m_rom.string());
    }

    std::filesystem::path m_rom;
};

TEST_P(ProfileTest, GivesItsOutcomeInEveryFrontEnd)
{
    const ProfileCase& row = GetParam();
    writeProfile("QHRD.ini", row.profile());
    m_rom = makeRom("demo.gba", {"QHRD", 0, kNameOffset, kTmOffset});
    FolderSnapshot expected = snapshot();
    const std::string original = editor::testing::ReadBytes(m_rom);
    const std::string tmLabel = (row.tm < 9 ? "TM0" : "TM") + std::to_string(row.tm + 1);

    open(m_rom);
    if (row.outcome == Outcome::LoadFails) {
        ASSERT_EQ(m_view.messages().size(), 1u);
        EXPECT_EQ(m_view.messages()[0].text, kLoadFailure);
        EXPECT_THAT(m_view.messages()[0].detail, HasSubstr(reason(row.editorReason)));
        EXPECT_THAT(list2().items, IsEmpty());
        EXPECT_EQ(m_view.caption(), kStartCaption);
        EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"info", m_rom.string()},
              {"set", m_rom.string(), tmLabel, "100"}}) {
            const ToolResult result = tool(command);
            EXPECT_EQ(result.status, 1) << command[0];
            EXPECT_THAT(result.err, HasSubstr(reason(row.toolReason))) << command[0];
        }
        EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
        return;
    }

    EXPECT_EQ(m_view.caption(), row.outcome == Outcome::SaveRefused
                                    ? "Quillane Professional - QHRD (read only)"
                                    : "Quillane Professional - QHRD");
    ASSERT_EQ(list2().items.size(), 354u);
    EXPECT_EQ(list2().items[0], row.firstMove);
    if (row.outcome == Outcome::SaveRefused) {
        // The ROM opened for reading only, and said why.
        ASSERT_EQ(m_view.messages().size(), 1u);
        EXPECT_EQ(m_view.messages()[0].icon, editor::MessageIcon::Information);
        EXPECT_THAT(m_view.messages()[0].detail, HasSubstr(reason(row.editorReason)));
        selectTm(row.tm);
        if (row.tmShowsNothing) {
            EXPECT_EQ(list2().selected, -1);
        }
        // Nothing that would edit is offered; the action itself, should anything run it,
        // refuses.
        EXPECT_FALSE(list2().enabled);
        EXPECT_FALSE(m_view.saveEnabled());
        m_form.cmdSave_Click();
        ASSERT_EQ(m_view.messages().size(), 2u);
        EXPECT_EQ(m_view.messages()[1].text, kSaveFailure);
        EXPECT_THAT(m_view.messages()[1].detail, HasSubstr(reason(row.editorReason)));
        EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
        const ToolResult result = tool({"set", m_rom.string(), tmLabel, "100"});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, HasSubstr(reason(row.toolReason)));
        EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
        return;
    }

    ASSERT_THAT(m_view.messages(), IsEmpty()) << m_view.messages()[0].detail;
    selectTm(row.tm);
    selectMove(99);
    m_form.cmdSave_Click();
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kSaveSuccess) << m_view.messages()[0].detail;
    std::string bytes = original;
    bytes[std::size_t(row.entry)] = char(100);
    bytes[std::size_t(row.entry) + 1] = 0;
    expected["demo.gba"] = "file:" + bytes;
    EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
    const ToolResult result = tool({"set", m_rom.string(), tmLabel, "354"});
    EXPECT_EQ(result.status, 0) << result.err;
    bytes[std::size_t(row.entry)] = char(0x62);
    bytes[std::size_t(row.entry) + 1] = 0x01;
    expected["demo.gba"] = "file:" + bytes;
    EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
}

const std::string kNoNameTable = "key offset missing in section [Nameoffset] of profile <profile>";
const std::string kNoTmTable = "key offset missing in section [Dataoffset] of profile <profile>";

ProfileCase Fails(const char* name, std::function<std::string()> profile, const std::string& reason)
{
    return ProfileCase{name, std::move(profile), Outcome::LoadFails, reason, reason};
}

ProfileCase Refused(const char* name, std::function<std::string()> profile,
                    const std::string& reason)
{
    return ProfileCase{name, std::move(profile), Outcome::SaveRefused, reason, reason};
}

ProfileCase Works(const char* name, std::function<std::string()> profile,
                  std::int32_t entry = kTmOffset)
{
    return ProfileCase{name, std::move(profile), Outcome::Saves, "", "", 0, entry};
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, ProfileTest,
    ::testing::Values(
        Fails(
            "Empty", [] { return std::string(); }, kNoNameTable),
        Fails("BinaryGarbage", Garbage, kNoNameTable),
        Works("HalfMegabyteLine",
              [] { return "; " + std::string(kHalfMegabyte, 'x') + "\r\n" + Valid(); }),
        Fails(
            "HalfMegabyteValue", [] { return Profile(std::string(kHalfMegabyte, '9'), "4565004"); },
            "line 2: [Nameoffset] offset \"999"),
        // A file larger than any profile is refused unread, with its size.
        Fails(
            "TenMegabyteLine",
            [] { return "; " + std::string(kTenMegabytes, 'x') + "\r\n" + Valid(); },
            "profile <profile> is " + std::to_string(kTenMegabytes + 4 + Valid().size()) +
                " bytes, larger than any profile could be (at most 1 MiB); it was not read"),
        Works("LineFeedOnlyLineEnds", [] { return Profile("2388129", "4565004", "\n"); }),
        // Only a byte-order mark at the very start is skipped: it is no part of the text.
        Works("ByteOrderMark", [] { return "\xEF\xBB\xBF" + Valid(); }),
        // A line with "[" ends the section and is skipped, so the key is missing; the message
        // says which line did it.
        Fails(
            "BracketInsideTheNameoffset", [] { return Profile("2388[129", "4565004"); },
            kNoNameTable + "; line 2: \"offset=2388[129\" holds a \"[\""),
        Refused(
            "BracketInsideTheDataoffset", [] { return Profile("2388129", "4565[004"); },
            kNoTmTable + "; line 4: \"offset=4565[004\" holds a \"[\""),
        Fails(
            "CommentHoldingABracket",
            [] { return "[Nameoffset]\r\n; see [notes]\r\noffset=2388129\r\n"; },
            kNoNameTable + "; line 3: \"offset=2388129\" comes after line 2, whose \"[\" ended "
                           "section [Nameoffset]"),
        Fails(
            "BlanksAroundTheEquals", [] { return "[Nameoffset]\r\noffset = 2388129\r\n"; },
            kNoNameTable + "; line 2: \"offset = 2388129\" has blanks before \"=\""),
        Fails(
            "NameoffsetMissing", [] { return std::string("[Dataoffset]\r\noffset=1\r\n"); },
            kNoNameTable + "; line 2: \"offset=1\" stands in section [Dataoffset], not "
                           "[Nameoffset]"),
        Refused(
            "DataoffsetMissing", [] { return std::string("[Nameoffset]\r\noffset=2388129\r\n"); },
            kNoTmTable),
        Works("RevisionMissingFromItsSection", [] { return "[Rom]\r\n" + Valid(); }),
        Fails(
            "NameoffsetNotANumber", [] { return Profile("abc", "4565004"); },
            "profile <profile> line 2: [Nameoffset] offset \"abc\" is not a number"),
        Refused(
            "DataoffsetNotANumber", [] { return Profile("2388129", "abc"); },
            "profile <profile> line 4: [Dataoffset] offset \"abc\" is not a number"),
        Fails(
            "RevisionNotANumber", [] { return WithRevision("abc"); },
            "profile <profile> line 2: [Rom] revision \"abc\" is not a number"),
        Fails(
            "NameoffsetNegative", [] { return Profile("-13", "4565004"); },
            "[Nameoffset] offset \"-13\" is negative"),
        Refused(
            "DataoffsetNegative", [] { return Profile("2388129", "-2"); },
            "[Dataoffset] offset \"-2\" is negative"),
        Fails(
            "RevisionNegative", [] { return WithRevision("-1"); },
            "[Rom] revision \"-1\" is negative"),
        Fails(
            "NameoffsetFractional", [] { return Profile("2388129.4", "4565004"); },
            "[Nameoffset] offset \"2388129.4\" is not a whole number"),
        Refused(
            "DataoffsetFractional", [] { return Profile("2388129", "4565005.5"); },
            "[Dataoffset] offset \"4565005.5\" is not a whole number"),
        Fails(
            "RevisionFractional", [] { return WithRevision("0.4"); },
            "[Rom] revision \"0.4\" is not a whole number; a revision is a whole number from "
            "0 to 255"),
        Fails(
            "NameoffsetBeyondTwoToThe31", [] { return Profile("2147483648", "4565004"); },
            "[Nameoffset] offset \"2147483648\" is 2^31 or more"),
        Refused(
            "DataoffsetBeyondTwoToThe31", [] { return Profile("2388129", "2147483648"); },
            "[Dataoffset] offset \"2147483648\" is 2^31 or more"),
        Fails(
            "RevisionBeyondTwoToThe31", [] { return WithRevision("2147483648"); },
            "[Rom] revision \"2147483648\" is 2^31 or more"),
        // An offset written like a pointer is a GBA address, not the file offset it stands for.
        Fails(
            "NameoffsetAGbaAddress", [] { return Profile("0x082470A1", "4565004"); },
            "[Nameoffset] offset \"0x082470A1\" looks like a GBA address (0x82470A1), not a file "
            "offset; it stands for file offset 2388129 (0x2470A1)"),
        Refused(
            "DataoffsetAGbaAddress", [] { return Profile("2388129", "0x0845A80C"); },
            "it stands for file offset 4565004 (0x45A80C)"),
        Works("NameoffsetHexadecimal", [] { return Profile(Hex("&H%X", kNameOffset), "4565004"); }),
        Works("DataoffsetHexadecimal", [] { return Profile("2388129", Hex("0x%x", kTmOffset)); }),
        Works("RevisionHexadecimal", [] { return WithRevision("0x0"); }),
        // Reads are honest: a table that lies (partly) outside the file is no table.
        Fails(
            "NameTablePastTheEndOfTheRom", [] { return Profile("20000000", "4565004"); },
            "profile <profile> line 2 gives 0x1312CF3: fails: it would lie at "
            "19999987..20004602 (0x1312CF3..0x1313EFA), outside the file (16777216 bytes)"),
        // A TM table that cannot be verified leaves the ROM open for reading only.
        Refused(
            "TmTablePastTheEndOfTheRom", [] { return Profile("2388129", "20000000"); },
            "profile <profile> line 4 gives 0x1312D00: fails: it would lie at "
            "20000000..20000116 (0x1312D00..0x1312D74), outside the file (16777216 bytes)"),
        // TM50's low byte is the file's last byte and its high byte lies past the end.
        Refused(
            "Tm50EntryEndingPastTheEnd",
            [] { return Profile("2388129", std::to_string(kRomSize - 99)); },
            "it would lie at 16777117..16777233")),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace hardening
