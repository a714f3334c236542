// Every command of quillane-tm finds its profile the same way: in the user's own profile folder
// before Data/, or the file named with --profile. A game the shipped profiles do not cover is
// read through such a profile alone, by the learner commands as by list and set; and the counts a
// profile gives bound every command alike.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rom::testing::ReadFile;
using rom::testing::TempDir;
using rom::testing::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

using Result = rom::testing::ProgramResult;

struct CommandCase {
    const char* name;
    // ROM stands for the ROM's path.
    std::vector<std::string> args;
    // What the output holds when the profile was used.
    const char* says;

    friend void PrintTo(const CommandCase& row, std::ostream* out) { *out << row.name; }
};

enum class ProfileWay { UserFolder, Option };

class ProfileUseTest : public ::testing::TestWithParam<std::tuple<CommandCase, ProfileWay>> {
protected:
    ProfileUseTest()
    {
        // A code none of the five games has: nothing but a profile says where its tables are.
        m_layout.gameCode = "QLNE";
        rom::demo::WriteDemoRom(m_rom, m_layout);
        rom::demo::WriteDemoRom(m_dir / "other.gba", m_layout);
        const rom::demo::DemoLearnerPlaces places = rom::demo::LearnerPlacesOf(m_layout);
        m_profile = "[Nameoffset]\noffset=" + std::to_string(m_layout.nameOffset) +
                    "\n[Dataoffset]\noffset=" + std::to_string(m_layout.tmOffset) +
                    "\n[Compatibility]\noffset=" + std::to_string(places.compatibility) +
                    "\n[Speciesnames]\noffset=" + std::to_string(places.speciesNames) +
                    "\n[Battlemoves]\noffset=" + std::to_string(places.battleMoves) + "\n";
    }

    Result run(std::vector<std::string> args, ProfileWay way) const
    {
        for (std::string& arg : args) {
            arg = arg == "ROM"     ? m_rom.string()
                  : arg == "OTHER" ? (m_dir / "other.gba").string()
                                   : arg;
        }
        const std::filesystem::path userData = m_dir / "user-data";
        if (way == ProfileWay::UserFolder) {
            std::filesystem::create_directories(userData / "quillane-pro" / "Data");
            WriteFile(userData / "quillane-pro" / "Data" / "QLNE.ini", m_profile);
        } else {
            WriteFile(m_dir / "mine.ini", m_profile);
            args.push_back("--profile");
            args.push_back((m_dir / "mine.ini").string());
        }
        return rom::testing::RunProgram(QUILLANE_TM_PATH, args, m_dir.path(),
                                        {"XDG_DATA_HOME=" + userData.string()});
    }

    rom::demo::DemoRomLayout m_layout;
    TempDir m_dir;
    const std::filesystem::path m_rom = m_dir / "rom.gba";
    std::string m_profile;
};

TEST_P(ProfileUseTest, TheCommandReadsTheGameThroughTheProfile)
{
    const auto& [command, way] = GetParam();
    const Result result = run(command.args, way);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr(command.says));
    // A move or species that could not be read shows as "?".
    EXPECT_THAT(result.out, Not(HasSubstr("\t?\t")));
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, ProfileUseTest,
    ::testing::Combine(
        ::testing::Values(
            CommandCase{"Info", {"info", "ROM"}, "compatibility table: "},
            CommandCase{"Moves", {"moves", "ROM"}, "85\tTHUNDERBOLT\n"},
            CommandCase{"List", {"list", "ROM"}, "TM24\t85\tTHUNDERBOLT\n"},
            CommandCase{"SetTm", {"set", "ROM", "TM24", "THUNDER"}, "TM24\t87\tTHUNDER\n"},
            CommandCase{"SetHm", {"set", "ROM", "HM03", "WATERFALL"}, "HM03\t127\tWATERFALL\n"},
            CommandCase{"Locate", {"locate", "ROM"}, "the compatibility table: "},
            CommandCase{"Learners", {"learners", "ROM", "TM24"}, "\tPIKACHU\n"},
            CommandCase{"Can", {"can", "ROM", "PIKACHU"}, "TM24\t85\tTHUNDERBOLT\n"},
            CommandCase{"Teach", {"teach", "ROM", "TM24", "MEW"}, "taught TM24"},
            CommandCase{"Forget", {"forget", "ROM", "TM24", "PIKACHU"}, "TM24 forgotten"},
            CommandCase{"Export", {"export", "ROM"}, "PIKACHU"},
            CommandCase{"Diff", {"diff", "ROM", "OTHER"}, ""}),
        ::testing::Values(ProfileWay::UserFolder, ProfileWay::Option)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == ProfileWay::UserFolder ? "InTheUserFolder"
                                                                  : "WithTheOption");
    });

// A profile that lists 360 moves makes move 358 one of them for a TM and an HM alike, and 361
// one for neither.
class MoveCountTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MoveCountTest, AProfilesMoveCountBoundsEveryMachine)
{
    TempDir dir;
    const rom::demo::DemoRomLayout layout;
    const std::filesystem::path rom = dir / "rom.gba";
    rom::demo::WriteDemoRom(rom, layout);
    const std::filesystem::path userData = dir / "user-data";
    std::filesystem::create_directories(userData / "quillane-pro" / "Data");
    WriteFile(userData / "quillane-pro" / "Data" / "BPRE.ini",
              "[Nameoffset]\noffset=" + std::to_string(layout.nameOffset) + "\ncount=360\n");
    const std::vector<std::string> environment = {"XDG_DATA_HOME=" + userData.string()};
    const std::string machine = GetParam();

    const std::string before = ReadFile(rom);
    const Result beyond = rom::testing::RunProgram(
        QUILLANE_TM_PATH, {"set", rom.string(), machine, "361"}, dir.path(), environment);
    EXPECT_EQ(beyond.status, 1) << beyond.out;
    EXPECT_THAT(beyond.err, HasSubstr("beyond the 360 listed moves"));
    EXPECT_EQ(ReadFile(rom), before);

    const Result set = rom::testing::RunProgram(
        QUILLANE_TM_PATH, {"set", rom.string(), machine, "358"}, dir.path(), environment);
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_THAT(set.out, HasSubstr(machine + "\t358\t"));
    const Result list =
        rom::testing::RunProgram(QUILLANE_TM_PATH, {"list", rom.string()}, dir.path(), environment);
    EXPECT_THAT(list.out, HasSubstr(machine + "\t358\t"));
}

INSTANTIATE_TEST_SUITE_P(TmAndHm, MoveCountTest, ::testing::Values("TM01", "HM01"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
