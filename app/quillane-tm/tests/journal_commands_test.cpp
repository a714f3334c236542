// The journal of saves through quillane-tm: saves, undo and redo round-trip the ROM's bytes
// exactly across runs, undo refuses bytes another program changed, the journal follows the ROM's
// content rather than its path (two hacks of one base ROM each have their own history), and a
// save cut off part-way (the fault shim's failing write, or a crash before its end was entered)
// is told and put right on the next run.

#include "rom/testing/run_program.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using rom::testing::ReadFile;
using rom::testing::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;
using Result = rom::testing::ProgramResult;

// The entry of TM26 in the demo FireRed image.
constexpr std::int64_t kTm26 = 0x45A83E;

class JournalCommandsTest : public ::testing::Test {
protected:
    JournalCommandsTest()
    {
        m_environment = {"HOME=" + path("home"), "XDG_DATA_HOME=" + path("home/data"),
                         "XDG_CONFIG_HOME=" + path("home/config"),
                         "XDG_STATE_HOME=" + path("home/state")};
        EXPECT_EQ(run({"make-demo", path("demo.gba")}).status, 0);
        m_original = ReadFile(m_dir / "demo.gba");
    }

    Result run(const std::vector<std::string>& args,
               const std::vector<std::string>& extra = {}) const
    {
        // An extra variable takes the place of the fixture's of the same name.
        std::vector<std::string> environment = extra;
        for (const std::string& variable : m_environment) {
            const std::string name = variable.substr(0, variable.find('=') + 1);
            if (std::none_of(extra.begin(), extra.end(),
                             [&](const std::string& e) { return e.starts_with(name); })) {
                environment.push_back(variable);
            }
        }
        return rom::testing::RunProgram(QUILLANE_TM_PATH, args, m_dir.path(), environment);
    }

