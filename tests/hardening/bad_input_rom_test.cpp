// Bad ROM files, through the editor's actions and through quillane-tm: each is refused with its
// reason, and nothing in the test's folder (the ROM, Data/, anything else) changes or appears;
// paths that are merely unusual work, and a save changes exactly the two bytes of its entry.

#include "tests/hardening/hardening_fixture.h"

#include "rom/hex_functions.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

namespace hardening {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class UnusableRomTest;

struct UnusableRom {
    const char* name;
    // Makes what the dialog's path names and returns the path.
    std::function<std::filesystem::path(UnusableRomTest&)> make;
    // The reason, in the load message's detail and in quillane-tm's error.
    std::string reason;

    friend void PrintTo(const UnusableRom& row, std::ostream* out) { *out << row.name; }
};

class UnusableRomTest : public HardeningTest, public ::testing::WithParamInterface<UnusableRom> {
public:
    using HardeningTest::makeFile;
    using HardeningTest::makeRom;
    using HardeningTest::root;
};

// A cartridge header cut to size bytes, with the demo's game code where it fits.
std::string cutHeader(std::size_t size)
{
    std::string bytes(192, '\x11');
    bytes.replace(rom::kGameCodeOffset, 4, "BPRE");
    return bytes.substr(0, size);
}

TEST_P(UnusableRomTest, IsRefusedByEveryFrontEndAndNothingChanges)
{
    const UnusableRom& row = GetParam();
    const std::filesystem::path rom = row.make(*this);
    const std::string reason = editor::testing::ReplaceAll(row.reason, "<rom>", rom.string());
    const FolderSnapshot before = snapshot();

    open(rom);
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kLoadFailure);
    EXPECT_EQ(m_view.messages()[0].icon, editor::MessageIcon::Critical);
    EXPECT_THAT(m_view.messages()[0].detail, HasSubstr(reason));
    EXPECT_THAT(list2().items, IsEmpty());
    EXPECT_EQ(m_view.caption(), kStartCaption);
    // The window lets the user pick a TM and save after a failed open; nothing may be written.
    if (trySave(0)) {
        ASSERT_EQ(m_view.messages().size(), 2u);
        EXPECT_EQ(m_view.messages()[1].text, kSaveFailure);
    }
    EXPECT_THAT(SnapshotDifferences(before, snapshot()), IsEmpty());

