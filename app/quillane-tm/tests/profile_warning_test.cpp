// Every command that opens a ROM says on standard error, one line each, when the user's profile
// was passed over or overruled: a value it cannot use, a key it lacks, a place past the end of
// the file, a revision it is not made for, a place the game's own code reads elsewhere. Each
// line names the profile, its line and what was used instead; the command goes on with that.

#include "rom/demo/demo_rom.h"
#include "rom/offset_text.h"
#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using rom::testing::TempDir;
using rom::testing::WriteFile;
using ::testing::HasSubstr;

using Result = rom::testing::ProgramResult;

// The FireRed demo's places: move 1's name record and the TM01 entry.
const rom::demo::DemoRomLayout kLayout;
const std::string kNames = std::to_string(kLayout.nameOffset);
const std::string kTm = std::to_string(kLayout.tmOffset);
// PROFILE stands for the user's profile, DATA for the shipped one.
const std::string kTmUsed = "the TM table at " + rom::HexOffset(kLayout.tmOffset) +
                            ", found by the game's routine IsHMMove at ";

struct ProfileCase {
    const char* name;
    std::string profile;
    // The line said, up to where its details begin, and what it goes on to say.
    std::string says;
    std::string then;
    // A hack's layout, whose routines read tables moved elsewhere.
    bool movedTables = false;

    friend void PrintTo(const ProfileCase& row, std::ostream* out) { *out << row.name; }
};

const ProfileCase kProfiles[] = {
    {"BadValue", "[Nameoffset]\noffset=" + kNames + "\n[Dataoffset]\noffset=abc\n",
     "quillane-tm: profile PROFILE line 4: [Dataoffset] offset \"abc\" is not a number; ", kTmUsed},
    {"MissingKey", "[Nameoffset]\noffset=" + kNames + "\n",
     "quillane-tm: key offset missing in section [Dataoffset] of profile PROFILE; line 2: ",
     kTmUsed},
    {"PastTheEnd", "[Nameoffset]\noffset=" + kNames + "\n[Dataoffset]\noffset=33554000\n",
     "quillane-tm: profile PROFILE line 4 gives 0x1FFFE50 for the TM table, which fails: it would "
     "lie at 33554000..33554116 (0x1FFFE50..0x1FFFEC4), outside the file (16777216 bytes); ",
     kTmUsed},
    {"Revision",
     "[Rom]\nrevision=1\n[Nameoffset]\noffset=" + kNames + "\n[Dataoffset]\noffset=" + kTm + "\n",
     "quillane-tm: revision 0 is not covered by profile PROFILE line 2, which is made for "
     "revision 1; profile DATA is used instead",
     ""},
    // The item table one record off: item 0 holds item 1's id.
    {"ItemsFailTheirCheck",
     "[Nameoffset]\noffset=" + kNames + "\n[Dataoffset]\noffset=" + kTm +
         "\n[Items]\noffset=" + std::to_string(0x3DB028 + 44) + "\n",
     "quillane-tm: profile PROFILE line 6 gives 0x3DB054 for the item table, which fails: item 0 "
     "holds the id 1; ",
     "the item table at 0x3DB028, found by the game's routine ItemId_GetBattleFunc at "},
    {"MoveDescriptionsBadValue",
     "[Nameoffset]\noffset=" + kNames + "\n[Dataoffset]\noffset=" + kTm +
         "\n[Movedescriptions]\noffset=abc\n",
     "quillane-tm: profile PROFILE line 6: [Movedescriptions] offset \"abc\" is not a number; ",
     "the move-description table at 0x4886E8, found by the game's routine "},
    {"Overruled", "[Nameoffset]\noffset=" + kNames + "\n[Dataoffset]\noffset=" + kTm + "\n",
     "quillane-tm: profile PROFILE line 4 gives " + rom::HexOffset(kLayout.tmOffset) +
         " for the TM table; the game's routine IsHMMove at ",
     " read " + rom::HexOffset(rom::demo::DemoMovedTmOffset(kLayout)) + ", which is used instead",
     true},
};

struct CommandCase {
    const char* name;
    // ROM stands for the ROM's path, OTHER for a copy of it.
    std::vector<std::string> args;
};

