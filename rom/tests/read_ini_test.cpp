/*
 * Fixes the rules by which ReadIniValue finds one key in a profile and what it does to the file
 * system on the way. The table cases write a profile, look up a section and key, and compare the
 * returned string. The remaining tests cover a profile that is absent or cannot be read, which
 * raises ProfileError, and check that a lookup creates nothing and leaves content and permissions
 * as they were.
 */
#include "rom/read_ini.h"
#include "rom/testing/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace rom {
namespace {

using testing::ListTree;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct LookupCase {
    const char* name;
    const char* content;
    const char* section;
    const char* key;
    // An empty string stands both for a key that was not found and for a key with an empty value;
    // the function's result does not tell them apart.
    const char* expected;
};

class ReadIniValueTest : public ::testing::TestWithParam<LookupCase> {
protected:
    // Belongs to the fixture, so each case gets its own folder object and no profile from another
    // case.
    TempDir m_dir;
};

TEST_P(ReadIniValueTest, FindsTheFirstKeyOfTheWantedSection)
{
    const auto profile = m_dir / "BPRE.ini";
    WriteFile(profile, std::string(GetParam().content));
    EXPECT_EQ(ReadIniValue(profile, GetParam().section, GetParam().key), GetParam().expected);
}

// Section and key names match in any case, but the value keeps its case and its blanks: "offset=
// 12 " gives " 12 ". The first matching key decides even when its value is empty, so "offset="
// hides a later "offset=3". In BracketEndsTheSection the "[" in "[7" closes the section, and the
// "offset=8" after it is no longer found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadIniValueTest,
    ::testing::Values(
        LookupCase{"Plain", "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=4565004\r\n",
                   "Nameoffset", "offset", "2388129"},
        LookupCase{"SecondSection",
                   "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=4565004\r\n",
                   "Dataoffset", "offset", "4565004"},
        LookupCase{"HeaderInCapitals", "[NAMEOFFSET]\r\noffset=1\r\n", "Nameoffset", "offset", "1"},
        LookupCase{"HeaderInLowerCase", "[nameoffset]\r\noffset=1\r\n", "Nameoffset", "offset",
                   "1"},
        LookupCase{"BlankBeforeHeader", " [Nameoffset]\r\noffset=1\r\n", "Nameoffset", "offset",
                   ""},
        LookupCase{"BlankAfterHeader", "[Nameoffset] \r\noffset=1\r\n", "Nameoffset", "offset", ""},
        LookupCase{"KeyInCapitals", "[Nameoffset]\r\nOffset=123\r\n", "Nameoffset", "offset",
                   "123"},
        LookupCase{"BlanksAroundEquals", "[Nameoffset]\r\noffset = 5\r\n", "Nameoffset", "offset",
                   ""},
        LookupCase{"LongerKey", "[Nameoffset]\r\noffsetx=5\r\n", "Nameoffset", "offset", ""},
        LookupCase{"IndentedKey", "[Nameoffset]\r\n offset=5\r\n", "Nameoffset", "offset", ""},
        LookupCase{"ValueUntrimmed", "[Nameoffset]\r\noffset= 12 \r\n", "Nameoffset", "offset",
                   " 12 "},
        LookupCase{"ValueKeepsItsCase", "[Rom]\r\nName=FireRed\r\n", "rom", "NAME", "FireRed"},
        LookupCase{"FirstOfTwoKeys", "[Nameoffset]\r\noffset=1\r\noffset=2\r\n", "Nameoffset",
                   "offset", "1"},
        LookupCase{"FirstOfTwoSections", "[Nameoffset]\r\noffset=1\r\n[Nameoffset]\r\noffset=2\r\n",
                   "Nameoffset", "offset", "1"},
        LookupCase{"KeyBeforeAnyHeader", "offset=9\r\n[Nameoffset]\r\n", "Nameoffset", "offset",
                   ""},
        LookupCase{"KeyInAnotherSection", "[Dataoffset]\r\noffset=9\r\n", "Nameoffset", "offset",
                   ""},
        LookupCase{"BracketEndsTheSection", "[Nameoffset]\r\noffset=[7\r\noffset=8\r\n",
                   "Nameoffset", "offset", ""},
        LookupCase{"MissingKey", "[Nameoffset]\r\nlength=13\r\n", "Nameoffset", "offset", ""},
        LookupCase{"EmptyFile", "", "Nameoffset", "offset", ""},
        LookupCase{"LineFeedsOnly", "[Nameoffset]\noffset=42\n", "Nameoffset", "offset", "42"},
        LookupCase{"NoFinalLineEnd", "[Nameoffset]\r\noffset=42", "Nameoffset", "offset", "42"},
        LookupCase{"EmptyValue", "[Nameoffset]\r\noffset=\r\noffset=3\r\n", "Nameoffset", "offset",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadIniValue, MissingProfileFailsAndLeavesNoFileBehind)
{
    TempDir dir;
    // Data exists and NoData does not, so the two lookups cover a missing file in a real folder
    // and a missing folder.
    std::filesystem::create_directory(dir / "Data");
    EXPECT_THROW(ReadIniValue(dir / "Data" / "ABCD.ini", "Nameoffset", "offset"), ProfileError);
    EXPECT_THROW(ReadIniValue(dir / "NoData" / "ABCD.ini", "Nameoffset", "offset"), ProfileError);
    // Opening a file for writing or appending would create ABCD.ini here; the listing must still
    // hold nothing but the Data folder.
    EXPECT_EQ(ListTree(dir.path()), std::set<std::string>{"Data"});
}

TEST(ReadIniValue, UnreadableProfileFails)
{
    TempDir dir;
    // A folder under the profile's name exists but cannot be read as a file. This works for the
    // root user too, whom permission bits would not stop.
    std::filesystem::create_directory(dir / "BPRE.ini");
    EXPECT_THROW(ReadIniValue(dir / "BPRE.ini", "Nameoffset", "offset"), ProfileError);
}

TEST(ReadIniValue, ReadTouchesNeitherContentNorPermissions)
{
    TempDir dir;
    const auto profile = dir / "BPRE.ini";
    const std::string content = "[Nameoffset]\r\noffset=1\r\n";
    WriteFile(profile, content);
    ::chmod(profile.c_str(), 0400);
    // The file is now read-only for its owner, so for an ordinary user this lookup succeeds only
    // if the file is opened for reading alone.
    EXPECT_EQ(ReadIniValue(profile, "Nameoffset", "offset"), "1");
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat info {};
    ::stat(profile.c_str(), &info);
    // st_mode also holds the file type; the mask keeps the nine permission bits, which must still
    // be 0400.
    EXPECT_EQ(info.st_mode & 0777, 0400u);
    EXPECT_EQ(ReadFile(profile), content);
}

} // namespace
} // namespace rom