    for (const std::vector<std::string>& command : {std::vector<std::string>{"info", rom.string()},
                                                    {"list", rom.string()},
                                                    {"set", rom.string(), "TM01", "1"}}) {
        const ToolResult result = tool(command);
        EXPECT_EQ(result.status, 1) << command[0];
        EXPECT_THAT(result.err, HasSubstr(reason)) << command[0];
        EXPECT_THAT(result.out, IsEmpty()) << command[0];
    }
    EXPECT_THAT(SnapshotDifferences(before, snapshot()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, UnusableRomTest,
    ::testing::Values(
        UnusableRom{"Empty", [](UnusableRomTest& t) { return t.makeFile("empty.gba", ""); },
                    "<rom> is too short for a cartridge header"},
        UnusableRom{"HundredBytes",
                    [](UnusableRomTest& t) { return t.makeFile("100.gba", cutHeader(100)); },
                    "<rom> is too short for a cartridge header"},
        UnusableRom{"EndsInsideTheGameCode",
                    [](UnusableRomTest& t) { return t.makeFile("175.gba", cutHeader(175)); },
                    "<rom> is too short for a cartridge header"},
        // The game code is whole, but the revision byte at 0xBC is missing.
        UnusableRom{"EndsAfterTheGameCode",
                    [](UnusableRomTest& t) { return t.makeFile("176.gba", cutHeader(176)); },
                    "<rom> is too short for a cartridge header"},
        UnusableRom{"Directory",
                    [](UnusableRomTest& t) {
                        std::filesystem::create_directory(t.root() / "folder.gba");
                        return t.root() / "folder.gba";
                    },
                    "<rom> is not a regular file"},
        UnusableRom{"Fifo",
                    [](UnusableRomTest& t) {
                        const auto path = t.root() / "fifo.gba";
                        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
                        return path;
                    },
                    "<rom> is not a regular file"},
        UnusableRom{"Missing", [](UnusableRomTest& t) { return t.root() / "missing.gba"; },
                    "cannot open <rom>: No such file or directory"},
        UnusableRom{"DanglingSymbolicLink",
                    [](UnusableRomTest& t) {
                        std::filesystem::create_symlink(t.root() / "missing.gba",
                                                        t.root() / "link.gba");
                        return t.root() / "link.gba";
                    },
                    "cannot open <rom>: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

class BrokenBeforeSaveTest;

struct BrokenBeforeSave {
    const char* name;
    // Breaks the ROM after it was opened; returns anything that must live until the save is over.
    std::function<std::shared_ptr<void>(BrokenBeforeSaveTest&, const std::filesystem::path&)>
        breakRom;
    std::string editorReason;
    // quillane-tm's error for a set on the broken ROM (it reads the ROM afresh).
    std::string toolReason;

    friend void PrintTo(const BrokenBeforeSave& row, std::ostream* out) { *out << row.name; }
};

class BrokenBeforeSaveTest : public HardeningTest,
                             public ::testing::WithParamInterface<BrokenBeforeSave> {
public:
    std::string skipReason;
};

// Puts bytes in place of the file, as another program replacing it would.
void Replace(const std::filesystem::path& rom, const std::string& bytes)
{
    std::filesystem::remove(rom);
    rom::testing::WriteFile(rom, bytes);
}

TEST_P(BrokenBeforeSaveTest, SaveIsRefusedAndChangesNothing)
{
    const BrokenBeforeSave& row = GetParam();
    const std::filesystem::path rom = makeRom("demo.gba");
    open(rom);
    ASSERT_THAT(m_view.messages(), IsEmpty());
    selectTm(0);
    selectMove(99);
    const std::shared_ptr<void> keep = row.breakRom(*this, rom);
    if (!skipReason.empty()) {
        GTEST_SKIP() << skipReason;
    }
    ASSERT_FALSE(HasFailure());
    const FolderSnapshot before = snapshot();

    m_form.cmdSave_Click();
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kSaveFailure);
    EXPECT_EQ(m_view.messages()[0].icon, editor::MessageIcon::Critical);
    EXPECT_THAT(m_view.messages()[0].detail,
                HasSubstr(editor::testing::ReplaceAll(row.editorReason, "<rom>", rom.string())));
    EXPECT_THAT(SnapshotDifferences(before, snapshot()), IsEmpty());

    const ToolResult result = tool({"set", rom.string(), "TM01", "100"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err,
                HasSubstr(editor::testing::ReplaceAll(row.toolReason, "<rom>", rom.string())));
    EXPECT_THAT(SnapshotDifferences(before, snapshot()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, BrokenBeforeSaveTest,
    ::testing::Values(
        // Permissions do not bind the superuser, so the row makes the file immutable instead.
        BrokenBeforeSave{"MadeReadOnly",
                         [](BrokenBeforeSaveTest& t, const std::filesystem::path& rom) {
                             auto locked = std::make_shared<editor::testing::UnwritableFile>(rom);
                             if (!locked->ok()) {
                                 t.skipReason = "this file system cannot make a file read-only "
                                                "for the superuser";
                             }
                             return std::shared_ptr<void>(locked);
                         },
                         "cannot open <rom> for writing", "cannot open <rom> for writing"},
        BrokenBeforeSave{"Deleted",
                         [](BrokenBeforeSaveTest&, const std::filesystem::path& rom) {
                             std::filesystem::remove(rom);
                             return std::shared_ptr<void>();
                         },
                         "cannot open <rom> for writing: No such file or directory",
                         "cannot open <rom>: No such file or directory"},
        // The editor sees the file is no longer the ROM it opened; quillane-tm, which opens it
        // afresh, finds its tables outside it.
        BrokenBeforeSave{"ReplacedByAShorterFile",
                         [](BrokenBeforeSaveTest&, const std::filesystem::path& rom) {
                             Replace(rom, editor::testing::ReadBytes(rom).substr(0, 1000));
                             return std::shared_ptr<void>();
                         },
                         "<rom> is no longer the ROM that was opened: it holds 1000 bytes, not "
                         "16777216; nothing was written",
                         "outside the file (1000 bytes)"},
        // Only the entry's high byte lies past the end: the low byte must not be written either.
        BrokenBeforeSave{"ReplacedByAFileEndingInsideTheEntry",
                         [](BrokenBeforeSaveTest&, const std::filesystem::path& rom) {
                             Replace(rom, editor::testing::ReadBytes(rom).substr(0, kTmOffset + 1));
                             return std::shared_ptr<void>();
                         },
                         "it holds 4565005 bytes, not 16777216",
                         "no usable TM table in <rom>: the TM table of <rom> was not found and "
                         "verified; the game's routine "},
        BrokenBeforeSave{"ReplacedByAFifo",
                         [](BrokenBeforeSaveTest&, const std::filesystem::path& rom) {
                             std::filesystem::remove(rom);
                             EXPECT_EQ(::mkfifo(rom.c_str(), 0644), 0);
                             return std::shared_ptr<void>();
                         },
                         "<rom> is not a regular file any more; nothing was written",
                         "<rom> is not a regular file"},
        BrokenBeforeSave{"ReplacedByADirectory",
                         [](BrokenBeforeSaveTest&, const std::filesystem::path& rom) {
                             std::filesystem::remove(rom);
                             std::filesystem::create_directory(rom);
                             return std::shared_ptr<void>();
                         },
                         "<rom> is not a regular file any more; nothing was written",
                         "<rom> is not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnusualPath {
    const char* name;
    // The path the user chooses, relative to the test's folder, and the file it leads to.
    const char* chosen;
    const char* file;
    bool symbolicLink;
};

class UnusualPathTest : public HardeningTest, public ::testing::WithParamInterface<UnusualPath> {};

TEST_P(UnusualPathTest, OpensAndSavesExactlyTheEntry)
{
    const UnusualPath& row = GetParam();
    const std::filesystem::path file = makeRom("demo.gba");
    std::filesystem::rename(file, root() / row.file);
    const std::filesystem::path chosen = root() / row.chosen;
    if (row.symbolicLink) {
        std::filesystem::create_symlink(row.file, chosen);
    }
    const std::string original = editor::testing::ReadBytes(root() / row.file);
    FolderSnapshot expected = snapshot();

    open(chosen);
    EXPECT_THAT(m_view.messages(), IsEmpty());
    EXPECT_EQ(m_view.caption(), "Quillane Professional - BPRE");
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    selectTm(4);
    // The entries alone: the items' texts are kept.
    m_form.changeMove(99, true);
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kSaveSuccess);
    std::string bytes = original;
    bytes[kTmOffset + 8] = char(100);
    bytes[kTmOffset + 9] = 0;
    expected[row.file] = "file:" + bytes;
    EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());

    const ToolResult result = tool({"set", chosen.string(), "TM06", "354", "--keep-item-text"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "TM06\t354\tPSYCHO BOOST\n");
    bytes[kTmOffset + 10] = char(0x62);
    bytes[kTmOffset + 11] = 0x01;
    expected[row.file] = "file:" + bytes;
    EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(BadInput, UnusualPathTest,
                         ::testing::Values(UnusualPath{"SpacesAndNonAsciiCharacters",
                                                       "my r\xC3\xB6m \xE2\x98\x83 (1).gba",
                                                       "my r\xC3\xB6m \xE2\x98\x83 (1).gba", false},
                                           UnusualPath{"SymbolicLink", "link.gba", "demo.gba",
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace hardening
