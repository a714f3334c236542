// Runs the built quillane-tm's export and import on a generated ROM: what is exported imports
// back without a change, an edited cell changes exactly its bit, and a file that names what the
// ROM lacks changes nothing.

#include "rom/demo/demo_learner_tables.h"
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
using rom::testing::WriteFile;
using ::testing::HasSubstr;

using Result = rom::testing::ProgramResult;

// Exports the compatibility table of a generated ROM, imports the text back, whole or edited, and
// compares the ROM's bytes before and after. The constructor writes a new ROM for each test, and
// the sheet file carries the text from one program run to the next. Offsets of expected changes
// come from the same default layout that the ROM is written with. The check command has a separate
// test without the fixture, since it needs one ROM with evolution gaps and one without.
class SheetCommandsTest : public ::testing::Test {
protected:
    SheetCommandsTest() { rom::demo::WriteDemoRom(m_rom, rom::demo::DemoRomLayout{}); }

    Result run(const std::vector<std::string>& args) const
    {
        return rom::testing::RunProgram(m_program, args, m_dir.path());
    }

    // Uses EXPECT_EQ because a fatal assertion cannot stand in a function that returns a value.
    // After a failed export the caller still gets whatever was printed.
    std::string exported(const std::string& format) const
    {
        const Result result = run({"export", m_rom, "--format", format});
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }

    const std::filesystem::path m_program = QUILLANE_TM_PATH;
    // Must describe the layout passed to WriteDemoRom in the constructor, or the byte offset
    // computed from it would point elsewhere.
    const rom::demo::DemoLearnerPlaces m_places =
        rom::demo::LearnerPlacesOf(rom::demo::DemoRomLayout{});
    // Declared before m_rom and m_sheet because members are initialised in order of declaration
    // and both paths are built from this folder.
    TempDir m_dir;
    const std::filesystem::path m_rom = m_dir / "rom.gba";
    const std::filesystem::path m_sheet = m_dir / "sheet.txt";
};

TEST_F(SheetCommandsTest, AnExportedTableImportsBackWithNoChange)
{
    const std::string before = ReadFile(m_rom);
    // In CSV the header takes the place of the left-out species, so the number of lines equals
    // kSpeciesCount. The JSON form has two lines more.
    for (const std::string format : {"csv", "json"}) {
        const std::string text = exported(format);
        // Every species but the placeholder, every machine.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                  format == "csv" ? rom::kSpeciesCount : rom::kSpeciesCount + 2);
        WriteFile(m_sheet, text);
        const Result import = run({"import", m_rom, m_sheet});
        ASSERT_EQ(import.status, 0) << import.err;
        EXPECT_THAT(import.out, HasSubstr("0 cells changed; changed nothing in"));
        EXPECT_EQ(ReadFile(m_rom), before) << format;
    }
    // The leading newline ties 25 to the start of a row, so that a number such as 125 cannot
    // match.
    EXPECT_THAT(exported("csv"), HasSubstr("\n25,PIKACHU,"));
    EXPECT_THAT(exported("json"), HasSubstr("{\"species\": 25, \"name\": \"PIKACHU\", \"TM01\": "));
}

TEST_F(SheetCommandsTest, AnEditedCellChangesExactlyItsBit)
{
    // Pikachu (25) learns TM24 in the demo; its row forgets it, in the exported file.
    std::string text = exported("csv");
    const std::size_t row = text.find("\n25,PIKACHU,");
    ASSERT_NE(row, std::string::npos);
    // Each cell is one digit and a comma, two characters in all. TM24 has index 23 counted from 0,
    // so its digit stands 2 * 23 = 46 characters after the row's name field.
    const std::size_t cell = row + std::string("\n25,PIKACHU,").size() + 2 * 23;
    // Guards the offset above: if the columns moved, the test stops here instead of overwriting
    // some other character.
    ASSERT_EQ(text[cell], '1');
    text[cell] = '0';
    WriteFile(m_sheet, text);

    const std::string before = ReadFile(m_rom);
    // The dry run comes first, so the real import after it starts from an untouched ROM and must
    // report the same cell.
    const Result preview = run({"import", m_rom, m_sheet, "--dry-run"});
    ASSERT_EQ(preview.status, 0) << preview.err;
    EXPECT_EQ(preview.out, "25\tPIKACHU\tTM24\t1 -> 0\n"
                           "1 cell would change; nothing was written (--dry-run)\n");
    EXPECT_EQ(ReadFile(m_rom), before);

    const Result import = run({"import", m_rom, m_sheet});
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_THAT(import.out, HasSubstr("25\tPIKACHU\tTM24\t1 -> 0\nimported "));
    EXPECT_THAT(import.out, HasSubstr("1 cell changed; wrote 1 byte of the compatibility table"));
    // Each species has an 8-byte mask. For species 25 and machine index 23 that is 200 + 2, the
    // byte 202 past the start of the table.
    const std::size_t byte = std::size_t(m_places.compatibility) + 25 * 8 + 23 / 8;
    ASSERT_EQ(DifferingBytes(before, ReadFile(m_rom)), std::vector<std::size_t>{byte});
    // Within that byte the bit is 23 % 8 = 7, so the exclusive or must be exactly 128. Any other
    // value means that a neighbouring machine changed too.
    EXPECT_EQ(std::uint8_t(before[byte]) ^ std::uint8_t(ReadFile(m_rom)[byte]), 1 << (23 % 8));
    EXPECT_EQ(run({"learners", m_rom, "TM24"}).out.find("\tPIKACHU\n"), std::string::npos);
}

