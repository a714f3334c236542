// Runs the built quillane-tm on generated ROMs and checks its output, exit status and the file.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/offset_text.h"
#include "rom/profile_locator.h"
#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"
#include "rom/tmhm_compatibility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using rom::testing::DifferingBytes;
using rom::testing::ListTree;
using rom::testing::ReadFile;
using rom::testing::TempDir;
using rom::testing::WriteFile;
using ::testing::HasSubstr;

using Result = rom::testing::ProgramResult;

// Counts newline characters, so a last line that lacks its newline is not counted. A test that
// expects 1 from this therefore also checks that the message ends in a newline.
int lineCount(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

// The line of TM01..TM50 (tm 1..50) and HM01..HM08 (51..58).
std::string tmLine(int tm, unsigned move)
{
    // Moves count from 1 and the names from index 0. Move 0 and a number past the list get an
    // empty name, so move 0 on TM10 gives "TM10\t0\t\n"; the first test also keeps move - 1 from
    // wrapping round at 0.
    const std::string name = move >= 1 && move <= rom::demo::DemoMoveNames().size()
                                 ? rom::demo::DemoMoveNames()[move - 1]
                                 : std::string();
    // MachineLabel takes an index from 0: tm 53 is index 52, which is HM03.
    return rom::MachineLabel(tm - 1) + "\t" + std::to_string(move) + "\t" + name + "\n";
}

// TM01..TM50, then HM01..HM08.
std::string unmodifiedList()
{
    std::string list;
    // 50 TMs and 8 HMs make 58 lines, each with the move the demo ROM is built with.
    for (int tm = 1; tm <= 58; ++tm) {
        list += tmLine(tm, rom::demo::DemoTmMoves()[tm - 1]);
    }
    return list;
}

// Gives each test a temporary folder of its own and the means to run the program there. The
// constructor sets the variable in the test process itself, and the programs started later inherit
// it. It only names user-data and does not create it, which the test of locate relies on.
class QuillaneTmTest : public ::testing::Test {
protected:
    // The programs run here read no profile of the user who runs the tests.
    QuillaneTmTest() { ::setenv("XDG_DATA_HOME", (m_dir / "user-data").c_str(), 1); }

    const std::filesystem::path m_program = QUILLANE_TM_PATH;
    // Derived from m_program, which must stay declared above it: members are initialised in the
    // order of their declaration.
    const std::filesystem::path m_data = m_program.parent_path() / "Data";
    TempDir m_dir;

    Result run(const std::vector<std::string>& args) const { return runProgram(m_program, args); }

    // Takes the program's path so that a test can run a copy with its own Data folder; run()
    // passes the built one.
    Result runProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& args) const
    {
        return rom::testing::RunProgram(program, args, m_dir.path());
    }

    // Makes the ROM with the program's own make-demo and returns its path. The check is an EXPECT
    // because an ASSERT cannot stand in a function that returns a value, so after a failure the
    // path still comes back and the caller goes on. The defaults give the ROM whose TM table
    // begins at 4565004, the number many tests below use.
    std::string makeDemo(const std::string& name, const std::string& game = "BPRE",
                         int revision = 0) const
    {
        const auto path = m_dir / name;
        const Result made = run(
            {"make-demo", path.string(), "--game", game, "--revision", std::to_string(revision)});
        EXPECT_EQ(made.status, 0) << made.err;
        return path.string();
    }

    // Overwrites bytes.size() bytes and writes the whole file back. The size stays the same as
    // long as the range lies inside the file; an offset past the end throws, and bytes that run
    // over the end would make the file longer.
    static void patch(const std::string& path, std::size_t offset, const std::string& bytes)
    {
        std::string content = ReadFile(path);
        content.replace(offset, bytes.size(), bytes);
        WriteFile(path, content);
    }
};

// One row for each profile tested: the game and revision to generate, the profile that must be
// chosen and the two places info must print. nameOffset is the record of move 1, not the start of
// the table: for BPRE revision 0 the table starts at 2388116 and move 1 is 13 bytes further on, at
// 2388129.
struct ShippedGame {
    const char* code;
    int revision;
    const char* profile;
    std::int32_t nameOffset;
    std::int32_t tmOffset;
};