    std::string ok(const std::vector<std::string>& args) const
    {
        const Result result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string rom() const { return ReadFile(m_dir / "demo.gba"); }

    std::filesystem::path journalFile() const
    {
        for (const auto& entry :
             std::filesystem::directory_iterator(m_dir / "home/state/quillane-pro/journal")) {
            return entry.path();
        }
        return {};
    }

    TempDir m_dir;
    std::vector<std::string> m_environment;
    std::string m_original;
};

TEST_F(JournalCommandsTest, UndoAndRedoRoundTripEverySaveAcrossRuns)
{
    // Each save, made by a run of its own, and the ROM's bytes after it.
    const std::vector<std::vector<std::string>> saves = {
        {"set", path("demo.gba"), "TM26", "ice beam"},
        {"teach", path("demo.gba"), "TM26", "PIKACHU", "BULBASAUR"},
        {"forget", path("demo.gba"), "HM01", "--all"},
        {"set", path("demo.gba"), "HM03", "ice beam"},
    };
    std::vector<std::string> states = {m_original};
    for (const std::vector<std::string>& save : saves) {
        ok(save);
        states.push_back(rom());
    }
    for (std::size_t k = saves.size(); k > 0; --k) {
        SCOPED_TRACE("undo to state " + std::to_string(k - 1));
        EXPECT_THAT(ok({"undo", path("demo.gba")}), HasSubstr("undid save "));
        EXPECT_TRUE(rom() == states[k - 1]);
    }
    const Result nothing = run({"undo", path("demo.gba")});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_THAT(nothing.err, HasSubstr("nothing to undo"));
    for (std::size_t k = 1; k <= saves.size(); ++k) {
        SCOPED_TRACE("redo to state " + std::to_string(k));
        EXPECT_THAT(ok({"redo", path("demo.gba")}), HasSubstr("redid save "));
        EXPECT_TRUE(rom() == states[k]);
    }
    EXPECT_EQ(run({"redo", path("demo.gba")}).status, 1);

    // A new save after an undo ends what can be redone.
    ok({"undo", path("demo.gba")});
    ok({"set", path("demo.gba"), "TM01", "1"});
    EXPECT_THAT(run({"redo", path("demo.gba")}).err, HasSubstr("nothing to redo"));
    const std::string history = ok({"history", path("demo.gba")});
    // A set is one entry, its item's description pointer with it, and so is its undo.
    EXPECT_THAT(history, HasSubstr("\tsave\tdone\tthe entry of TM26 at 0x45A83E and the "
                                   "description pointer of TM26's item\t3 bytes\twrote 3A 00 at "
                                   "0x45A83E in "));
    EXPECT_THAT(history, HasSubstr("\tsave\tdone, undone\tthe entry of HM03 at 0x45A874, the HM "
                                   "move list and the description pointer of HM03's item\t3 "
                                   "bytes\t"));
    EXPECT_THAT(history, HasSubstr("\tundo of 1\tdone\tthe entry of TM26 and the description "
                                   "pointer of TM26's item\t3 bytes\twrote 3 bytes of "));
    EXPECT_THAT(history, HasSubstr(": 0x3DE634 FB -> C9, 0x3DE635 62 -> 66, 0x45A83E 3A -> 59\n"));
    // A save's report names the entry's place once.
    EXPECT_THAT(history, Not(HasSubstr(" at 0x45A83E at ")));
}

TEST_F(JournalCommandsTest, AnEntryHoldsOnlyTheBytesItChanged)
{
    ok({"teach", path("demo.gba"), "TM26", "PIKACHU"});
    const std::string history = ok({"history", path("demo.gba"), "--json"});
    EXPECT_THAT(history, HasSubstr("\"kind\": \"save\""));
    EXPECT_THAT(history, HasSubstr("\"changes\": [{\"offset\": 2436243, \"before\": 169, "
                                   "\"after\": 171}]"));
}

TEST_F(JournalCommandsTest, UndoRefusesBytesAnotherProgramChangedAndSaysWhich)
{
    ok({"set", path("demo.gba"), "TM26", "ice beam", "--keep-item-text"});
    {
        std::fstream file(path("demo.gba"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(kTm26);
        file.put('\x12');
    }
    const std::string changed = rom();
    const Result result = run({"undo", path("demo.gba")});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("was changed outside Quillane since save 1 ("));
    EXPECT_THAT(result.err, HasSubstr("0x45A83E holds 12 where the save wrote 3A"));
    EXPECT_THAT(result.err, HasSubstr("nothing was written"));
    EXPECT_TRUE(rom() == changed);
}

TEST_F(JournalCommandsTest, AnOutsideChangeKeepsTheHistoryAndUndoStartsAfresh)
{
    ok({"set", path("demo.gba"), "TM26", "ice beam", "--keep-item-text"});
    const std::string saved = rom();
    // A byte no save touched, in the ROM's padding.
    {
        std::fstream file(path("demo.gba"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0x100);
        file.put('\x5A');
    }
    const Result refused = run({"undo", path("demo.gba")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("was changed outside Quillane since save 1"));
    EXPECT_THAT(refused.err, HasSubstr("elsewhere than the bytes the journal holds"));
    EXPECT_THAT(refused.err, HasSubstr("undo starts afresh"));
    const Result history = run({"history", path("demo.gba")});
    EXPECT_THAT(history.out, HasSubstr("1\t"));
    EXPECT_THAT(history.out, HasSubstr("\tsave\tdone\tthe entry of TM26"));
    EXPECT_THAT(history.err, HasSubstr("changed outside Quillane since save 1"));

    // A save made now is undone, and undo goes no further back.
    const std::string outside = rom();
    ok({"set", path("demo.gba"), "TM01", "1", "--keep-item-text"});
    ok({"undo", path("demo.gba")});
    EXPECT_TRUE(rom() == outside);
    EXPECT_THAT(run({"undo", path("demo.gba")}).err,
                HasSubstr("was changed outside Quillane after save 1"));
    EXPECT_TRUE(rom() == outside);
}

TEST_F(JournalCommandsTest, TwoHacksOfOneBaseRomKeepTheirOwnHistories)
{
    std::filesystem::copy_file(m_dir / "demo.gba", m_dir / "other.gba");
    ok({"set", path("demo.gba"), "TM26", "ice beam", "--keep-item-text"});
    ok({"set", path("other.gba"), "TM01", "1", "--keep-item-text"});
    ok({"set", path("other.gba"), "TM02", "2", "--keep-item-text"});
    const std::string demo = ok({"history", path("demo.gba")});
    const std::string other = ok({"history", path("other.gba")});
    EXPECT_THAT(demo, HasSubstr("TM26"));
    EXPECT_THAT(demo, Not(HasSubstr("TM01")));
    EXPECT_THAT(other, HasSubstr("TM01"));
    EXPECT_THAT(other, HasSubstr("TM02"));
    EXPECT_THAT(other, Not(HasSubstr("TM26")));

    // Each undoes its own saves, and only those.
    const std::string otherSaved = ReadFile(m_dir / "other.gba");
    ok({"undo", path("demo.gba")});
    EXPECT_TRUE(rom() == m_original);
    EXPECT_THAT(run({"undo", path("demo.gba")}).err, HasSubstr("nothing to undo"));
    EXPECT_TRUE(ReadFile(m_dir / "other.gba") == otherSaved);
    ok({"undo", path("other.gba")});
    ok({"undo", path("other.gba")});
    EXPECT_TRUE(ReadFile(m_dir / "other.gba") == m_original);
    ok({"redo", path("other.gba")});
    EXPECT_THAT(ok({"history", path("other.gba")}), HasSubstr("\tredo of 2\t"));
}

TEST_F(JournalCommandsTest, AJournalOfTheFirstFormatIsReadAndGivenItsChecksums)
{
    ok({"set", path("demo.gba"), "TM26", "ice beam", "--keep-item-text"});
    ok({"set", path("demo.gba"), "TM01", "1", "--keep-item-text"});
    ok({"undo", path("demo.gba")});
    // The first format: its first line says 1, and a begin record ends with its changes.
    std::istringstream in(ReadFile(journalFile()));
    std::string line;
    std::getline(in, line);
    std::string first = "quillane-pro journal of saves 1\n";
    while (std::getline(in, line)) {
        if (line.starts_with("begin\t")) {
            line.erase(line.rfind('\t'));
            line.erase(line.rfind('\t'));
        }
        first += line + "\n";
    }
    rom::testing::WriteFile(journalFile(), first);

    EXPECT_THAT(ok({"history", path("demo.gba")}), HasSubstr("\tundo of 2\tdone\t"));
    ok({"redo", path("demo.gba")});
    ok({"undo", path("demo.gba")});
    ok({"undo", path("demo.gba")});
    EXPECT_TRUE(rom() == m_original);
    EXPECT_THAT(ReadFile(journalFile()), HasSubstr("quillane-pro journal of saves 2\n"));
}

TEST_F(JournalCommandsTest, TheJournalFollowsTheRomNotItsPath)
{
    ok({"set", path("demo.gba"), "TM26", "ice beam"});
    std::filesystem::create_directories(m_dir / "moved");
    std::filesystem::rename(m_dir / "demo.gba", m_dir / "moved/renamed.gba");
    ok({"undo", path("moved/renamed.gba")});
    EXPECT_TRUE(ReadFile(m_dir / "moved/renamed.gba") == m_original);
}

TEST_F(JournalCommandsTest, ASaveThatCannotBeJournalledIsNotMade)
{
    std::filesystem::create_directories(m_dir / "home");
    rom::testing::WriteFile(m_dir / "home/not-a-folder", std::string("x"));
    const Result result = run({"set", path("demo.gba"), "TM26", "ice beam"},
                              {"XDG_STATE_HOME=" + path("home/not-a-folder")});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("cannot write the journal of saves"));
    EXPECT_TRUE(rom() == m_original);
}

TEST_F(JournalCommandsTest, AWriteFailingPartWayIsToldAndPutBackOnTheNextRun)
{
    // Move 258 changes both bytes of the entry; the shim lets only the first through and fails
    // the write that would put it back.
    const Result failed = run({"set", path("demo.gba"), "TM26", "258"},
                              {std::string("LD_PRELOAD=") + QUILLANE_FAULT_SHIM,
                               "QUILLANE_FAULT_FILE=" + path("demo.gba"),
                               "QUILLANE_FAULT_MODE=writes-fail-after-first-byte",
                               // The shim comes before the sanitizer's runtime in that build.
                               "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"});
    ASSERT_EQ(failed.status, 4) << failed.err;
    // Every command that opens the ROM tells it, and changes nothing.
    const std::string cutOff = rom();
    const std::string journal = ReadFile(journalFile());
    for (const std::vector<std::string>& command :
         std::vector<std::vector<std::string>>{{"list", path("demo.gba")},
                                               {"info", path("demo.gba")},
                                               {"learners", path("demo.gba"), "TM26"},
                                               {"diff", path("demo.gba"), path("demo.gba")}}) {
        SCOPED_TRACE(command.front());
        const Result told = run(command);
        EXPECT_EQ(told.status, 0) << told.err;
        EXPECT_THAT(told.err,
                    HasSubstr(path("demo.gba") + ": the last save to this ROM was interrupted: "
                                                 "the bytes of the entry of TM26 at 0x45A83E and "
                                                 "the description pointer of TM26's item hold "
                                                 "neither value"));
        EXPECT_THAT(told.err,
                    HasSubstr("; quillane-tm repair " + path("demo.gba") + " puts it back\n"));
        EXPECT_TRUE(rom() == cutOff);
        EXPECT_EQ(ReadFile(journalFile()), journal);
    }
    EXPECT_THAT(ok({"history", path("demo.gba")}),
                HasSubstr("\tsave\tinterrupted\tthe entry of TM26 at 0x45A83E and the "
                          "description pointer of TM26's item\t4 bytes\t"));
    EXPECT_THAT(run({"undo", path("demo.gba")}).err, HasSubstr("was interrupted"));

    const std::string repaired = ok({"repair", path("demo.gba")});
    // The save was one entry of the TM's entry and its item's description pointer; only the
    // entry's first byte was written.
    EXPECT_THAT(repaired, HasSubstr("the last save to this ROM was interrupted: the bytes of the "
                                    "entry of TM26 at 0x45A83E and the description pointer of "
                                    "TM26's item hold neither value (they held 59 00 C9 66, were "
                                    "to hold 02 01 03 7B, and hold 02 00 C9 66); put it back: "
                                    "wrote 1 byte of "));
    EXPECT_TRUE(rom() == m_original);
    EXPECT_THAT(ok({"repair", path("demo.gba")}), HasSubstr("nothing to repair"));
    EXPECT_THAT(ok({"history", path("demo.gba")}), HasSubstr("\trepair of 1\tdone\t"));
}

TEST_F(JournalCommandsTest, ASaveWhoseEndWasNotEnteredIsToldFromTheRomsBytes)
{
    ok({"set", path("demo.gba"), "TM26", "ice beam"});
    const std::string saved = rom();
    // As a crash after the ROM's write and before the end record leaves the journal.
    std::string journal = ReadFile(journalFile());
    journal.erase(journal.rfind("end\t"));
    rom::testing::WriteFile(journalFile(), journal);
    EXPECT_THAT(ok({"history", path("demo.gba")}), HasSubstr("\tinterrupted\t"));

    EXPECT_THAT(ok({"repair", path("demo.gba")}), HasSubstr("nothing to repair"));
    EXPECT_TRUE(rom() == saved);
    EXPECT_THAT(ok({"history", path("demo.gba")}), HasSubstr("\tsave\tdone\t"));
    ok({"undo", path("demo.gba")});
    EXPECT_TRUE(rom() == m_original);
}

} // namespace
