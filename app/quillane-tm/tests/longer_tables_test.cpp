// Runs the built quillane-tm on the generated hack bases with longer tables: the counts come from
// the game's code, every machine and species is read and written at the tables' full length, a
// machine past the masks' 64 bits is refused, and a decoy of the compatibility table's shape is
// never written.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_longer_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"
#include "rom/tmhm_compatibility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rom::testing::DifferingBytes;
using rom::testing::ReadFile;
using rom::testing::TempDir;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Result = rom::testing::ProgramResult;
namespace demo = rom::demo;

// Exercises machine and species numbers beyond the retail limits, where an index, a mask bit and a
// list entry no longer line up. Each test generates its own ROM through make, runs the program on
// it, and compares the output with the demo tables and the changed offsets with kPlaces. Edits
// that should succeed must touch exactly the expected bytes; refused ones must leave the file
// identical. The copy used for that comparison has to be taken after any earlier successful edit
// in the same test.
constexpr auto kPlaces = demo::kLongerPlaces;

class LongerTablesTest : public ::testing::Test {
protected:
    // Runs the program with the test's temporary folder passed along; the method is const because
    // only files change, not the fixture.
    Result run(const std::vector<std::string>& args) const
    {
        return rom::testing::RunProgram(m_program, args, m_dir.path());
    }

    // Writes the ROM and returns its path. Tests call it themselves, since the layout differs with
    // the decoy flag, and calling it again with the same flag would write over the earlier edits.
    std::filesystem::path make(bool decoy) const
    {
        const std::filesystem::path rom = m_dir / (decoy ? "decoy.gba" : "longer.gba");
        demo::WriteDemoRom(rom, demo::LongerTablesLayout(decoy));
        return rom;
    }

    const std::filesystem::path m_program = QUILLANE_TM_PATH;
    TempDir m_dir;
};

TEST_F(LongerTablesTest, TheCountsComeFromTheGamesCode)
{
    const std::filesystem::path rom = make(false);
    const Result located = run({"locate", rom});
    ASSERT_EQ(located.status, 0) << located.err;
    EXPECT_THAT(located.out, HasSubstr("counts: 754 moves, 1206 species, 108 machines (100 TMs, "
                                       "8 HMs)\n"));
    EXPECT_THAT(located.out, HasSubstr("1206 species: the egg's number CanMonLearnTMHM at"));
    EXPECT_THAT(located.out, HasSubstr("100 TMs: IsMoveHm at"));
    EXPECT_THAT(located.out, HasSubstr("754 moves: the names of the move-name table at 0x1800000"));
    // The shipped profile describes the retail tables: its places of the longer ones are
    // passed over, and the places the game's code reads are used.
    EXPECT_THAT(located.out, HasSubstr("for the compatibility table of 412 species and no count; "
                                       "the game's code counts 1206, so the place is passed over"));
    // 25198592 is 0x1808000 in decimal; 1206 records of 8 bytes take 9648 bytes from there.
    EXPECT_THAT(located.out, HasSubstr("the compatibility table: 25198592 (0x1808000), 1206 "
                                       "records of 8 bytes, found by the game's code"));

    const Result list = run({"list", rom});
    ASSERT_EQ(list.status, 0) << list.err;
    std::string expected;
    for (int machine = 0; machine < demo::kLongerMachines.count(); ++machine) {
        const unsigned move = demo::LongerTmMoves()[std::size_t(machine)];
        // The label needs the longer counts: index 99 is TM100 and index 100 is HM01, as the line
        // checked below the loop shows.
        expected += rom::MachineLabel(machine, demo::kLongerMachines) + "\t" +
                    std::to_string(move) + "\t" + demo::LongerMoveNames()[move - 1] + "\n";
    }
    EXPECT_EQ(list.out, expected);
    EXPECT_THAT(list.out, HasSubstr("TM100\t698\tNEW MOVE 698\nHM01\t15\tCUT\n"));
}