// Takes the parameter through WithParamInterface, since TestWithParam would bring in a second Test
// base beside the one of QuillaneTmTest.
class ShippedGameTest : public QuillaneTmTest, public ::testing::WithParamInterface<ShippedGame> {};

TEST_P(ShippedGameTest, InfoAndListOfTheGamesDemoRom)
{
    const ShippedGame& game = GetParam();
    const std::string rom = makeDemo("demo.gba", game.code, game.revision);
    const Result info = run({"info", rom});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(info.out.starts_with("game code: " + std::string(game.code) +
                                     "\nrevision: " + std::to_string(game.revision) + "\n"))
        << info.out;
    // The three lines are sought as one piece, so they must follow each other in this order, and
    // the newlines at both ends keep a longer number from matching.
    EXPECT_NE(info.out.find("\nprofile: " + (m_data / game.profile).string() +
                            "\nname offset (record of move 1): " + std::to_string(game.nameOffset) +
                            "\ntm offset (entry of TM01): " + std::to_string(game.tmOffset) + "\n"),
              std::string::npos)
        << info.out;
    const Result list = run({"list", rom});
    EXPECT_EQ(list.status, 0) << list.err;
    // The same list is expected for each game and revision: the demo's machines hold the same
    // moves wherever the table lies.
    EXPECT_EQ(list.out, unmodifiedList());
}

// Revisions of one game differ in their places, and not by one common shift: from BPRE revision 0
// to 1 the names move by 112 bytes and the TM table by 96. A profile chosen for the wrong revision
// would thus show in both numbers.
INSTANTIATE_TEST_SUITE_P(Profiles, ShippedGameTest,
                         ::testing::Values(ShippedGame{"BPRE", 0, "BPRE.ini", 2388129, 4565004},
                                           ShippedGame{"BPRE", 1, "BPRE-1.ini", 2388241, 4565100},
                                           ShippedGame{"BPGE", 0, "BPGE.ini", 2388093, 4563500},
                                           ShippedGame{"BPGE", 1, "BPGE-1.ini", 2388205, 4563612},
                                           ShippedGame{"AXVE", 0, "AXVE.ini", 2065197, 3630340},
                                           ShippedGame{"AXVE", 1, "AXVE-1.ini", 2065221, 3630364},
                                           ShippedGame{"AXPE", 0, "AXPE.ini", 2065085, 3630228},
                                           ShippedGame{"AXPE", 1, "AXPE-1.ini", 2065109, 3630252},
                                           ShippedGame{"BPEE", 0, "BPEE.ini", 3250057, 6381632}),
                         [](const auto& info) {
                             // Test names must be unique and may not hold a dot, so the name is
                             // built from code and revision, as BPRERevision1, rather than from
                             // the profile's file name.
                             return std::string(info.param.code) + "Revision" +
                                    std::to_string(info.param.revision);
                         });

TEST_F(QuillaneTmTest, MovesListsEveryNameFromOne)
{
    const std::string rom = makeDemo("demo.gba");
    const Result moves = run({"moves", rom});
    EXPECT_EQ(moves.status, 0) << moves.err;
    std::string expected;
    for (std::size_t k = 0; k < rom::demo::DemoMoveNames().size(); ++k) {
        expected += std::to_string(k + 1) + "\t" + rom::demo::DemoMoveNames()[k] + "\n";
    }
    EXPECT_EQ(moves.out, expected);
    // The expected text above comes from the same names the ROM is built from. This literal line
    // ties the numbering to a known pair, so that a shift common to both sides would still be
    // noticed.
    EXPECT_NE(moves.out.find("\n176\tCONVERSION 2\n"), std::string::npos);
}

