/*
 * Checks which profile file is picked for a game code and revision. The table cases fill one
 * temporary folder, call LocateProfile, and expect either a path or a RomError with a telling
 * text. The FindProfile tests pass a list of folders instead and look at the returned search,
 * which holds the chosen profile and the reasons others were passed over. Profiles differ mainly
 * in the revision they state under [Rom], since that is what the lookup compares.
 */
#include "rom/hex_functions.h"
#include "rom/profile_locator.h"
#include "rom/testing/temp_dir.h"

#include <gtest/gtest.h>
#include <map>

namespace rom {
namespace {

using testing::ListTree;
using testing::TempDir;
using testing::WriteFile;

const std::string kProfile0 = "[Nameoffset]\r\noffset=1\r\n[Dataoffset]\r\noffset=2\r\n"
                              "[Rom]\r\nrevision=0\r\n";
// Has no [Dataoffset] section and is still chosen below: the lookup does not demand that a profile
// be complete.
const std::string kProfile1 = "[Rom]\r\nrevision=1\r\n[Nameoffset]\r\noffset=3\r\n";
// States no revision, so it can serve as a fallback for any revision asked for in these tests.
const std::string kNoRevision = "[Nameoffset]\r\noffset=1\r\n[Dataoffset]\r\noffset=2\r\n";

struct LookupCase {
    const char* name;
    // Maps a file name to its content; the test writes each pair into the folder before the
    // lookup.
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
    // The listing is taken after the profiles are written and compared at the end, so a lookup
    // that creates a file, even while failing, is caught.
    const auto before = ListTree(dir.path());
    if (*GetParam().chosen != '\0') {
        EXPECT_EQ(LocateProfile(dir.path(), GetParam().code, GetParam().revision),
                  dir / GetParam().chosen);
    } else {
        // Catches by hand instead of using EXPECT_THROW because the message is checked too. A
        // lookup that returns normally reaches ADD_FAILURE.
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

// Revision 1 of BPRE tries BPRE-1.ini and then BPRE.ini, and a stated revision must match in
// either file. So BPRE.ini stating 0 is refused for revision 1, while one that states none is
// accepted for revision 2. "../B" and "BP.E" have the right length, so they fail on their
// characters alone; "../B" would otherwise lead out of the folder.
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

TEST(FindProfile, TheUsersFolderComesBeforeTheShippedOne)
{
    TempDir user;
    TempDir shipped;
    WriteFile(shipped / "BPRE.ini", kProfile0);
    WriteFile(shipped / "BPRE-1.ini", kProfile1);
    WriteFile(user / "BPRE.ini", kNoRevision);
    // The order of the folders outweighs the closeness of the file name: the user's general
    // BPRE.ini wins although the shipped folder has a BPRE-1.ini made for this very revision.
    const ProfileSearch search = FindProfile({user.path(), shipped.path()}, "BPRE", 1, 1);
    EXPECT_EQ(search.profile, user / "BPRE.ini");
    EXPECT_EQ(FindProfile({user.path(), shipped.path()}, "BPRE", 0, 0).profile, user / "BPRE.ini");
}

TEST(FindProfile, AProfileForAnotherRevisionIsPassedOverWithItsReason)
{
    TempDir user;
    TempDir shipped;
    WriteFile(user / "BPRE.ini", kProfile0);
    WriteFile(shipped / "BPRE-1.ini", kProfile1);
    // The user's file states revision 0, so the search records why it does not fit and goes on to
    // the next folder instead of failing.
    const ProfileSearch search = FindProfile({user.path(), shipped.path()}, "BPRE", 1, 1);
    EXPECT_EQ(search.profile, shipped / "BPRE-1.ini");
    // ASSERT stops the test here, since reading element 0 of an empty list would be undefined.
    ASSERT_EQ(search.passedOver.size(), 1u);
    EXPECT_NE(search.passedOver[0].find("made for revision 0"), std::string::npos);
}

TEST(FindProfile, RubyAndSapphireRevisionTwoTakeRevisionOnesProfile)
{
    TempDir shipped;
    WriteFile(shipped / "AXVE-1.ini", kProfile1);
    // With 1 as the last argument, a profile stating revision 1 is accepted for a revision 2 game;
    // with 2 there, nothing fits. FindProfile then returns an empty path, where LocateProfile
    // throws.
    EXPECT_EQ(FindProfile({shipped.path()}, "AXVE", 2, 1).profile, shipped / "AXVE-1.ini");
    EXPECT_TRUE(FindProfile({shipped.path()}, "AXVE", 2, 2).profile.empty());
}

TEST(IsValidGameCode, AcceptsOnlyFourAsciiLettersOrDigits)
{
    EXPECT_TRUE(IsValidGameCode("BPRE"));
    EXPECT_TRUE(IsValidGameCode("ab12"));
    // The last literal is split because \xC9E would be read as one hex escape. It is four bytes
    // long, so it must be refused for its non-ASCII byte and not for its length.
    for (const char* code : {"", "BPR", "BPREX", "BP/E", "BP.E", "BP E", "BP-E",
                             "BP\xC9"
                             "E"}) {
        EXPECT_FALSE(IsValidGameCode(code)) << code;
    }
}

} // namespace
} // namespace rom