TEST_F(LongerTablesTest, SetWritesTheEntryOfEveryMachineOfTheLongerList)
{
    struct Case {
        const char* machine;
        // Index in the machine list: TMs from 0 to 99, HMs from 100 to 107.
        int entry;
        // An HM's entry stands in the HM move list too.
        bool hm;
        // A move whose both bytes differ from the entry's.
        unsigned move;
    };
    // TM100 holds move 698 (0x02BA), so 700 (0x02BC) would change its low byte alone; 400 (0x0190)
    // changes both. For HM01, which holds CUT, 15 (0x000F), 700 does.
    const Case cases[] = {{"TM51", 50, false, 700},
                          {"TM100", 99, false, 400},
                          {"HM01", 100, true, 700},
                          {"HM08", 107, true, 700}};
    const std::filesystem::path rom = make(false);
    for (const Case& c : cases) {
        // Copied inside the loop, because the cases write to the same ROM one after another.
        const std::string before = ReadFile(rom);
        const std::string move = std::to_string(c.move);
        const Result set = run({"set", rom, c.machine, move});
        ASSERT_EQ(set.status, 0) << c.machine << set.err;
        EXPECT_THAT(set.out,
                    HasSubstr(std::string(c.machine) + "\t" + move + "\tNEW MOVE " + move + "\n"));
        const std::vector<std::size_t> changed = DifferingBytes(before, ReadFile(rom));
        // Two bytes an entry: TM100's starts 198 bytes into the list, HM01's 200.
        const std::size_t at = std::size_t(kPlaces.tmList + 2 * c.entry);
        // Must stop the test on failure, as the next check indexes from the end of the list.
        ASSERT_GE(changed.size(), 2u) << c.machine;
        // The machine entry is expected as the last two changed offsets, which relies on the HM
        // move list lying before the TM/HM list in this ROM.
        EXPECT_EQ(changed[changed.size() - 2], at) << c.machine;
        EXPECT_EQ(changed.back(), at + 1) << c.machine;
        // Two bytes for the entry, and two more for an HM's copy in the HM move list.
        EXPECT_EQ(changed.size(), c.hm ? 4u : 2u) << c.machine;
        const std::string entry = ReadFile(rom).substr(at, 2);
        // Entries are little-endian: 700 is stored as BC 02, and 0xBC | 0x02 << 8 gives 700 again.
        // The casts to uint8_t keep a byte such as 0xBC from turning negative where char is
        // signed.
        EXPECT_EQ(unsigned(std::uint8_t(entry[0])) | unsigned(std::uint8_t(entry[1])) << 8, c.move)
            << c.machine;
    }
    const std::string before = ReadFile(rom);
    // One past the last TM, one past the last HM, and a number below the first.
    for (const char* refused : {"TM101", "HM09", "TM00"}) {
        const Result set = run({"set", rom, refused, "1"});
        EXPECT_NE(set.status, 0) << refused;
        EXPECT_THAT(set.err, HasSubstr("is not one of TM01..TM100 or HM01..HM08")) << refused;
    }
    // The game has 754 moves, so 755 is the first number that must be refused.
    const Result pastTheMoves = run({"set", rom, "TM100", "755"});
    EXPECT_NE(pastTheMoves.status, 0);
    EXPECT_EQ(ReadFile(rom), before);
}

TEST_F(LongerTablesTest, TeachWritesTheKnownBitsAndRefusesAMachineWhoseBitIsNotKnown)
{
    const std::filesystem::path rom = make(false);
    const std::string before = ReadFile(rom);
    // TM51 on and the HMs: the list does not say where their bits stand (an expansion base
    // numbering its items TM01..TM50, HM01..HM08, TM51.. has HM01 at bit 50), so none is guessed.
    for (const char* refused : {"TM51", "TM65", "TM100", "HM01", "HM08"}) {
        const Result teach = run({"teach", rom, refused, "1200"});
        EXPECT_NE(teach.status, 0) << refused;
        EXPECT_THAT(
            teach.err,
            HasSubstr(std::string(refused) +
                      " has no known bit in the compatibility table: this game has 100 TMs"));
        // Reading is refused too: a list of learners taken from a guessed bit would be wrong
        // without any sign of it.
        const Result learners = run({"learners", rom, refused});
        EXPECT_NE(learners.status, 0) << refused;
    }
    EXPECT_EQ(ReadFile(rom), before);

    // TM01..TM50 keep bits 0..49.
    struct Case {
        const char* machine;
        int bit;
    };
    for (const Case c : {Case{"TM50", 49}, Case{"TM24", 23}, Case{"TM01", 0}}) {
        const std::string was = ReadFile(rom);
        // Reads the generated mask, not the file. That holds because the cases use different bits,
        // so no earlier edit has touched the one looked at.
        const bool learned = demo::LongerCompatibility()[1200] >> c.bit & 1;
        // Picks the command that flips the bit; the other one would change nothing and leave no
        // offset to check.
        const Result teach = run({learned ? "forget" : "teach", rom, c.machine, "1200"});
        ASSERT_EQ(teach.status, 0) << c.machine << teach.err;
        // A record is 8 bytes and a bit's byte is bit / 8, so species 1200 starts 9600 bytes in,
        // and bits 49, 23 and 0 fall in its bytes 6, 2 and 0.
        EXPECT_THAT(DifferingBytes(was, ReadFile(rom)),
                    ElementsAre(std::size_t(kPlaces.compatibility + 1200 * 8 + c.bit / 8)))
            << c.machine;
        const Result can = run({"can", rom, "1200"});
        ASSERT_EQ(can.status, 0) << can.err;
        // The tab ends the label, so TM10 could not pass for TM100. The machine must now be listed
        // exactly if it was not before.
        EXPECT_EQ(can.out.find(std::string(c.machine) + "\t") != std::string::npos, !learned)
            << c.machine;
    }
}