TEST_F(QuillaneTmTest, JsonCarriesTheSameData)
{
    const std::string rom = makeDemo("demo.gba");
    // The option stands before the ROM here and after it for list below; both orders must work.
    const Result info = run({"info", "--json", rom});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(info.out.starts_with(
        "{\"game_code\": \"BPRE\", \"revision\": 0, \"game\": \"FireRed\", \"language\": "
        "\"English\", \"profile\": \"" +
        (m_data / "BPRE.ini").string() + "\", \"name_table\": 2388129, \"tm_table\": 4565004, "))
        << info.out;
    // The profile agrees with the game's code, which is what vouches for the place.
    EXPECT_NE(info.out.find("{\"table\": \"the TM table\", \"offset\": 4565004, \"found_by\": "
                            "\"the game's code\"}"),
              std::string::npos)
        << info.out;
    const Result list = run({"list", rom, "--json"});
    // 58 machines, one to a line, and a line each for the opening and the closing bracket.
    EXPECT_EQ(lineCount(list.out), 60);
    EXPECT_TRUE(
        list.out.starts_with("[\n  {\"machine\": \"TM01\", \"move\": 264, \"move_name\": \"FOCUS "
                             "PUNCH\"},\n"))
        << list.out;
    // Both lines are sought together, so nothing may come between the last TM and the first HM.
    // The end of the list is checked next, where the last entry has no comma.
    EXPECT_NE(
        list.out.find("  {\"machine\": \"TM50\", \"move\": 315, \"move_name\": \"OVERHEAT\"},\n"
                      "  {\"machine\": \"HM01\", \"move\": 15, \"move_name\": \"CUT\"},\n"),
        std::string::npos)
        << list.out;
    EXPECT_TRUE(list.out.ends_with("  {\"machine\": \"HM08\", \"move\": 291, \"move_name\": "
                                   "\"DIVE\"}\n]\n"));
    const Result moves = run({"moves", "--json", rom});
    // 354 moves and the two bracket lines.
    EXPECT_EQ(lineCount(moves.out), 356);
    EXPECT_NE(moves.out.find("  {\"move\": 176, \"move_name\": \"CONVERSION 2\"},\n"),
              std::string::npos);
}

// HM01..HM08 follow TM50 in list as set leaves them; an entry that holds a move number past the
// list shows no move rather than a number the game does not have, an HM's as a TM's.
TEST_F(QuillaneTmTest, ListShowsTheHmsAfterTheTms)
{
    const std::string rom = makeDemo("demo.gba");
    const Result set = run({"set", rom, "HM03", "SURF"});
    ASSERT_EQ(set.status, 0) << set.err;
    // Only the beginning is compared, because setting an HM may print notes after the machine's
    // line.
    EXPECT_TRUE(set.out.starts_with("HM03\t57\tSURF\n")) << set.out;
    std::string expected = unmodifiedList();
    // Cuts out as many characters as the new line has, which needs the old HM03 line to be of the
    // same length.
    expected.replace(expected.find("HM03\t"), tmLine(53, 57).size(), tmLine(53, 57));
    EXPECT_EQ(run({"list", rom}).out, expected);

    // HM08 is machine 58, so its entry is number 57 from 0 and lies 114 bytes into the table, at
    // 4565118. Entries are two bytes, low byte first: FF 7F reads as 0x7FFF, which is 32767.
    patch(rom, 4565004 + 2 * 57, std::string("\xFF\x7F", 2)); // HM08: move 32767
    const Result list = run({"list", rom});
    EXPECT_EQ(list.status, 0) << list.err;
    std::string unreadable = unmodifiedList();
    // The new line is shorter than the old one, so the length to cut is taken from the line the
    // demo's own move gives.
    unreadable.replace(unreadable.find("HM08\t"), tmLine(58, rom::demo::DemoTmMoves()[57]).size(),
                       "HM08\t?\t\n");
    EXPECT_EQ(list.out, unreadable);
    // JSON has null where the text shows "?", so a reader that expects a number there does not get
    // a string.
    EXPECT_NE(run({"list", rom, "--json"})
                  .out.find("  {\"machine\": \"HM08\", \"move\": null, \"move_name\": \"\"}\n]\n"),
              std::string::npos);

    // The bad HM08 entry is still in the file, so the expected text keeps that change and gains a
    // second one. TM01 opens the list, hence position 0.
    patch(rom, 4565004, std::string("\xFF\x7F", 2)); // TM01: move 32767
    unreadable.replace(0, tmLine(1, rom::demo::DemoTmMoves()[0]).size(), "TM01\t?\t\n");
    EXPECT_EQ(run({"list", rom}).out, unreadable);
}

