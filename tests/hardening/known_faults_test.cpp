// Faults a user once met, each tried from outside, through the editor's actions and through
// quillane-tm, with the test folder's bytes checked before and after: a row either changes
// exactly the entry it saved or nothing at all. (A save whose write fails part-way is tried with
// the real write failing, in write_fault_test.cpp.)

#include "tests/hardening/hardening_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace hardening {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Declared ahead because the callbacks of KnownFault take the fixture by reference, while the
// fixture names KnownFault as its parameter type.
class KnownFaultTest;

// One row of the table: prepare builds the starting files, the test takes its first snapshot, and
// act then performs the user's steps and checks the messages. Whatever act changes on disk beyond
// the one entry it returns fails the row, so files it moves must be back in place when it ends.
struct KnownFault {
    const char* name;
    // Makes the files the row needs, in the test's folder.
    std::function<void(KnownFaultTest&)> prepare;
    // Acts as the user; returns the entry it saved as (offset, low, high), or nothing.
    std::function<std::optional<std::tuple<std::int32_t, std::uint8_t, std::uint8_t>>(
        KnownFaultTest&)>
        act;

    // googletest finds this friend by argument-dependent lookup and prints the row's name in a
    // failure instead of the raw bytes of the object.
    friend void PrintTo(const KnownFault& row, std::ostream* out) { *out << row.name; }
};

// The rows are functions outside the class, so the protected helpers they call are made public by
// using declarations, and the protected editor objects get accessors. A row that needs a further
// helper needs it listed here first.
class KnownFaultTest : public HardeningTest, public ::testing::WithParamInterface<KnownFault> {
public:
    using HardeningTest::app;
    using HardeningTest::cancelOpen;
    using HardeningTest::dataFolder;
    using HardeningTest::makeFile;
    using HardeningTest::makeRom;
    using HardeningTest::open;
    using HardeningTest::root;
    using HardeningTest::run;
    using HardeningTest::selectMove;
    using HardeningTest::selectTm;
    using HardeningTest::tool;
    using HardeningTest::writeProfile;

    const editor::testing::FakeEditorView& view() const { return m_view; }
    editor::testing::FakeEditorView& view() { return m_view; }
    editor::Form1& form() { return m_form; }
    const editor::testing::FakeEditorView::ListState& moves() const { return list2(); }
    std::filesystem::path rom() const { return root() / "demo.gba"; }

    // The last message the editor showed.
    const editor::EditorMessage& lastMessage() const
    {
        // An empty message stands in when none was shown, so that a row's comparison fails
        // readably instead of calling back() on an empty list.
        static const editor::EditorMessage none;
        return m_view.messages().empty() ? none : m_view.messages().back();
    }
};

// The second snapshot is compared with the first one edited to contain the saved entry. A save
// that wrote nothing, wrote another value or touched a neighbouring byte therefore fails the row
// just as an unexpected write does.
TEST_P(KnownFaultTest, DoesWhatIsSoundAndChangesNothingElse)
{
    GetParam().prepare(*this);
    // Taken after prepare, so the files a row makes belong to the starting state and do not count
    // as created.
    FolderSnapshot expected = snapshot();
    const auto saved = GetParam().act(*this);
    // After a fatal failure the returned entry may not describe what happened, so the byte
    // comparison is skipped. Failed EXPECT checks are not fatal and still reach it.
    if (HasFatalFailure()) {
        return;
    }
    if (saved) {
        const auto [offset, low, high] = *saved;
        std::string& bytes = expected["demo.gba"];
        // For TM05 set to 58 a row returns (kTmOffset + 8, 58, 0), so positions kTmOffset + 13 and
        // kTmOffset + 14 of the description become 58 and 0, low byte first. A row that returns an
        // entry must have made demo.gba in prepare, long enough for that offset, because these
        // subscripts check neither.
        bytes[std::size_t(offset) + 5] = char(low); // after "file:"
        bytes[std::size_t(offset) + 6] = char(high);
    }
    EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
}

// Serves as the whole prepare step of some rows and as the first call in others. The file name has
// to match the one in rom().
void demo(KnownFaultTest& t)
{
    t.makeRom("demo.gba");
}