// The tutor compatibility table has a mask for each of the game's species: species 1200's is
// read and written.
TEST_F(LongerTablesTest, TheTutorsTeachEverySpecies)
{
    const std::filesystem::path rom = make(false);
    // TUTOR01 is bit 0 of the species' tutor mask.
    const bool learns = demo::LongerTutorCompatibility()[1200] & 1;
    const Result learners = run({"learners", rom, "TUTOR01"});
    ASSERT_EQ(learners.status, 0) << learners.err;
    EXPECT_EQ(learners.out.find("\n1200\t") != std::string::npos, learns);
    const std::string before = ReadFile(rom);
    const Result taught = run({learns ? "forget" : "teach", rom, "TUTOR01", "1200"});
    ASSERT_EQ(taught.status, 0) << taught.err;
    EXPECT_THAT(taught.out, HasSubstr("1 of 1 species changed"));
    // Tutor masks are 4 bytes, half a machine record, so species 1200's starts 4800 bytes in, and
    // bit 0 is in its first byte.
    const std::size_t mask = std::size_t(kPlaces.tutorCompatibility + 1200 * 4);
    EXPECT_THAT(DifferingBytes(before, ReadFile(rom)), ElementsAre(mask));
    // XOR with 1 expects that bit flipped and the byte's other seven kept, whichever command ran.
    EXPECT_EQ(std::uint8_t(ReadFile(rom)[mask]), std::uint8_t(before[mask] ^ 1));
}

TEST_F(LongerTablesTest, TheDecoyIsShownAndNeverWritten)
{
    const std::filesystem::path rom = make(true);
    const Result located = run({"locate", rom});
    ASSERT_EQ(located.status, 0) << located.err;
    EXPECT_THAT(located.out, HasSubstr("the compatibility table: not found\n"));
    EXPECT_THAT(located.out, HasSubstr("a scan finds 0x1808000, referred to 1 time"));
    EXPECT_THAT(located.out,
                HasSubstr("a scan also finds 0x1820000: nothing says which one the game reads"));
    // The species come from their names when no routine's bound says them.
    EXPECT_THAT(located.out, HasSubstr("counts: 754 moves, 1206 species"));

    const std::string before = ReadFile(rom);
    // Both commands are tried on the whole table and on a single species, so neither route may
    // fall back on one of the scanned places.
    const std::vector<std::vector<std::string>> edits = {{"teach", rom, "TM01", "--all"},
                                                         {"teach", rom, "TM02", "1200"},
                                                         {"forget", rom, "TM03", "--all"},
                                                         {"forget", rom, "TM04", "25"}};
    for (const auto& edit : edits) {
        const Result result = run(edit);
        EXPECT_NE(result.status, 0) << edit[0] << " " << edit[2];
        EXPECT_THAT(result.err, HasSubstr("no usable TM/HM compatibility table"));
    }
    EXPECT_EQ(ReadFile(rom), before);
    // What the game's code reads is still written: the TM/HM list, never the decoy.
    const Result set = run({"set", rom, "TM01", "5"});
    ASSERT_EQ(set.status, 0) << set.err;
    // Move 5 is 0x0005, so two changed bytes also mean that TM01's earlier move was above 255.
    EXPECT_THAT(DifferingBytes(before, ReadFile(rom)),
                ElementsAre(std::size_t(kPlaces.tmList), std::size_t(kPlaces.tmList + 1)));
}

TEST_F(LongerTablesTest, AFormatTheProgramDoesNotKnowIsNamedAndNeverWritten)
{
    const std::filesystem::path rom = m_dir / "unknown.gba";
    demo::WriteDemoRom(rom, demo::UnknownFormatLayout());
    const std::string before = ReadFile(rom);
    // These two commands only describe the file, so they succeed and state the format is unknown.
    for (const char* command : {"info", "locate"}) {
        const Result shown = run({command, rom});
        ASSERT_EQ(shown.status, 0) << command << shown.err;
        EXPECT_THAT(shown.out, HasSubstr("game code: BPEE\nrevision: 0\ntitle: POKEMON EMER\n"
                                         "game: Emerald (English), revision 0\nformat: not one "
                                         "the program knows; opened for nothing, nothing is "
                                         "written\n"))
            << command;
    }
    // list is here although it writes nothing: without a known format its tables cannot be read
    // either.
    const std::vector<std::vector<std::string>> edits = {
        {"set", rom, "TM01", "5"}, {"teach", rom, "TM01", "--all"}, {"list", rom}};
    for (const auto& edit : edits) {
        const Result result = run(edit);
        EXPECT_NE(result.status, 0) << edit[0];
        EXPECT_THAT(result.err, HasSubstr("game code BPEE \"POKEMON EMER\" (Emerald (English), "
                                          "revision 0) keeps its tables in a format the program "
                                          "does not know"))
            << edit[0];
    }
    EXPECT_EQ(ReadFile(rom), before);
}

} // namespace