// tm and move are what the user types; tmNumber (1..58) and expected are the numbers they must
// come to.
struct SetCase {
    const char* name;
    const char* tm;
    const char* move;
    int tmNumber;
    unsigned expected;
};

class SetTest : public QuillaneTmTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetTest, ChangesExactlyTheTwoBytesOfTheEntry)
{
    const std::string rom = makeDemo("demo.gba");
    const std::string before = ReadFile(rom);
    // The item's text stays: only the entry changes.
    const Result set = run({"set", rom, GetParam().tm, GetParam().move, "--keep-item-text"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, tmLine(GetParam().tmNumber, GetParam().expected));

    const std::string after = ReadFile(rom);
    // The entry of machine n lies 2 * (n - 1) bytes into the table: TM26 is at 4565004 + 50 =
    // 4565054.
    const std::size_t entry = 4565004 + 2 * (GetParam().tmNumber - 1);
    // A byte that already held the right value does not differ, so the test does not ask for two
    // differing positions, only that none lies outside the entry. The values are checked below.
    for (const std::size_t position : DifferingBytes(before, after)) {
        EXPECT_TRUE(position == entry || position == entry + 1) << position;
    }
    // char may be signed, so the byte is made unsigned first; otherwise one of 0x80 or more would
    // compare as a negative number. The low byte comes first: 354 is 0x162, stored as 62 01.
    EXPECT_EQ(std::uint8_t(after[entry]), GetParam().expected & 0xFF);
    EXPECT_EQ(std::uint8_t(after[entry + 1]), GetParam().expected >> 8);

    std::string expectedList = unmodifiedList();
    const Result list = run({"list", rom});
    // The first five characters are the label and its tab, such as "TM26\t", whatever move is
    // given; 0 is a mere filler. The line is then replaced up to and including its newline, since
    // the old one may differ in length.
    const std::size_t lineStart = expectedList.find(tmLine(GetParam().tmNumber, 0).substr(0, 5));
    const std::size_t lineEnd = expectedList.find('\n', lineStart) + 1;
    expectedList.replace(lineStart, lineEnd - lineStart,
                         tmLine(GetParam().tmNumber, GetParam().expected));
    EXPECT_EQ(list.out, expectedList);
}

// The machine may be typed in lower case or with one digit, and a move name in any case, even one
// that ends in a digit. 256 has a low byte of 0, so a write that dropped the high byte would leave
// 0. 354 and 0 are the two ends of the range.
INSTANTIATE_TEST_SUITE_P(Cases, SetTest,
                         ::testing::Values(SetCase{"ByNumber", "TM01", "58", 1, 58},
                                           SetCase{"ByName", "TM50", "ice beam", 50, 58},
                                           SetCase{"ByNameWithDigit", "TM07", "Conversion 2", 7,
                                                   176},
                                           SetCase{"HighByte", "tm26", "256", 26, 256},
                                           SetCase{"LastMove", "TM2", "354", 2, 354},
                                           SetCase{"NoMove", "TM10", "0", 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// reason is a part of the message expected on standard error, not the whole line.
struct FailingSet {
    const char* name;
    const char* tm;
    const char* move;
    const char* reason;
};

class FailingSetTest : public QuillaneTmTest, public ::testing::WithParamInterface<FailingSet> {};

TEST_P(FailingSetTest, SaysWhyAndLeavesTheRomByteIdentical)
{
    const std::string rom = makeDemo("demo.gba");
    const std::string before = ReadFile(rom);
    const Result set = run({"set", rom, GetParam().tm, GetParam().move});
    // Status 1 stands for a command that was understood but could not be done; a command line that
    // is itself wrong ends with 2, as UsageTest checks.
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(lineCount(set.err), 1) << set.err;
    EXPECT_NE(set.err.find(GetParam().reason), std::string::npos) << set.err;
    EXPECT_EQ(ReadFile(rom), before);
}

// The bounds are tried one step outside. HM01's entry follows TM50's directly, so a TM51 let
// through would land on HM01, and HM09 would land behind the table. 355 is the first number past
// the 354 moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingSetTest,
    ::testing::Values(FailingSet{"TmZero", "TM00", "1", "not one of TM01..TM50 or HM01..HM08"},
                      FailingSet{"TmPastFifty", "TM51", "1", "not one of TM01..TM50 or HM01..HM08"},
                      FailingSet{"NotAMachine", "HM09", "1", "not one of TM01..TM50 or HM01..HM08"},
                      FailingSet{"MovePastTheList", "TM01", "355", "beyond the 354 listed moves"},
                      FailingSet{"UnknownName", "TM01", "SPLASHDANCE", "no move named"},
                      FailingSet{"EmptyName", "TM01", "", "no move given"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuillaneTmTest, SetWhoseEntryLeavesTheFileIsRefusedAndTheSizeKept)
{
    const std::string rom = makeDemo("demo.gba");
    // The file now ends after the low byte of TM01.
    std::filesystem::resize_file(rom, 4565004 + 1);
    const std::string before = ReadFile(rom);
    const Result set = run({"set", rom, "TM01", "1"});
    EXPECT_EQ(set.status, 1);
    // TM01 is refused because the table is checked as a whole, not just the entry to be written.
    EXPECT_NE(set.err.find("no usable TM table in " + rom + ": the TM table of " + rom +
                           " was not found and verified; the game's routine "),
              std::string::npos)
        << set.err;
    // 58 entries of two bytes take 116 bytes, so the table ends before 4565120, while the file has
    // just one byte of it.
    EXPECT_NE(set.err.find("gives 0x45A80C: fails: it would lie at 4565004..4565120 "
                           "(0x45A80C..0x45A880), outside the file (4565005 bytes)"),
              std::string::npos)
        << set.err;
    // Comparing the contents covers the size too: a write past the end would have made the file
    // longer.
    EXPECT_EQ(ReadFile(rom), before);
}

// No profile covers revision 2 of FireRed; the game's own pointers, and a scan, still find the
// tables, and the profile passed over is named.
TEST_F(QuillaneTmTest, ARevisionNoProfileCoversIsReadWhereTheGamesPointersLead)
{
    const std::string rom = makeDemo("demo.gba");
    patch(rom, rom::kRevisionOffset, "\x02");
    // Taken before the program runs and compared at the end, to show that reading without a
    // profile leaves the shipped Data folder as it was.
    const auto data = ListTree(m_data);
    const Result info = run({"info", rom});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("profile: none\n"), std::string::npos) << info.out;
    // The same words must appear as a note on standard output and, after the program's name, on
    // standard error.
    const std::string passedOver = "revision 2 is not covered by profile " +
                                   (m_data / "BPRE.ini").string() +
                                   " line 7, which is made for revision 0; no profile is used "
                                   "instead\n";
    EXPECT_NE(info.out.find("note: " + passedOver), std::string::npos) << info.out;
    EXPECT_NE(info.err.find("quillane-tm: " + passedOver), std::string::npos) << info.err;
    // No routine lies where the facts place it for a revision they do not hold: the search of
    // the whole file finds the game's code.
    EXPECT_NE(info.out.find("move-name table: 2388116 (0x247094), found by the game's code"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("TM table: 4565004 (0x45A80C), found by the game's code"),
              std::string::npos)
        << info.out;
    // The list has to be read before the set below, which changes TM01.
    EXPECT_EQ(run({"list", rom}).out, unmodifiedList());
    EXPECT_EQ(run({"set", rom, "TM01", "1"}).status, 0);
    EXPECT_EQ(std::uint8_t(ReadFile(rom)[4565004]), 1);
    EXPECT_EQ(ListTree(m_data), data);
}

// No profile ships for Italian FireRed, whose own pointers give every table but the battle moves:
// info shows those too, found by the scan the open leaves for when they are needed.
TEST_F(QuillaneTmTest, InfoShowsTheBattleMovesFoundByTheScanTheOpenLeaves)
{
    const std::string rom = makeDemo("italian.gba", "BPRI");
    // Asked of the demo's layout for the same game and revision, so the expected place follows the
    // generator instead of a number written here.
    const std::int64_t battle =
        rom::demo::LearnerPlacesOf(rom::demo::DemoLayoutOf("BPRI", 0)).battleMoves;
    const Result info = run({"info", rom});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\nbattle-move table: " + std::to_string(battle) + " (" +
                            rom::HexOffset(battle) + "), found by scan: a scan, referred to from " +
                            rom::HexOffset(rom::demo::kDemoBattleMovesPointerAt) + "\n"),
              std::string::npos)
        << info.out;
    const Result json = run({"info", "--json", rom});
    EXPECT_NE(json.out.find("{\"table\": \"the battle-move table\", \"offset\": " +
                            std::to_string(battle) + ", \"found_by\": \"scan\"}"),
              std::string::npos)
        << json.out;
}

// On a new machine the user's profile folder is not there yet: the README's example makes it.
TEST_F(QuillaneTmTest, LocateWritesIntoTheUsersProfileFolderWhenItIsMissing)
{
    const std::string rom = makeDemo("demo.gba");
    const std::filesystem::path users = m_dir / "user-data" / "quillane-pro" / "Data";
    // If the folder were there already, the run below would not show that locate creates it.
    ASSERT_FALSE(std::filesystem::exists(m_dir / "user-data"));
    const Result located = run({"locate", rom, "--write-profile", (users / "BPRE.ini").string()});
    EXPECT_EQ(located.status, 0) << located.err;
    EXPECT_THAT(located.out, HasSubstr("wrote " + (users / "BPRE.ini").string() + "\n"));
    // A shipped BPRE.ini exists as well, so this also shows that the file just written is
    // preferred to it.
    EXPECT_THAT(run({"info", rom}).out, HasSubstr("\nprofile: " + (users / "BPRE.ini").string()));

    // Any other folder that is missing is a mistake in the path: nothing is made.
    const Result elsewhere =
        run({"locate", rom, "--write-profile", (m_dir / "no-such" / "BPRE.ini").string()});
    EXPECT_EQ(elsewhere.status, 1);
    EXPECT_THAT(elsewhere.err, HasSubstr("cannot create"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "no-such"));
}

TEST_F(QuillaneTmTest, GameCodeThatCouldLeaveDataIsRefused)
{
    const std::string rom = makeDemo("demo.gba");
    const auto data = ListTree(m_data);
    for (const std::string code : {"../B", "B/RE", "BP.E"}) {
        // Each code is four characters, so it replaces the one before it and the rest of the ROM
        // stays. A profile is named after the code: "../B" would turn into a path that leaves the
        // Data folder.
        patch(rom, 0xAC, code);
        const Result info = run({"info", rom});
        EXPECT_EQ(info.status, 1) << code;
        EXPECT_NE(info.err.find("is not four letters or digits"), std::string::npos) << info.err;
    }
    EXPECT_EQ(ListTree(m_data), data);
}

TEST_F(QuillaneTmTest, MissingRomFailsAndCreatesNothing)
{
    const auto before = ListTree(m_dir.path());
    // The first element spells out its type so that the compiler can deduce the type of the braced
    // list; the others then convert to it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", (m_dir / "none.gba").string()},
          {"list", (m_dir / "none.gba").string()},
          {"set", (m_dir / "none.gba").string(), "TM01", "1"}}) {
        const Result result = run(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("No such file"), std::string::npos) << result.err;
    }
    // Covers set too, which must not create the ROM it was to change.
    EXPECT_EQ(ListTree(m_dir.path()), before);
}

TEST_F(QuillaneTmTest, MakeDemoNeverOverwrites)
{
    WriteFile(m_dir / "mine.gba", std::string("precious"));
    const Result made = run({"make-demo", (m_dir / "mine.gba").string()});
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.err.find("already exists"), std::string::npos);
    // The refusal must come before the file is opened for writing, or the contents would be gone
    // by the time the message is printed.
    EXPECT_EQ(ReadFile(m_dir / "mine.gba"), "precious");
}

TEST_F(QuillaneTmTest, MakeDemoForAVersionWithoutFactsFails)
{
    const Result made = run({"make-demo", (m_dir / "x.gba").string(), "--game", "ZZZZ"});
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.err.find("no facts for game code ZZZZ revision 0"), std::string::npos)
        << made.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "x.gba"));
    // A language the game was not made in is named with those it was.
    const Result language = run({"make-demo", (m_dir / "x.gba").string(), "--language", "T"});
    EXPECT_EQ(language.status, 1);
    // The language is the fourth letter of the game code: T on BPR gives BPRT. The full text is
    // compared, so no second line may follow.
    EXPECT_EQ(language.err, "quillane-tm: no facts for game code BPRT revision 0: BPR revision 0 "
                            "is made with --language J, E, F, D, S or I\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "x.gba"));
}

