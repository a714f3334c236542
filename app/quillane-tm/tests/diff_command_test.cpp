// quillane-tm diff names every difference between a generated ROM and its edited copy: each kind
// of edit alone gives exactly its line, all of them at once give all those lines, a hack's
// moved tables show as the tables and pointers they are, and a hack base's longer tables are
// compared at their full length, each machine by its label.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_longer_tables.h"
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

// The longer layout's machines past the retail 58 and species past 411 are compared, each
// machine by its label; a bit of the masks that no known machine has is shown as the bit.
TEST_F(DiffCommandTest, LongerTablesAreComparedAtTheirFullLength)
{
    namespace demo = rom::demo;
    ASSERT_EQ(run({"make-demo", path("longer.gba"), "--longer-tables"}).status, 0);
    const std::string longer = path("longer.gba");
    const std::int64_t mask1200 = demo::kLongerPlaces.compatibility + 1200 * 8;
    const rom::LearnMask masks1200 = demo::LongerCompatibility()[1200];
    const std::string name1200 = demo::LongerSpeciesNames()[1200];
    auto sign = [&](int bit) { return (masks1200 >> bit) & 1 ? "-" : "+"; };
    auto flip = [&](const std::string& rom, int bit) {
        writeBytes(rom, mask1200 + bit / 8,
                   {std::uint8_t(byteAt(rom, mask1200 + bit / 8) ^ (1 << bit % 8))});
    };
    struct Case {
        const char* name;
        std::function<void(const std::function<void(std::vector<std::string>)>& run,
                           const std::string& rom)>
            make;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"tm100",
         [](auto run, auto rom) {
             run({"set", rom, "TM100", "ice beam"});
         },
         "machine\tTM100\t698 " + demo::LongerMoveNames()[697] + " -> 58 ICE BEAM\n"},
        // HM08 is entry 107; the HM move list changes with it and is no line of its own.
        {"hm08",
         [](auto run, auto rom) {
             run({"set", rom, "HM08", "ice beam"});
         },
         "machine\tHM08\t291 DIVE -> 58 ICE BEAM\n"},
        {"tm05_species_1200", [&](auto, auto rom) { flip(rom, 4); },
         "learns\t1200 " + name1200 + "\t" + sign(4) + "TM05\n"},
        // Bit 55 is used by the game, but no machine of its list is known to be it.
        {"bit_55", [&](auto, auto rom) { flip(rom, 55); },
         "learns\t1200 " + name1200 + "\t" + sign(55) + "bit 55\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = path(std::string(c.name) + ".gba");
        std::filesystem::copy_file(longer, copy);
        c.make([&](std::vector<std::string> args) { ASSERT_EQ(run(args).status, 0); }, copy);
        const Result result = run({"diff", longer, copy});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.line);
    }

    const Result json = run({"diff", longer, path("bit_55.gba"), "--json"});
    EXPECT_THAT(json.out, HasSubstr(((masks1200 >> 55) & 1 ? "\"forgets\": [" : "\"learns\": [") +
                                    std::string("\"bit 55\"]")));
}

// A retail ROM and a hack base with 100 TMs: the machines only one has are absent in the other,
// HM01 is compared with HM01, and bit 50, HM01's in the retail game, which the hack base does
// not tie to a known machine, is shown as the bit.
TEST_F(DiffCommandTest, GamesWithOtherMachinesAreComparedByLabel)
{
    ASSERT_EQ(run({"make-demo", path("longer.gba"), "--longer-tables"}).status, 0);
    ASSERT_EQ(run({"make-demo", path("emerald.gba"), "--version", "BPEE"}).status, 0);
    // PIKACHU's bit 50, bit 2 of its mask's byte 6.
    const std::int64_t bit50 = rom::demo::kLongerPlaces.compatibility + 25 * 8 + 6;
    writeBytes(path("longer.gba"), bit50, {std::uint8_t(byteAt(path("longer.gba"), bit50) ^ 4)});
    const Result result = run({"diff", path("emerald.gba"), path("longer.gba")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("machine\tTM51\tabsent -> 355 "));
    EXPECT_THAT(result.out, HasSubstr("machine\tTM100\tabsent -> 698 "));
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr("machine\tHM")));
    EXPECT_THAT(result.out, ::testing::ContainsRegex("\nlearns\t25 PIKACHU\t[+-]bit 50\n"));
    EXPECT_THAT(result.out,
                HasSubstr("note\tthe ROMs have different machines (TM01..TM50 with HM01..HM08, "
                          "and TM01..TM100 with HM01..HM08)"));
    EXPECT_THAT(result.out, HasSubstr("note\tthe first ROM's compatibility table has 412 species "
                                      "and the second's 1206: only species 0..411"));
    const Result json = run({"diff", path("emerald.gba"), path("longer.gba"), "--json"});
    EXPECT_THAT(json.out, HasSubstr("{\"machine\": \"TM51\", \"before\": \"absent\", "));
}

} // namespace