TEST_F(SheetCommandsTest, AFileNamingWhatTheRomLacksChangesNothing)
{
    const std::string before = ReadFile(m_rom);
    WriteFile(m_sheet, "species,name,TM01\n1,BULBASAUR,1\n2,IVYSAUR,1\n500,MISSINGNO,1\n");
    const Result unknown = run({"import", m_rom, m_sheet});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_THAT(unknown.err, HasSubstr("line 4: no species '500' in this ROM"));
    EXPECT_THAT(unknown.err, HasSubstr("nothing was written"));
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(ReadFile(m_rom), before);

    // A sheet that cannot be read gives status 1, while option values that export does not know
    // give status 2.
    EXPECT_EQ(run({"import", m_rom, m_dir / "none.csv"}).status, 1);
    EXPECT_EQ(run({"export", m_rom, "--format", "xml"}).status, 2);
    EXPECT_EQ(run({"export", m_rom, "--what", "moves"}).status, 2);
    EXPECT_EQ(ReadFile(m_rom), before);
}

// Both ROMs come from one layout that differs only in evolutionGaps, so the findings in the first
// can be put down to that setting.
TEST(CheckCommandTest, ListsTheGapsOfAGeneratedRomAndChangesNothing)
{
    TempDir dir;
    const std::filesystem::path gaps = dir / "gaps.gba";
    const std::filesystem::path clean = dir / "clean.gba";
    rom::demo::DemoRomLayout layout;
    rom::demo::WriteDemoRom(clean, layout);
    layout.evolutionGaps = true;
    rom::demo::WriteDemoRom(gaps, layout);
    const std::string before = ReadFile(gaps);

    const Result result = rom::testing::RunProgram(QUILLANE_TM_PATH, {"check", gaps}, dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    // The whole output is compared, so an extra finding fails as surely as a lost one. The
    // nearly-all line names the species that are left out: 386 - 3 = 383.
    EXPECT_EQ(result.out,
              "evolution table: 0x259754, found by the game's pointer at 0x42F6C\n"
              "gap\tTM01\tVULPIX learns it, its pre-evolution NIDORINA does not\n"
              "gap\tTM03\tBULBASAUR learns it, its evolution WARTORTLE does not\n"
              "nearly-all\tTM10\t383 of 386 species learn it; not DITTO, UNOWN, WOBBUFFET\n"
              "2 evolution gaps, 1 machine nearly every species learns; nothing was changed\n");
    EXPECT_EQ(ReadFile(gaps), before);

    const Result json =
        rom::testing::RunProgram(QUILLANE_TM_PATH, {"check", gaps, "--json"}, dir.path());
    EXPECT_THAT(json.out, HasSubstr("{\"machine\": \"TM03\", \"species\": 1, \"name\": "
                                    "\"BULBASAUR\", \"relative\": 8, \"relative_name\": "
                                    "\"WARTORTLE\", \"relation\": \"evolution\"}"));

    // The newline before the 0 makes it the whole count; without it, "10 evolution gaps" would
    // match too.
    const Result none = rom::testing::RunProgram(QUILLANE_TM_PATH, {"check", clean}, dir.path());
    EXPECT_THAT(none.out, HasSubstr("\n0 evolution gaps, 0 machines nearly every species learns"));
}

} // namespace