// list, can, learners and set name a machine and its move with the same keys.
TEST_F(QuillaneTmTest, EveryCommandNamesAMachineAndItsMoveWithTheSameKeys)
{
    const std::string rom = makeDemo("demo.gba");
    // Left without a closing brace, because some of the commands add keys of their own after these
    // three.
    const std::string thunderbolt = "{\"machine\": \"TM24\", \"move\": 85, \"move_name\": "
                                    "\"THUNDERBOLT\"";
    const std::vector<std::string> commands[] = {
        {"list", rom, "--json"},
        {"can", rom, "PIKACHU", "--json"},
        {"learners", rom, "TM24", "--json"},
        {"set", rom, "TM24", "85", "--json"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0]);
        const Result result = run(command);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.out, HasSubstr(thunderbolt));
        EXPECT_THAT(result.out, ::testing::Not(HasSubstr("\"tm\":")));
    }
    // TM24 holds move 85 already, and setting it again still succeeds with an empty list of notes.
    // Setting an HM, next, gives at least one note.
    EXPECT_EQ(run({"set", rom, "TM24", "85", "--json"}).out, thunderbolt + ", \"notes\": []}\n");
    EXPECT_THAT(run({"set", rom, "HM03", "SURF", "--json"}).out,
                ::testing::StartsWith("{\"machine\": \"HM03\", \"move\": 57, \"move_name\": "
                                      "\"SURF\", \"notes\": [\""));
    EXPECT_THAT(run({"moves", rom, "--json"}).out,
                HasSubstr("{\"move\": 85, \"move_name\": \"THUNDERBOLT\"}"));
}

