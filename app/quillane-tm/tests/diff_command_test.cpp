// quillane-tm diff names every difference between a generated ROM and its edited copy: each kind
// of edit alone gives exactly its line, all of them at once give all those lines, and a hack's
// moved tables show as the tables and pointers they are.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/game_text.h"
#include "rom/offset_text.h"
#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using rom::testing::TempDir;
using ::testing::HasSubstr;
using Result = rom::testing::ProgramResult;

const rom::demo::DemoRomLayout kLayout;
constexpr std::int32_t kBattleMoveBytes = 12;

class DiffCommandTest : public ::testing::Test {
protected:
    DiffCommandTest()
    {
        m_environment = {"HOME=" + path("home"), "XDG_DATA_HOME=" + path("home/data"),
                         "XDG_CONFIG_HOME=" + path("home/config"),
                         "XDG_STATE_HOME=" + path("home/state")};
        EXPECT_EQ(run({"make-demo", path("original.gba")}).status, 0);
    }

    Result run(const std::vector<std::string>& args) const
    {
        return rom::testing::RunProgram(QUILLANE_TM_PATH, args, m_dir.path(), m_environment);
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    std::string copyOfOriginal(const std::string& name) const
    {
        std::filesystem::copy_file(m_dir / "original.gba", m_dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
        return path(name);
    }

    TempDir m_dir;
    std::vector<std::string> m_environment;
};

void writeBytes(const std::string& file, std::int64_t offset,
                const std::vector<std::uint8_t>& bytes)
{
    std::fstream rom(file, std::ios::in | std::ios::out | std::ios::binary);
    rom.seekp(offset);
    rom.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::uint8_t byteAt(const std::string& file, std::int64_t offset)
{
    std::ifstream rom(file, std::ios::binary);
    rom.seekg(offset);
    return std::uint8_t(rom.get());
}

std::vector<std::uint8_t> text(const std::string& name)
{
    std::vector<std::uint8_t> bytes = *rom::EncodeGameText(name);
    bytes.push_back(0xFF);
    return bytes;
}

std::string bytesLine(std::int64_t offset, std::int64_t size, const std::string& where)
{
    return "bytes\t" + rom::HexOffset(offset) + "-" + rom::HexOffset(offset + size - 1) + "\t" +
           std::to_string(size) + "\t" + where + "\n";
}

struct Edit {
    const char* name;
    // Changes the copy, through quillane-tm (run) or by writing its bytes.
    std::function<void(const std::function<void(std::vector<std::string>)>& run,
                       const std::string& rom)>
        make;
    std::string line;
};

// In the order diff lists them: machines, compatibility, moves, species, then bytes by offset.
std::vector<Edit> edits()
{
    const rom::demo::DemoLearnerPlaces places = rom::demo::LearnerPlacesOf(kLayout);
    const std::int32_t nameBytes = rom::demo::DemoMoveNameBytes(kLayout);
    // POUND and its end mark leave padding in its record.
    const std::int64_t poundPadding = kLayout.nameOffset + 7;
    const std::int64_t iceBeamPower = places.battleMoves + 58 * kBattleMoveBytes + 1;
    return {
        {"machine_move",
         [](auto run, auto rom) {
             run({"set", rom, "TM26", "ice beam", "--keep-item-text"});
         },
         "machine\tTM26\t89 EARTHQUAKE -> 58 ICE BEAM\n"},
        // The HM move list changes with the HM, and is no line of its own.
        {"hm_move",
         [](auto run, auto rom) {
             run({"set", rom, "HM03", "ice beam", "--keep-item-text"});
         },
         "machine\tHM03\t57 SURF -> 58 ICE BEAM\n"},
        {"compatibility",
         [](auto run, auto rom) {
             run({"teach", rom, "TM26", "PIKACHU"});
             run({"forget", rom, "HM01", "PIKACHU"});
         },
         "learns\t25 PIKACHU\t+TM26 -HM01\n"},
        {"renamed_move",
         [=](auto, auto rom) {
             writeBytes(rom, kLayout.nameOffset + 32 * nameBytes, text("TICKLE"));
         },
         "move\t33\t" + rom::demo::DemoMoveNames()[32] + " -> TICKLE\n"},
        {"renamed_species",
         [=](auto, auto rom) {
             writeBytes(rom, places.speciesNames + 26 * rom::demo::DemoSpeciesNameBytes(kLayout),
                        text("RAI"));
         },
         "species\t26\t" + rom::demo::DemoSpeciesNames()[26] + " -> RAI\n"},
        {"header_title", [](auto, auto rom) { writeBytes(rom, 0xA5, {0x41}); },
         bytesLine(0xA5, 1, "the cartridge header's title")},
        // A byte past a name's end mark changes no name, but is a difference all the same.
        {"name_padding",
         [=](auto, auto rom) {
             writeBytes(rom, poundPadding, {std::uint8_t(byteAt(rom, poundPadding) ^ 1)});
         },
         bytesLine(poundPadding, 1, "the move-name table, move 1 (POUND)")},
        {"battle_move_power",
         [=](auto, auto rom) {
             writeBytes(rom, iceBeamPower, {std::uint8_t(byteAt(rom, iceBeamPower) + 5)});
         },
         bytesLine(iceBeamPower, 1, "the battle-move table, move 58 (ICE BEAM)")},
    };
}

TEST_F(DiffCommandTest, EachEditGivesExactlyItsLine)
{
    const std::string original = path("original.gba");
    EXPECT_EQ(run({"diff", original, copyOfOriginal("same.gba")}).out, "");
    for (const Edit& edit : edits()) {
        SCOPED_TRACE(edit.name);
        const std::string copy = copyOfOriginal(std::string(edit.name) + ".gba");
        edit.make([&](std::vector<std::string> args) { ASSERT_EQ(run(args).status, 0); }, copy);
        const Result result = run({"diff", original, copy});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, edit.line);
    }
}

TEST_F(DiffCommandTest, EveryEditAtOnceGivesEveryLine)
{
    const std::string copy = copyOfOriginal("edited.gba");
    std::string expected;
    for (const Edit& edit : edits()) {
        edit.make([&](std::vector<std::string> args) { ASSERT_EQ(run(args).status, 0); }, copy);
        expected += edit.line;
    }
    // Free space: where no table lies.
    writeBytes(copy, 0x800000, {0x12, 0x34});
    const Result result = run({"diff", path("original.gba"), copy});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_THAT(result.out, ::testing::StartsWith(expected));
    const std::string rest = result.out.substr(expected.size());
    const std::string line = bytesLine(0x800000, 2, "outside any known table, ");
    EXPECT_THAT(rest, ::testing::StartsWith(line.substr(0, line.size() - 1)));
    EXPECT_THAT(rest, ::testing::EndsWith(", free space (0xFF) in the first ROM\n"));

    const Result json = run({"diff", path("original.gba"), copy, "--json"});
    EXPECT_THAT(json.out,
                HasSubstr("{\"machine\": \"TM26\", \"before\": {\"move\": 89, \"move_name\": "
                          "\"EARTHQUAKE\"}, \"after\": {\"move\": 58, \"move_name\": \"ICE "
                          "BEAM\"}}"));
    EXPECT_THAT(json.out,
                HasSubstr("{\"species\": 25, \"name\": \"PIKACHU\", \"learns\": [\"TM26\"], "
                          "\"forgets\": [\"HM01\"]}"));
    EXPECT_THAT(json.out, HasSubstr("{\"offset\": 165, \"size\": 1, \"where\": \"the cartridge "
                                    "header's title\"}"));
}

TEST_F(DiffCommandTest, MovedTablesShowAsTheTablesAndPointersTheyAre)
{
    ASSERT_EQ(run({"make-demo", path("moved.gba"), "--moved-tables"}).status, 0);
    const Result result = run({"diff", path("original.gba"), path("moved.gba")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("\ta pointer to the move-name table at "));
    EXPECT_THAT(result.out, HasSubstr("\ta pointer to the TM/HM list at "));
    EXPECT_THAT(result.out,
                HasSubstr(rom::HexOffset(rom::demo::DemoMovedNameOffset(kLayout) - 13) + "-"));
    EXPECT_THAT(result.out, HasSubstr("\tthe move-name table (where the second ROM keeps it), "
                                      "move 0 to move 354 (PSYCHO BOOST), "));
    EXPECT_THAT(result.out, HasSubstr("\tthe TM/HM list (where the first ROM keeps it), TM01\n"));
    // The machines the game reads are the same: only the old, unread list taught POUND.
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr("machine\t")));
}

} // namespace
