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

constexpr std::int32_t kRomSize = rom::kDemoRomSize;
constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
const std::string kUnreadableName(13, ' ');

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

    ASSERT_THAT(m_view.messages(), IsEmpty()) << m_view.messages()[0].detail;
    EXPECT_EQ(m_view.caption(), "Quillane Professional - QHRD");
    ASSERT_EQ(list2().items.size(), 354u);
    EXPECT_EQ(list2().items[0], row.firstMove);
    selectTm(row.tm);
    if (row.outcome == Outcome::SaveRefused) {
        if (row.tmShowsNothing) {
            EXPECT_EQ(list2().selected, -1);
        }
        selectMove(99);
        m_form.cmdSave_Click();
        ASSERT_EQ(m_view.messages().size(), 1u);
        EXPECT_EQ(m_view.messages()[0].text, kSaveFailure);
        EXPECT_THAT(m_view.messages()[0].detail, HasSubstr(reason(row.editorReason)));
        EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
        const ToolResult result = tool({"set", m_rom.string(), tmLabel, "100"});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, HasSubstr(reason(row.toolReason)));
        EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
        return;
    }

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
const std::string kToolNoNameTable = "profile <profile> gives no number for [Nameoffset] offset";
const std::string kNoTmTable = "key offset missing in section [Dataoffset] of profile <profile>";
const std::string kToolNoTmTable = "profile <profile> gives no number for [Dataoffset] offset";

INSTANTIATE_TEST_SUITE_P(
    BadInput, ProfileTest,
    ::testing::Values(
        ProfileCase{"Empty", [] { return std::string(); }, Outcome::LoadFails, kNoNameTable,
                    kToolNoNameTable},
        ProfileCase{"BinaryGarbage", Garbage, Outcome::LoadFails, kNoNameTable, kToolNoNameTable},
        ProfileCase{"TenMegabyteLine",
                    [] { return "; " + std::string(kTenMegabytes, 'x') + "\r\n" + Valid(); },
                    Outcome::Saves, "", ""},
        ProfileCase{"TenMegabyteValue",
                    [] { return Profile(std::string(kTenMegabytes, '9'), "4565004"); },
                    Outcome::LoadFails,
                    "the offset of move-name record 0 is outside the signed 32-bit range",
                    kToolNoNameTable},
        ProfileCase{"LineFeedOnlyLineEnds", [] { return Profile("2388129", "4565004", "\n"); },
                    Outcome::Saves, "", ""},
        // A line with "[" ends the section and is skipped, so the key is missing.
        ProfileCase{"BracketInsideTheNameoffset", [] { return Profile("2388[129", "4565004"); },
                    Outcome::LoadFails, kNoNameTable, kToolNoNameTable},
        ProfileCase{"BracketInsideTheDataoffset", [] { return Profile("2388129", "4565[004"); },
                    Outcome::SaveRefused, kNoTmTable, kToolNoTmTable},
        ProfileCase{"NameoffsetMissing", [] { return std::string("[Dataoffset]\r\noffset=1\r\n"); },
                    Outcome::LoadFails, kNoNameTable, kToolNoNameTable},
        ProfileCase{"DataoffsetMissing",
                    [] { return std::string("[Nameoffset]\r\noffset=2388129\r\n"); },
                    Outcome::SaveRefused, kNoTmTable, kToolNoTmTable},
        ProfileCase{"RevisionMissingFromItsSection", [] { return "[Rom]\r\n" + Valid(); },
                    Outcome::Saves, "", ""},
        ProfileCase{"NameoffsetNotANumber", [] { return Profile("abc", "4565004"); },
                    Outcome::LoadFails, "the name table offset \"abc\" is not a number",
                    kToolNoNameTable},
        ProfileCase{"DataoffsetNotANumber", [] { return Profile("2388129", "abc"); },
                    Outcome::SaveRefused, "the TM table offset \"abc\" is not a number",
                    kToolNoTmTable},
        ProfileCase{"RevisionNotANumber", [] { return WithRevision("abc"); }, Outcome::LoadFails,
                    "profile <profile> states revision \"abc\", which is not a number",
                    "profile <profile> states revision \"abc\", which is not a number"},
        // Reads before the start of the file give zeros: the first record is all blanks.
        ProfileCase{"NameoffsetNegative", [] { return Profile("-13", "4565004"); }, Outcome::Saves,
                    "", "", 0, kTmOffset, kUnreadableName},
        ProfileCase{"DataoffsetNegative", [] { return Profile("2388129", "-2"); },
                    Outcome::SaveRefused, "offset -2 is outside <rom>",
                    "offset -2 is outside <rom>"},
        ProfileCase{"RevisionNegative", [] { return WithRevision("-1"); }, Outcome::LoadFails,
                    "revision 0 is not covered by profile <profile>",
                    "revision 0 is not covered by profile <profile>"},
        ProfileCase{"NameoffsetFractional", [] { return Profile("2388129.4", "4565004"); },
                    Outcome::Saves, "", ""},
        // Rounded half to even.
        ProfileCase{"DataoffsetFractional", [] { return Profile("2388129", "4565005.5"); },
                    Outcome::Saves, "", "", 0, kTmOffset + 2},
        ProfileCase{"RevisionFractional", [] { return WithRevision("0.5"); }, Outcome::Saves, "",
                    ""},
        ProfileCase{"NameoffsetBeyondTwoToThe31", [] { return Profile("2147483648", "4565004"); },
                    Outcome::LoadFails,
                    "the offset of move-name record 0 is outside the signed 32-bit range",
                    kToolNoNameTable},
        ProfileCase{"DataoffsetBeyondTwoToThe31", [] { return Profile("2388129", "2147483648"); },
                    Outcome::SaveRefused,
                    "the offset of TM table entry 0 is outside the signed 32-bit range",
                    kToolNoTmTable},
        ProfileCase{"RevisionBeyondTwoToThe31", [] { return WithRevision("2147483648"); },
                    Outcome::LoadFails,
                    "profile <profile> states revision \"2147483648\", which is not a number",
                    "profile <profile> states revision \"2147483648\", which is not a number"},
        ProfileCase{"NameoffsetHexadecimal",
                    [] { return Profile(Hex("&H%X", kNameOffset), "4565004"); }, Outcome::Saves, "",
                    ""},
        ProfileCase{"DataoffsetHexadecimal",
                    [] { return Profile("2388129", Hex("0x%x", kTmOffset)); }, Outcome::Saves, "",
                    ""},
        ProfileCase{"RevisionHexadecimal", [] { return WithRevision("0x0"); }, Outcome::Saves, "",
                    ""},
        // Reads past the end of the file give zeros, like reads before its start.
        ProfileCase{"NameTablePastTheEndOfTheRom", [] { return Profile("20000000", "4565004"); },
                    Outcome::Saves, "", "", 0, kTmOffset, kUnreadableName},
        ProfileCase{"TmTablePastTheEndOfTheRom", [] { return Profile("2388129", "20000000"); },
                    Outcome::SaveRefused, "offset 20000000 is outside <rom> (16777216 bytes)",
                    "offset 20000000 is outside <rom> (16777216 bytes)"},
        // TM50's low byte is the file's last byte and its high byte lies past the end.
        ProfileCase{"Tm50EntryEndingPastTheEnd",
                    [] { return Profile("2388129", std::to_string(kRomSize - 99)); },
                    Outcome::SaveRefused, "offset 16777216 is outside <rom> (16777216 bytes)",
                    "offset 16777216 is outside <rom> (16777216 bytes)", 49, 0, "POUND", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace hardening