// args is the whole command line after the program's name; it may be empty.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

class UsageTest : public QuillaneTmTest, public ::testing::WithParamInterface<UsageCase> {};

// No a.gba exists in these tests, and a missing ROM would end with status 1. Status 2 therefore
// shows that the command line is judged before a file is opened.
TEST_P(UsageTest, IsAUsageErrorOfOneLine)
{
    const Result result = run(GetParam().args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_TRUE(result.err.starts_with("quillane-tm: ")) << result.err;
}

// --json and --game are valid for other commands but refused by those that have no use for them.
// 256 is the first number that does not fit the one byte of a revision, and --revision=x tries the
// form with an equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageTest,
    ::testing::Values(UsageCase{"NoCommand", {}}, UsageCase{"UnknownCommand", {"show", "a.gba"}},
                      UsageCase{"MissingRom", {"list"}},
                      UsageCase{"ExtraOperand", {"info", "a.gba", "b.gba"}},
                      UsageCase{"SetWithoutMove", {"set", "a.gba", "TM01"}},
                      UsageCase{"JsonOnLocate", {"locate", "a.gba", "--json"}},
                      UsageCase{"UnknownOption", {"list", "a.gba", "--all"}},
                      UsageCase{"GameOnList", {"list", "a.gba", "--game", "BPRE"}},
                      UsageCase{"RevisionTooLarge", {"make-demo", "a.gba", "--revision", "256"}},
                      UsageCase{"RevisionNotANumber", {"make-demo", "a.gba", "--revision=x"}},
                      UsageCase{"GameWithSlash", {"make-demo", "a.gba", "--game", "../B"}},
                      UsageCase{"GameWithoutValue", {"make-demo", "a.gba", "--game"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuillaneTmTest, HelpEverywhere)
{
    // Help takes precedence over the rest of the line: x.gba does not exist and set lacks its
    // operands, yet both succeed.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"info", "--help"},
                                                 {"moves", "--help"},
                                                 {"list", "x.gba", "--help"},
                                                 {"set", "--help"},
                                                 {"make-demo", "--help"}}) {
        const Result result = run(args);
        EXPECT_EQ(result.status, 0) << args[0];
        EXPECT_TRUE(result.out.starts_with("usage: quillane-tm ")) << result.out;
        EXPECT_EQ(result.err, "");
    }
    EXPECT_NE(run({"--help"})
                  .out.find("make-demo OUT.gba [--version CODE[R]] [--language L] "
                            "[--moved-tables] [--size MIB]"),
              std::string::npos);
}

TEST_F(QuillaneTmTest, ProfilesAreFoundBesideTheRealExecutable)
{
    // A copy of the program reached through a symbolic link, with a Data folder of its own.
    std::filesystem::create_directories(m_dir / "app" / "Data");
    // The copy has an empty Data folder beside it, so the shipped profiles are out of its reach.
    std::filesystem::copy_file(m_program, m_dir / "app" / "quillane-tm");
    std::filesystem::create_directories(m_dir / "bin");
    // The first path is the file pointed to, the second the link. There is no Data folder beside
    // the link, so a program that looked there would never find the profile written below.
    std::filesystem::create_symlink(m_dir / "app" / "quillane-tm", m_dir / "bin" / "quillane-tm");
    const auto program = m_dir / "bin" / "quillane-tm";
    const auto rom = (m_dir / "demo.gba").string();
    // An ASSERT, since everything that follows needs this ROM.
    ASSERT_EQ(runProgram(program, {"make-demo", rom}).status, 0);

    // No profile: the header block and the game's pointer slot say where the tables are.
    const Result bare = runProgram(program, {"info", rom});
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.out.find("profile: none\nname offset (record of move 1): 2388129\ntm offset "
                            "(entry of TM01): 4565004\n"),
              std::string::npos)
        << bare.out;
    EXPECT_NE(bare.out.find("note: no profile for game code BPRE at "), std::string::npos);
    // The note names the folder of the copy, not that of the link, which shows that the link was
    // followed.
    EXPECT_NE(bare.out.find((m_dir / "app" / "Data" / "BPRE.ini").string()), std::string::npos);

    // The four-line profile: no revision stated, so it covers every revision.
    WriteFile(m_dir / "app" / "Data" / "BPRE.ini",
              std::string("[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=4565004\r\n"));
    const Result info = runProgram(program, {"info", rom});
    // The profile has CR LF line ends, so the carriage return must not become part of a number.
    // The offsets equal those found without a profile; what changes is the profile named above
    // them.
    EXPECT_NE(
        info.out.find(
            "profile: " + (m_dir / "app" / "Data" / "BPRE.ini").string() +
            "\nname offset (record of move 1): 2388129\ntm offset (entry of TM01): 4565004\n"),
        std::string::npos)
        << info.out;
    EXPECT_EQ(runProgram(program, {"list", rom}).out, unmodifiedList());
}

} // namespace