using Saved = std::optional<std::tuple<std::int32_t, std::uint8_t, std::uint8_t>>;

// Each row becomes a test of its own, named by the function at the end of this call, for example
// Cases/KnownFaultTest.DoesWhatIsSoundAndChangesNothingElse/TruncatedRom. googletest requires
// these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnownFaultTest,
    ::testing::Values(
        // 1. A TM whose value has no place in the list (400) shows no move; Save used to write
        // move 0 and say "saved successfully".
        KnownFault{"SaveWithNoMoveChosen",
                   [](KnownFaultTest& t) {
                       demo(t);
                       // TM index 4 lies at offset 8 because an entry takes two bytes. The bytes
                       // 0x90, 0x01 are 0x0190 = 400 with the low byte first, above the highest
                       // move number, 354.
                       editor::testing::Patch(t.rom(), kTmOffset + 8, {0x90, 0x01});
                   },
                   [](KnownFaultTest& t) -> Saved {
                       t.open(t.rom());
                       t.selectTm(4);
                       EXPECT_EQ(t.moves().selected, -1);
                       // The handler is called directly, whatever the state of the Save button, so
                       // it has to refuse by itself.
                       t.form().cmdSave_Click();
                       EXPECT_EQ(t.lastMessage().text, kSaveFailure);
                       EXPECT_THAT(t.lastMessage().detail, HasSubstr("no move is chosen"));
                       return std::nullopt;
                   }},
        // 2. A second open used to keep the TM chosen for the first ROM, and Save wrote the
        // move list's selection into the second.
        KnownFault{"SecondOpenKeepsNoSelection",
                   [](KnownFaultTest& t) {
                       demo(t);
                       // Both ROMs are in the folder for both snapshots, so a write to either one
                       // would be seen.
                       t.makeRom("first.gba");
                   },
                   [](KnownFaultTest& t) -> Saved {
                       t.open(t.root() / "first.gba");
                       t.selectTm(4);
                       t.selectMove(99);
                       // The move chosen and not saved is dropped when the second open asks.
                       t.view().answerUnsaved(editor::UnsavedChoice::Discard);
                       t.open(t.rom());
                       // The second open has to clear the TM selection and disable Save. The click
                       // that follows checks that the handler refuses even then.
                       EXPECT_EQ(t.view().list(editor::EditorList::List1).selected, -1);
                       EXPECT_FALSE(t.view().saveEnabled());
                       t.form().cmdSave_Click();
                       EXPECT_EQ(t.lastMessage().text, kSaveFailure);
                       return std::nullopt;
                   }},
        // 3. The file replaced behind the editor's back by another game: Save used to write the
        // old game's offsets into it.
        KnownFault{"FileReplacedByAnotherGame",
                   [](KnownFaultTest& t) {
                       demo(t);
                       // The last two numbers are this ROM's own name and TM offsets. They differ
                       // from kNameOffset and kTmOffset, so offsets remembered from the first open
                       // would miss its tables.
                       t.makeRom("ruby.gba", {"AXVE", 1, 2065221, 3630364});
                   },
                   [](KnownFaultTest& t) -> Saved {
                       t.open(t.rom());
                       t.selectTm(0);
                       t.selectMove(99);
                       // demo.gba is moved away first, because on POSIX renaming onto an existing
                       // file replaces it and would lose the ROM. After both renames the path the
                       // editor opened leads to the other game.
                       std::filesystem::rename(t.rom(), t.root() / "fire.gba");
                       std::filesystem::rename(t.root() / "ruby.gba", t.rom());
                       t.form().cmdSave_Click();
                       // The swap is undone in reverse order, so that each name holds its own file
                       // again before the second snapshot; otherwise both would be reported as
                       // changed. Had Save written into the replacement, ruby.gba would now differ
                       // from its first snapshot.
                       std::filesystem::rename(t.rom(), t.root() / "ruby.gba");
                       std::filesystem::rename(t.root() / "fire.gba", t.rom());
                       EXPECT_EQ(t.lastMessage().text, kSaveFailure);
                       EXPECT_THAT(t.lastMessage().detail,
                                   HasSubstr("is no longer the ROM that was opened: its game code "
                                             "is AXVE, not BPRE; nothing was written"));
                       return std::nullopt;
                   }},
        // The same with a file of the same game whose TM table another program changed.
        KnownFault{"TmTableChangedBehindTheEditor", demo,
                   [](KnownFaultTest& t) -> Saved {
                       t.open(t.rom());
                       t.selectTm(0);
                       t.selectMove(99);
                       // The program changes TM02 while the editor holds an unsaved move for TM01.
                       // Save has to refuse although the entry it would write is itself untouched.
                       const ToolResult other =
                           t.tool({"set", t.rom().string(), "TM02", "1", "--keep-item-text"});
                       EXPECT_EQ(other.status, 0) << other.err;
                       t.form().cmdSave_Click();
                       EXPECT_EQ(t.lastMessage().text, kSaveFailure);
                       EXPECT_THAT(t.lastMessage().detail,
                                   HasSubstr("its TM table changed since it was opened"));
                       // quillane-tm's own save is the one change.
                       return std::make_tuple(kTmOffset + 2, std::uint8_t(1), std::uint8_t(0));
                   }},
        // 5. After a failed open, the caption and Save used to describe the ROM before; a
        // cancelled one used to close the ROM that was open, and now changes nothing.
        KnownFault{"FailedOpenForgetsTheRomAndCancelKeepsIt",
                   [](KnownFaultTest& t) {
                       demo(t);
                       t.makeFile("short.gba", "too short");
                   },
                   [](KnownFaultTest& t) -> Saved {
                       t.open(t.rom());
                       t.selectTm(3);
                       // Cancelling has to leave the caption, the Save button and the 354 listed
                       // moves as the successful open and the TM choice set them.
                       t.cancelOpen();
                       EXPECT_EQ(t.view().caption(), "Quillane Professional - BPRE");
                       EXPECT_TRUE(t.view().saveEnabled());
                       EXPECT_EQ(t.moves().items.size(), 354u);
                       // Opening and choosing again enables Save, so that the failed open below
                       // has a state to clear.
                       t.open(t.rom());
                       t.selectTm(3);
                       // This file exists but holds only nine bytes, so the open fails on the
                       // content and not on a missing file.
                       t.open(t.root() / "short.gba");
                       EXPECT_EQ(t.view().caption(), kStartCaption);
                       EXPECT_FALSE(t.view().saveEnabled());
                       EXPECT_THAT(t.moves().items, IsEmpty());
                       return std::nullopt;
                   }},
        // 6. Reads used to succeed on data that is not there: a truncated ROM, a profile whose
        // offsets lie past the end or are written like pointers.
        KnownFault{"TruncatedRom",
                   [](KnownFaultTest& t) {
                       demo(t);
                       // The cut at 3145728 bytes lies behind the start of the names at 2388129
                       // but before the TM table at 4565004, so one table can still be read and
                       // the other cannot.
                       std::filesystem::resize_file(t.rom(), 3 * 1024 * 1024);
                   },
                   [](KnownFaultTest& t) -> Saved {
                       // The end of the range is exclusive: 58 entries of two bytes are 116 bytes,
                       // and 4565004 + 116 = 4565120. The text is built once because list's error,
                       // info's output and the editor's message must all contain it, with the
                       // paths of this run's temporary folder.
                       const std::string reason =
                           "the TM table of " + t.rom().string() +
                           " was not found and verified; profile " +
                           (t.dataFolder() / "BPRE.ini").string() +
                           " line 5 gives 0x45A80C: fails: it would lie at 4565004..4565120 "
                           "(0x45A80C..0x45A880), outside the file (3145728 bytes)";
                       const ToolResult list = t.tool({"list", t.rom().string()});
                       EXPECT_EQ(list.status, 1);
                       EXPECT_THAT(list.err, HasSubstr(reason));
                       EXPECT_EQ(list.out, "");
                       // The move names are there, and info says what became of the TM table.
                       EXPECT_EQ(t.tool({"moves", t.rom().string()}).status, 0);
                       const ToolResult info = t.tool({"info", t.rom().string()});
                       EXPECT_EQ(info.status, 0);
                       EXPECT_THAT(info.out,
                                   HasSubstr("tm offset (entry of TM01): none: " + reason));
                       // Unlike the open of short.gba in the row above, this one is not refused
                       // outright: the editor offers the ROM for reading only and gives the reason
                       // in the detail.
                       t.open(t.rom());
                       EXPECT_THAT(t.lastMessage().text, HasSubstr("for reading only"));
                       EXPECT_THAT(t.lastMessage().detail, HasSubstr(reason));
                       return std::nullopt;
                   }},
        KnownFault{"ProfileOffsetWrittenLikeAPointer",
                   [](KnownFaultTest& t) {
                       // The GBA maps cartridge ROM at 0x08000000, so 0x082470A1 stands for file
                       // offset 0x2470A1 = 2388129. The ROM made below has its names at that very
                       // place, so the refusal comes from how the profile writes the offset, not
                       // from missing data.
                       t.writeProfile("QHRD.ini", "[Nameoffset]\r\noffset=0x082470A1\r\n"
                                                  "[Dataoffset]\r\noffset=0x0845A80C\r\n");
                       t.makeRom("demo.gba", {"QHRD", 0, kNameOffset, kTmOffset});
                   },
                   [](KnownFaultTest& t) -> Saved {
                       // Both commands need the names, so both must stop at the same profile line,
                       // and the empty standard output shows that no partial result was printed.
                       for (const char* command : {"list", "moves"}) {
                           const ToolResult result = t.tool({command, t.rom().string()});
                           EXPECT_EQ(result.status, 1) << command;
                           EXPECT_THAT(result.err,
                                       HasSubstr("[Nameoffset] offset \"0x082470A1\" looks like a "
                                                 "GBA address (0x82470A1), not a file offset; it "
                                                 "stands for file offset 2388129 (0x2470A1)"));
                           EXPECT_EQ(result.out, "");
                       }
                       return std::nullopt;
                   }},
        // 7. set used to exit 1 without a word when its report could not be written, although
        // the ROM was changed.
        KnownFault{"SetWhoseReportCannotBeWritten", demo,
                   [](KnownFaultTest& t) -> Saved {
                       // On Linux /dev/full can be opened, but writes to it fail with "No space
                       // left on device". run is called directly because tool has no parameter for
                       // standard output; the empty braces add nothing to the environment.
                       const ToolResult result =
                           t.run(t.app() / "quillane-tm",
                                 {"set", t.rom().string(), "TM05", "58", "--keep-item-text"}, {},
                                 "/dev/full");
                       // Status 3 differs from the 1 that other rows expect of a refused command,
                       // because here the ROM did change, and the row returns that entry. The
                       // report line is repeated on standard error, so the user still learns what
                       // was saved.
                       EXPECT_EQ(result.status, 3);
                       EXPECT_THAT(result.err,
                                   HasSubstr("the ROM was saved, but its report could not be "
                                             "written to standard output (No space left on "
                                             "device): TM05\t58\tICE BEAM"));
                       return std::make_tuple(kTmOffset + 8, std::uint8_t(58), std::uint8_t(0));
                   }},
        // 8. Profile diagnostics: a byte-order mark used to make a valid profile fail.
        KnownFault{"ProfileWithAByteOrderMark",
                   [](KnownFaultTest& t) {
                       // EF BB BF is the UTF-8 byte-order mark, placed directly before the first
                       // section. The "[" also ends the last hex escape; a hex digit in its place
                       // would be read as part of that escape.
                       t.writeProfile("QHRD.ini", "\xEF\xBB\xBF[Nameoffset]\r\noffset=2388129\r\n"
                                                  "[Dataoffset]\r\noffset=4565004\r\n");
                       t.makeRom("demo.gba", {"QHRD", 0, kNameOffset, kTmOffset});
                   },
                   [](KnownFaultTest& t) -> Saved {
                       const ToolResult result =
                           t.tool({"set", t.rom().string(), "TM01", "7", "--keep-item-text"});
                       EXPECT_EQ(result.status, 0) << result.err;
                       // The name shows that [Nameoffset] was read despite the mark, and the entry
                       // returned below shows the same for [Dataoffset].
                       EXPECT_EQ(result.out, "TM01\t7\tFIRE PUNCH\n");
                       return std::make_tuple(kTmOffset, std::uint8_t(7), std::uint8_t(0));
                   }},
        // ... and blanks, a "[" in a comment, fractions, negatives and revision=0.4 gave no
        // reason or were taken.
        KnownFault{"ProfileProblemsNamedWithTheirLines",
                   [](KnownFaultTest& t) {
                       t.writeProfile("QHRD.ini", "[Nameoffset]\r\noffset = 2388129\r\n"
                                                  "[Dataoffset]\r\n; TM01 [first entry]\r\n"
                                                  "offset=4565004\r\n[Rom]\r\nrevision=0.4\r\n");
                       t.writeProfile("QHRE.ini", "[Nameoffset]\r\noffset=2388129.5\r\n"
                                                  "[Dataoffset]\r\noffset=-4\r\n");
                       t.makeRom("demo.gba", {"QHRD", 0, kNameOffset, kTmOffset});
                   },
                   [](KnownFaultTest& t) -> Saved {
                       const std::string profile = (t.dataFolder() / "QHRD.ini").string();
                       const ToolResult check = t.tool({"check-profile", profile});
                       EXPECT_EQ(check.status, 1);
                       // All three problems have to come out of a single run, so the check may not
                       // stop at the first one.
                       EXPECT_THAT(check.err,
                                   AllOf(HasSubstr(profile + ": [Nameoffset] offset: not found; "
                                                             "line 2: \"offset = 2388129\" has "
                                                             "blanks before \"=\""),
                                         HasSubstr(profile + ": [Dataoffset] offset: not found; "
                                                             "line 5: \"offset=4565004\" comes "
                                                             "after line 4, whose \"[\" ended "
                                                             "section [Dataoffset]"),
                                         HasSubstr(profile + ": line 7: [Rom] revision \"0.4\" "
                                                             "is not a whole number")));
                       const std::string other = (t.dataFolder() / "QHRE.ini").string();
                       const ToolResult second = t.tool({"check-profile", other});
                       EXPECT_EQ(second.status, 1);
                       EXPECT_THAT(second.err,
                                   AllOf(HasSubstr("line 2: [Nameoffset] offset \"2388129.5\" is "
                                                   "not a whole number"),
                                         HasSubstr("line 4: [Dataoffset] offset \"-4\" is "
                                                   "negative")));
                       // The counter-check: the same command has to accept the shipped profile and
                       // print each value with the line it came from.
                       const ToolResult shipped =
                           t.tool({"check-profile", (t.dataFolder() / "BPRE.ini").string()});
                       EXPECT_EQ(shipped.status, 0) << shipped.err;
                       EXPECT_THAT(shipped.out,
                                   HasSubstr("[Nameoffset] offset: 2388129 (0x2470A1), line 3\n"
                                             "[Dataoffset] offset: 4565004 (0x45A80C), line 5\n"
                                             "[Rom] revision: 0, line 7\n"));
                       t.open(t.rom());
                       EXPECT_EQ(t.lastMessage().text, kLoadFailure);
                       EXPECT_THAT(t.lastMessage().detail,
                                   HasSubstr("line 7: [Rom] revision \"0.4\" is not a whole "
                                             "number"));
                       return std::nullopt;
                   }},
        // 9. A line break (0xFE) inside a name used to split the output of moves.
        KnownFault{"LineBreakInsideAName",
                   [](KnownFaultTest& t) {
                       demo(t);
                       // As the output below shows, 0xC8 is N and 0xC9 is O; 0xFF ends the name.
                       // The patch overwrites the start of the name table, which is the name of
                       // move 1, and what is left of the old name behind the end mark must not be
                       // printed.
                       editor::testing::Patch(t.rom(), kNameOffset, {0xC8, 0xFE, 0xC9, 0xFF});
                   },
                   [](KnownFaultTest& t) -> Saved {
                       const ToolResult moves = t.tool({"moves", t.rom().string()});
                       EXPECT_EQ(moves.status, 0);
                       // One line for each of the 354 moves; a raw line break in the first name
                       // would make it 355. The break is printed as two characters, a backslash
                       // and an n.
                       EXPECT_EQ(std::count(moves.out.begin(), moves.out.end(), '\n'), 354);
                       EXPECT_TRUE(moves.out.starts_with("1\tN\\nO\n2\tKARATE CHOP\n"))
                           << moves.out.substr(0, 40);
                       return std::nullopt;
                   }},
        // ... and the control codes 0xFC and 0xFD printed as U+FFFD, losing which byte it was.
        KnownFault{"ControlCodesInAName",
                   [](KnownFaultTest& t) {
                       demo(t);
                       editor::testing::Patch(t.rom(), kNameOffset, {0xC8, 0xFC, 0xFD, 0xC9, 0xFF});
                       // TM01 is set to move 1, so that list prints the patched name as well.
                       editor::testing::Patch(t.rom(), kTmOffset, {0x01, 0x00});
                   },
                   [](KnownFaultTest& t) -> Saved {
                       const ToolResult moves = t.tool({"moves", t.rom().string()});
                       EXPECT_EQ(moves.status, 0) << moves.err;
                       EXPECT_TRUE(moves.out.starts_with("1\tN\\xFC\\xFDO\n"))
                           << moves.out.substr(0, 40);
                       const ToolResult list = t.tool({"list", t.rom().string()});
                       EXPECT_TRUE(list.out.starts_with("TM01\t1\tN\\xFC\\xFDO\n"))
                           << list.out.substr(0, 40);
                       const ToolResult json = t.tool({"list", t.rom().string(), "--json"});
                       // JSON escapes a backslash by doubling it. The four in this literal are two
                       // in the output, and a JSON reader turns them back into the one that the
                       // plain output shows.
                       EXPECT_THAT(json.out, HasSubstr("\"move_name\": \"N\\\\xFC\\\\xFDO\""));
                       EXPECT_THAT(moves.out + list.out + json.out, Not(HasSubstr("\uFFFD")));
                       return std::nullopt;
                   }},
        // ... the ROM and the TM swapped, move -1 and 000001, and an empty path, each used to get
        // a message that did not say what was wrong.
        KnownFault{"UnclearOperands", demo,
                   [](KnownFaultTest& t) -> Saved {
                       // Operands in the wrong order end with status 2, while the negative move
                       // and the empty path below end with 1. None of these three runs may touch
                       // the ROM, since the row allows a single changed entry and the last run
                       // uses it.
                       const ToolResult swapped = t.tool({"set", "TM2", t.rom().string(), "1"});
                       EXPECT_EQ(swapped.status, 2);
                       EXPECT_THAT(swapped.err,
                                   HasSubstr("'TM2' is no ROM file; the ROM comes "
                                             "first: quillane-tm set ROM TM<nn> MOVE"));
                       const ToolResult negative = t.tool({"set", t.rom().string(), "TM02", "-1"});
                       EXPECT_EQ(negative.status, 1);
                       EXPECT_THAT(negative.err,
                                   HasSubstr("move -1 is negative: give a move number from 0 (no "
                                             "move) to 354"));
                       const ToolResult empty = t.tool({"info", ""});
                       EXPECT_EQ(empty.status, 1);
                       EXPECT_THAT(empty.err, HasSubstr("cannot open (empty path): No such file"));
                       // "Success" is the system's text for error number 0 on Linux, so finding it
                       // here would mean that the message was built without a real error.
                       EXPECT_THAT(empty.err, Not(HasSubstr("Success")));
                       // Leading zeros do not alter the number: 000001 is reported and stored as
                       // move 1, in the entry of TM02 at kTmOffset + 2.
                       const ToolResult padded =
                           t.tool({"set", t.rom().string(), "TM02", "000001", "--keep-item-text"});
                       EXPECT_EQ(padded.status, 0) << padded.err;
                       EXPECT_EQ(padded.out, "TM02\t1\tPOUND\n");
                       return std::make_tuple(kTmOffset + 2, std::uint8_t(1), std::uint8_t(0));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace hardening