const CommandCase kCommands[] = {
    {"Info", {"info", "ROM"}},
    {"List", {"list", "ROM", "--json"}},
    {"Set", {"set", "ROM", "TM24", "THUNDER"}},
    {"Learners", {"learners", "ROM", "TM24"}},
    {"Can", {"can", "ROM", "PIKACHU"}},
    {"Teach", {"teach", "ROM", "TM24", "MEW"}},
    {"Tutors", {"tutors", "ROM"}},
    {"Export", {"export", "ROM"}},
    {"Check", {"check", "ROM"}},
    {"History", {"history", "ROM"}},
    {"Diff", {"diff", "ROM", "OTHER"}},
};

class ProfileWarningTest : public ::testing::TestWithParam<std::tuple<ProfileCase, CommandCase>> {
protected:
    std::filesystem::path userProfile() const
    {
        return m_dir / "user-data" / "quillane-pro" / "Data" / "BPRE.ini";
    }

    Result run(const ProfileCase& profile, std::vector<std::string> args) const
    {
        rom::demo::DemoRomLayout layout = kLayout;
        layout.movedTables = profile.movedTables;
        rom::demo::WriteDemoRom(m_dir / "rom.gba", layout);
        rom::demo::WriteDemoRom(m_dir / "other.gba", layout);
        std::filesystem::create_directories(userProfile().parent_path());
        WriteFile(userProfile(), profile.profile);
        for (std::string& arg : args) {
            arg = arg == "ROM"     ? (m_dir / "rom.gba").string()
                  : arg == "OTHER" ? (m_dir / "other.gba").string()
                                   : arg;
        }
        return rom::testing::RunProgram(QUILLANE_TM_PATH, args, m_dir.path(),
                                        {"XDG_DATA_HOME=" + (m_dir / "user-data").string()});
    }

    std::string withPaths(std::string text) const
    {
        const std::string data =
            (std::filesystem::path(QUILLANE_TM_PATH).parent_path() / "Data" / "BPRE.ini").string();
        for (const auto& [word, path] :
             {std::pair<std::string, std::string>{"PROFILE", userProfile().string()},
              {"DATA", data}}) {
            for (std::size_t at = text.find(word); at != std::string::npos;
                 at = text.find(word, at + path.size())) {
                text.replace(at, word.size(), path);
            }
        }
        return text;
    }

    TempDir m_dir;
};

// The lines of text that begin with prefix.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_P(ProfileWarningTest, TheCommandSaysItOnStandardErrorAndGoesOn)
{
    const auto& [profile, command] = GetParam();
    const Result result = run(profile, command.args);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> said = linesStartingWith(result.err, withPaths(profile.says));
    // One line per ROM opened: diff opens two.
    ASSERT_EQ(said.size(), std::string(command.name) == "Diff" ? 2u : 1u) << result.err;
    EXPECT_THAT(said[0], HasSubstr(profile.then));
    // Nothing of it on standard output but info's own notes.
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr("quillane-tm: ")));
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ProfileWarningTest,
                         ::testing::Combine(::testing::ValuesIn(kProfiles),
                                            ::testing::ValuesIn(kCommands)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// A profile that agrees with the game says nothing; info keeps the same words in its notes.
TEST(ProfileWarningWordsTest, AProfileThatAgreesSaysNothingAndInfoNotesTheSameWords)
{
    TempDir dir;
    rom::demo::WriteDemoRom(dir / "rom.gba", kLayout);
    const std::filesystem::path profile = dir / "user-data" / "quillane-pro" / "Data" / "BPRE.ini";
    std::filesystem::create_directories(profile.parent_path());
    const std::vector<std::string> environment = {"XDG_DATA_HOME=" + (dir / "user-data").string()};

    WriteFile(profile, "[Nameoffset]\noffset=" + kNames + "\n[Dataoffset]\noffset=" + kTm + "\n");
    const Result agrees = rom::testing::RunProgram(
        QUILLANE_TM_PATH, {"list", (dir / "rom.gba").string()}, dir.path(), environment);
    EXPECT_EQ(agrees.status, 0) << agrees.err;
    EXPECT_EQ(agrees.err, "");

    WriteFile(profile,
              "[Nameoffset]\noffset=" + kNames + "\ncount=x\n[Dataoffset]\noffset=" + kTm + "\n");
    const Result info = rom::testing::RunProgram(
        QUILLANE_TM_PATH, {"info", (dir / "rom.gba").string()}, dir.path(), environment);
    const std::string line = "profile " + profile.string() +
                             " line 3: [Nameoffset] count \"x\" is not a number; the game's own is "
                             "used instead\n";
    EXPECT_EQ(info.err, "quillane-tm: " + line);
    EXPECT_THAT(info.out, HasSubstr("\nnote: " + line));
}

} // namespace
