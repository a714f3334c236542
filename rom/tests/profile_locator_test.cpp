#include "rom/demo_rom.h"
#include "rom/hex_functions.h"
#include "rom/profile_locator.h"
#include "rom/tests/temp_dir.h"

#include <gtest/gtest.h>
#include <map>

namespace rom {
namespace {

using testing::ListTree;
using testing::TempDir;
using testing::WriteFile;

const std::string kProfile0 = "[Nameoffset]\r\noffset=1\r\n[Dataoffset]\r\noffset=2\r\n"
                              "[Rom]\r\nrevision=0\r\n";
const std::string kProfile1 = "[Rom]\r\nrevision=1\r\n[Nameoffset]\r\noffset=3\r\n";
const std::string kNoRevision = "[Nameoffset]\r\noffset=1\r\n[Dataoffset]\r\noffset=2\r\n";

struct LookupCase {
    const char* name;
    std::map<std::string, std::string> profiles;
    const char* code;
    int revision;
    // The chosen file, or empty when the lookup fails with a text containing reason.
    const char* chosen;
    const char* reason;
};

class LocateProfileTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LocateProfileTest, ChoosesByRevisionAndChecksTheStatedOne)
{
    TempDir dir;
    for (const auto& [name, content] : GetParam().profiles) {
        WriteFile(dir / name, content);
    }
    const auto before = ListTree(dir.path());
    if (*GetParam().chosen != '\0') {
        EXPECT_EQ(LocateProfile(dir.path(), GetParam().code, GetParam().revision),
                  dir / GetParam().chosen);
    } else {
        try {
            LocateProfile(dir.path(), GetParam().code, GetParam().revision);
            ADD_FAILURE() << "the lookup succeeded";
        } catch (const RomError& error) {
            EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(ListTree(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocateProfileTest,
    ::testing::Values(
        LookupCase{"RevisionZero",
                   {{"BPRE.ini", kProfile0}, {"BPRE-1.ini", kProfile1}},
                   "BPRE",
                   0,
                   "BPRE.ini",
                   ""},
        LookupCase{"RevisionWithItsOwnProfile",
                   {{"BPRE.ini", kProfile0}, {"BPRE-1.ini", kProfile1}},
                   "BPRE",
                   1,
                   "BPRE-1.ini",
                   ""},
        LookupCase{"RevisionFallsBackAndIsRefused",
                   {{"BPRE.ini", kProfile0}},
                   "BPRE",
                   1,
                   "",
                   "revision 1 is not covered by profile"},
        LookupCase{"FallbackWithoutStatedRevision",
                   {{"BPRE.ini", kNoRevision}},
                   "BPRE",
                   2,
                   "BPRE.ini",
                   ""},
        LookupCase{"MislabelledRevisionProfile",
                   {{"BPRE.ini", kProfile0}, {"BPRE-2.ini", kProfile1}},
                   "BPRE",
                   2,
                   "",
                   "made for revision 1"},
        LookupCase{"RevisionWrittenInHex",
                   {{"BPRE-1.ini", "[Rom]\r\nrevision=&H1\r\n"}},
                   "BPRE",
                   1,
                   "BPRE-1.ini",
                   ""},
        LookupCase{"StatedRevisionNotANumber",
                   {{"BPRE.ini", "[Rom]\r\nrevision=one\r\n"}},
                   "BPRE",
                   0,
                   "",
                   "not a number"},
        LookupCase{"NoProfile",
                   {{"AXVE.ini", kProfile0}},
                   "BPRE",
                   0,
                   "",
                   "no profile for game code BPRE at"},
        LookupCase{"NoProfileForRevision", {}, "BPRE", 1, "", "BPRE-1.ini or"},
        LookupCase{"CodeWithSlash", {{"BPRE.ini", kProfile0}}, "../B", 0, "", "not a game code"},
        LookupCase{"CodeWithDot", {{"BPRE.ini", kProfile0}}, "BP.E", 0, "", "not a game code"},
        LookupCase{"CodeTooLong", {{"BPRE.ini", kProfile0}}, "BPREE", 0, "", "not a game code"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocateRomProfile, ReadsCodeAndRevisionFromTheHeader)
{
    TempDir dir;
    WriteFile(dir / "BPRE-1.ini", kProfile1);
    DemoRomLayout layout;
    layout.revision = 1;
    WriteDemoRom(dir / "rom.gba", layout);
    const RomProfile found = LocateRomProfile(dir.path(), dir / "rom.gba");
    EXPECT_EQ(found.gameCode, "BPRE");
    EXPECT_EQ(found.revision, 1);
    EXPECT_EQ(found.profile, dir / "BPRE-1.ini");
}

TEST(LocateRomProfile, HeaderTooShortForTheRevisionFails)
{
    TempDir dir;
    WriteFile(dir / "BPRE.ini", kNoRevision);
    std::string header(0xBC, '\0');
    header.replace(kGameCodeOffset, 4, "BPRE");
    WriteFile(dir / "short.gba", header);
    EXPECT_THROW(LocateRomProfile(dir.path(), dir / "short.gba"), RomError);
}

TEST(IsValidGameCode, AcceptsOnlyFourAsciiLettersOrDigits)
{
    EXPECT_TRUE(IsValidGameCode("BPRE"));
    EXPECT_TRUE(IsValidGameCode("ab12"));
    for (const char* code : {"", "BPR", "BPREX", "BP/E", "BP.E", "BP E", "BP-E",
                             "BP\xC9"
                             "E"}) {
        EXPECT_FALSE(IsValidGameCode(code)) << code;
    }
}

} // namespace
} // namespace rom
