// Tests of the ROM object: what it reads at open and from where, that a table outside the file is
// a failure, and that a save writes exactly its entry's two bytes, or, when the file is no longer
// the ROM that was opened, nothing at all.

#include "rom/rom_image.h"

#include "rom/cartridge_header.h"
#include "rom/demo/demo_rom.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <functional>

namespace rom {
namespace {

using testing::DifferingBytes;
using ::testing::HasSubstr;
using testing::ReadFile;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteFile;

// A small image: header, the move-name table with record 0 at 0x1000, the TM table at 0x2400.
constexpr std::int32_t kRecord0 = 0x1000;
// The profile gives the place of record 1, the first real name, while the table itself starts one
// record earlier: 0x1000 + 13 = 4109 here, and the reader has to step back to 4096.
constexpr std::int32_t kNameOffset = kRecord0 + kRecordLength;
constexpr std::int32_t kTmOffset = 0x2400;
// 0x2400 + 2 * 58 + 12 = 9344 bytes (0x2480). The TM table ends at 9332, so 12 spare bytes follow
// it. The expected messages below spell out 9344, so a change here breaks them.
constexpr std::int32_t kSmallSize = kTmOffset + 2 * 58 + 12;

// The arguments let a test build a ROM that differs only in its game code or revision. The resize
// fixes the length at kSmallSize, whatever size the builder returns.
std::string smallImage(const std::string& code = "QTST", int revision = 0)
{
    std::vector<std::uint8_t> image =
        demo::BuildDemoRom({code, revision, kNameOffset, kTmOffset, /*learnerTables=*/false});
    image.resize(kSmallSize);
    return std::string(image.begin(), image.end());
}

std::string profile(const std::string& nameOffset, const std::string& tmOffset)
{
    std::string text = "[Nameoffset]\r\noffset=" + nameOffset + "\r\n";
    if (!tmOffset.empty()) {
        text += "[Dataoffset]\r\noffset=" + tmOffset + "\r\n";
    }
    return text;
}

void patch(const std::filesystem::path& file, std::int64_t offset, const std::string& bytes)
{
    std::string content = ReadFile(file);
    content.replace(std::size_t(offset), bytes.size(), bytes);
    // Writing through a descriptor opened without O_TRUNC changes the bytes in place: the file
    // keeps its inode and its length, unlike after replaceWith, which puts a new file there.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
    ::close(fd);
}

// Each test gets its own directory with a valid ROM and a matching profile. A test that needs a
// bad profile or a damaged ROM overwrites them before it calls open().
class RomImageTest : public ::testing::Test {
protected:
    RomImageTest()
    {
        std::filesystem::create_directories(m_dir / "Data");
        // QTST is the code of none of the known games, so the places in this profile are the only
        // ones the open can use.
        writeProfile(profile(std::to_string(kNameOffset), std::to_string(kTmOffset)));
        WriteFile(m_rom, smallImage());
    }

    void writeProfile(const std::string& text) { WriteFile(m_dir / "Data" / "QTST.ini", text); }
    // Every call opens the file afresh, so a second image sees what is on disk and not what the
    // first one remembers.
    RomImage open() const { return RomImage::Open(m_rom, {m_dir / "Data"}); }

    TempDir m_dir;
    // This must stay below m_dir, since members are initialized in the order of declaration and
    // the path is built from the directory. Both are ready when the constructor body writes the
    // files.
    const std::filesystem::path m_rom = m_dir / "rom.gba";
};

TEST_F(RomImageTest, ReadsTheIdentityAndBothTablesWhereTheProfileSays)
{
    const RomImage image = open();

    EXPECT_EQ(image.identity().gameCode, "QTST");
    EXPECT_EQ(image.identity().revision, 0);
    EXPECT_EQ(image.identity().size, kSmallSize);
    EXPECT_EQ(image.profile(), m_dir / "Data" / "QTST.ini");
    EXPECT_EQ(image.moveNames().offset, kRecord0);
    // usedBegin() is the profile's own number again, one record after offset.
    EXPECT_EQ(image.moveNames().usedBegin(), kNameOffset);
    // 355 records are the placeholder and 354 moves: 4096 + 355 * 13 = 8711, well before the TM
    // table at 9216.
    EXPECT_EQ(image.moveNames().end(), kRecord0 + 355 * 13);
    EXPECT_EQ(image.moveNameList(), demo::DemoMoveNames());
    ASSERT_TRUE(image.tmTable());
    EXPECT_EQ(image.tmTable()->offset, kTmOffset);
    // TM01..TM50 and HM01..HM08.
    ASSERT_EQ(image.machineCount(), 58);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(image.machineMove(i), demo::DemoTmMoves()[std::size_t(i)]) << i;
    }
    // machineAt turns a file offset into an entry index, but only for the first byte of an entry:
    // 98 / 2 = 49 is the last TM and 100 / 2 = 50 the first HM. Offset 1 is inside entry 0, 116 is
    // the first byte after the 58 entries, and -2 lies before the table, so these three give no
    // index.
    EXPECT_EQ(image.machineAt(kTmOffset), 0);
    EXPECT_EQ(image.machineAt(kTmOffset + 98), 49);
    EXPECT_EQ(image.machineAt(kTmOffset + 1), std::nullopt);
    EXPECT_EQ(image.machineAt(kTmOffset + 100), 50);
    EXPECT_EQ(image.machineAt(kTmOffset + 116), std::nullopt);
    EXPECT_EQ(image.machineAt(kTmOffset - 2), std::nullopt);
}

struct OutsideCase {
    const char* name;
    std::string nameOffset;
    std::string tmOffset;
    // The size the file is cut to after it was written; 0 keeps it.
    std::int64_t cutTo;
    // Without move names the open fails; without a TM table the ROM opens for reading only.
    bool opens;
    // A part of the expected message, looked for in tmProblem() when the ROM opens and in the
    // exception when it does not.
    const char* reason;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of a
    // dump of its bytes.
    friend void PrintTo(const OutsideCase& row, std::ostream* out) { *out << row.name; }
};

class OutsideTest : public RomImageTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(OutsideTest, IsNoTableAndTheReasonNamesItsOffsets)
{
    const OutsideCase& row = GetParam();
    writeProfile(profile(row.nameOffset, row.tmOffset));
    if (row.cutTo != 0) {
        std::filesystem::resize_file(m_rom, std::uintmax_t(row.cutTo));
    }
    // Read after the cut, so that the comparison at the end shows what the open did and not what
    // the test did.
    const std::string before = ReadFile(m_rom);
    // Both outcomes are legal here, and each branch checks that it was the expected one: a return
    // demands opens to be true, a throw demands it to be false.
    try {
        const RomImage image = open();
        EXPECT_TRUE(row.opens) << "the open succeeded";
        EXPECT_FALSE(image.tmTable());
        EXPECT_THAT(image.tmProblem(), HasSubstr(row.reason));
    } catch (const RomError& error) {
        EXPECT_FALSE(row.opens) << error.what();
        EXPECT_THAT(error.what(), HasSubstr(row.reason));
        EXPECT_THAT(error.what(), HasSubstr(m_rom.string()));
    }
    EXPECT_EQ(ReadFile(m_rom), before);
}

// Name offsets are one record past the table's start: 9000 - 13 = 8987, and 8987 + 4615 = 13602 is
// past 9344. With 9344 - 4000 the start at 5331 is inside the file but the end at 9946 is not. The
// cut to 0x1800 leaves 6144 bytes, fewer than the 8711 the names need. A TM table at 9344 begins
// right at the end of the file; one at 9245 runs to 9361, 17 bytes too far.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideTest,
    ::testing::Values(
        OutsideCase{"NamesPastTheEnd", "9000", std::to_string(kTmOffset), 0, false,
                    "line 2 gives 0x231B: fails: it would lie at 8987..13602 (0x231B..0x3522), "
                    "outside the file (9344 bytes)"},
        OutsideCase{"NamesEndingPastTheEnd", std::to_string(kSmallSize - 4000),
                    std::to_string(kTmOffset), 0, false, "outside the file (9344 bytes)"},
        OutsideCase{"TruncatedRom", std::to_string(kNameOffset), std::to_string(kTmOffset), 0x1800,
                    false,
                    "gives 0x1000: fails: it would lie at 4096..8711 (0x1000..0x2207), outside "
                    "the file (6144 bytes)"},
        OutsideCase{"TmTablePastTheEnd", std::to_string(kNameOffset), std::to_string(kSmallSize), 0,
                    true, "gives 0x2480: fails: it would lie at 9344..9460"},
        OutsideCase{"TmTableEndingPastTheEnd", std::to_string(kNameOffset),
                    std::to_string(kSmallSize - 99), 0, true, "outside the file (9344 bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RomImageTest, WithoutATmTableTheRomOpensForReadingOnly)
{
    // The blanks before "=" keep the line from counting as the key offset, so the key is reported
    // missing. The names are still found, which is enough for the open to succeed.
    writeProfile("[Nameoffset]\r\noffset=" + std::to_string(kNameOffset) +
                 "\r\n[Dataoffset]\r\noffset = 1\r\n");
    const std::string before = ReadFile(m_rom);
    RomImage image = open();

    EXPECT_EQ(image.moveNameList(), demo::DemoMoveNames());
    EXPECT_FALSE(image.tmTable());
    EXPECT_THAT(image.tmProblem(), HasSubstr("the TM table of " + m_rom.string() +
                                             " was not found and verified; key offset missing "
                                             "in section [Dataoffset]"));
    EXPECT_THAT(image.tmProblem(), HasSubstr("line 4: \"offset = 1\" has blanks before \"=\""));
    try {
        image.setMachineMove(0, 1);
        ADD_FAILURE() << "the save succeeded";
    } catch (const SaveError& error) {
        // Unchanged tells the caller that the file still holds its old bytes; the comparison after
        // the try block checks that on disk.
        EXPECT_EQ(error.outcome(), SaveError::Outcome::Unchanged);
        EXPECT_THAT(error.what(), HasSubstr("open for reading only"));
    }
    EXPECT_EQ(ReadFile(m_rom), before);
}

TEST_F(RomImageTest, ReadsNamesAtACallersGeometryWithOneCheckForTheFile)
{
    const RomImage image = open();
    std::vector<std::string> names;
    auto collect = [&](std::string name) { names.push_back(std::move(name)); };

    // The geometry is the first record's offset, the spacing between records, the bytes per record
    // and the last index, which is included: a last index of 2 gives three names.
    image.readMoveNames({double(kNameOffset), 13.0, 13, 2}, collect);
    EXPECT_EQ(names, std::vector<std::string>(demo::DemoMoveNames().begin(),
                                              demo::DemoMoveNames().begin() + 3));

    // kNameOffset + 13.6 k, rounded: records at +0, +14 (one byte into the second record) and
    // +27 (one byte into the third).
    names.clear();
    image.readMoveNames({double(kNameOffset), 13.6, 13, 2}, collect);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], demo::DemoMoveNames()[0]);
    // Starting one byte late drops the name's first letter, while the end of the name is still
    // found inside the 13 bytes read.
    EXPECT_EQ(names[1], demo::DemoMoveNames()[1].substr(1));

    names.clear();
    // A last index of -1 is an empty range: no error, and the callback is not called.
    image.readMoveNames({double(kNameOffset), 13.0, 13, -1}, collect);
    EXPECT_TRUE(names.empty());

    // Records that leave the file or the 32-bit range fail before any name is handed over.
    EXPECT_THROW(image.readMoveNames({double(kSmallSize - 20), 13.0, 13, 2}, collect), RomError);
    // One record would do here, but it starts before the file.
    EXPECT_THROW(image.readMoveNames({-1.0, 13.0, 13, 0}, collect), RomError);
    // Record 3 starts at 2147483639 and ends at 2147483652, above the 32-bit maximum of
    // 2147483647, so the sum must not be formed in 32 bits.
    EXPECT_THROW(image.readMoveNames({2147483600.0, 13.0, 13, 10}, collect), RomError);
    // The callback has not run for the records that do fit, such as record 0 at kSmallSize - 20,
    // so a caller never holds half a list.
    EXPECT_TRUE(names.empty());
}

struct SaveCase {
    const char* name;
    int entry;
    std::uint16_t move;
    // The two bytes as hexadecimal text in file order, low byte first: 354 is 0x0162 and is
    // written as "62 01".
    const char* written;
};

class SaveTest : public RomImageTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesTheTwoBytesLowFirstAndNothingElse)
{
    const SaveCase& row = GetParam();
    RomImage image = open();
    const std::string before = ReadFile(m_rom);
    const std::uint16_t old = image.machineMove(row.entry);

    const MachineSaveReport report = image.setMachineMove(row.entry, row.move);

    const std::string after = ReadFile(m_rom);
    const std::size_t entry = std::size_t(kTmOffset + 2 * row.entry);
    // At most two and not exactly two: a byte may already hold its new value, and saving the value
    // an entry held changes none.
    EXPECT_EQ(DifferingBytes(before, after).size() <= 2, true);
    for (const std::size_t position : DifferingBytes(before, after)) {
        EXPECT_TRUE(position == entry || position == entry + 1) << position;
    }
    char bytes[8];
    // Without the casts a negative char such as 0xFF would be widened to int and printed as
    // FFFFFFFF.
    std::snprintf(bytes, sizeof bytes, "%02X %02X", std::uint8_t(after[entry]),
                  std::uint8_t(after[entry + 1]));
    EXPECT_STREQ(bytes, row.written);
    EXPECT_EQ(image.machineMove(row.entry), row.move);
    EXPECT_EQ(report.offset, std::int64_t(entry));
    EXPECT_EQ(report.before, old);
    EXPECT_EQ(report.after, row.move);
    EXPECT_THAT(report.describe(), HasSubstr(std::string("wrote ") + row.written + " at 0x"));
}

// 255 and 256 lie on either side of the carry into the high byte. 354 is the highest move number,
// 0 is no move, and 264 is what TM01 holds in the demo ROM, so that save leaves the file as it
// was.
INSTANTIATE_TEST_SUITE_P(Cases, SaveTest,
                         ::testing::Values(SaveCase{"Thirteen", 0, 13, "0D 00"},
                                           SaveCase{"TwoFiftyFive", 49, 255, "FF 00"},
                                           SaveCase{"TwoFiftySix", 3, 256, "00 01"},
                                           SaveCase{"LastMove", 49, 354, "62 01"},
                                           SaveCase{"NoMove", 7, 0, "00 00"},
                                           SaveCase{"TheValueItHeld", 0, 264, "08 01"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RomImageTest, SavesFollowOneAnother)
{
    RomImage image = open();
    image.setMachineMove(0, 1);
    // The first save changed the TM table, and a changed table is a reason to refuse. The image
    // must therefore take its own write as the new state, or this second save would fail.
    image.setMachineMove(0, 2);
    image.setMachineMove(1, 3);
    EXPECT_EQ(image.machineMove(0), 2);
    EXPECT_EQ(image.machineMove(1), 3);
    // A fresh open reads the file itself, so the value is shown to be on disk and not only in the
    // first image.
    EXPECT_EQ(RomImage::Open(m_rom, {m_dir / "Data"}).machineMove(0), 2);
}

struct ChangedRom {
    const char* name;
    // Changes the file after the open; returns whether a regular file is still in its place.
    std::function<bool(const std::filesystem::path& rom, const TempDir& dir)> change;
    const char* reason;

    friend void PrintTo(const ChangedRom& row, std::ostream* out) { *out << row.name; }
};

class ChangedRomTest : public RomImageTest, public ::testing::WithParamInterface<ChangedRom> {};

TEST_P(ChangedRomTest, SaveIsRefusedAndWritesNothing)
{
    RomImage image = open();
    const bool exists = GetParam().change(m_rom, m_dir);
    // Taken after the change, since the bytes to be preserved are those the other program left.
    const std::string before = exists ? ReadFile(m_rom) : std::string();

    try {
        image.setMachineMove(4, 100);
        ADD_FAILURE() << "the save succeeded";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.outcome(), SaveError::Outcome::Unchanged);
        EXPECT_THAT(error.what(), HasSubstr(GetParam().reason));
        EXPECT_THAT(error.what(), HasSubstr("nothing was written"));
    }
    if (exists) {
        EXPECT_EQ(ReadFile(m_rom), before);
    } else {
        // A refused save must not create the missing file again or replace the directory.
        EXPECT_FALSE(std::filesystem::is_regular_file(m_rom));
    }
}

TEST_P(ChangedRomTest, TheRecheckBeforeAReadSaysSo)
{
    RomImage image = open();
    // The unchanged file must pass first; otherwise the message below would prove nothing about
    // the change.
    EXPECT_EQ(image.recheckIdentity(), "");
    const bool exists = GetParam().change(m_rom, m_dir);

    const std::string changed = image.recheckIdentity();

    EXPECT_THAT(changed, StartsWith(m_rom.string() + " is no longer the ROM that was opened: "));
    if (exists) {
        std::string reason = GetParam().reason;
        // One row's reason repeats the prefix already matched above. Cutting through the colon
        // leaves "its game code is QOTH, not QTST"; reasons without a colon are used whole.
        if (const std::size_t colon = reason.find(": "); colon != std::string::npos) {
            reason = reason.substr(colon + 2);
        }
        EXPECT_THAT(changed, HasSubstr(reason));
    }
}

// Puts a file with these bytes in the ROM's place, as a program that saves by renaming does.
bool replaceWith(const std::filesystem::path& rom, const TempDir& dir, const std::string& bytes)
{
    // The copy is written in the same directory, because rename cannot cross file systems. The
    // path then names a new inode, while a descriptor opened earlier still refers to the old one.
    WriteFile(dir / "other.gba", bytes);
    std::filesystem::rename(dir / "other.gba", rom);
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedRomTest,
    ::testing::Values(
        ChangedRom{"AnotherGamesCode",
                   [](const std::filesystem::path& rom, const TempDir& dir) {
                       return replaceWith(rom, dir, smallImage("QOTH"));
                   },
                   "is no longer the ROM that was opened: its game code is QOTH, not QTST"},
        ChangedRom{"AnotherRevision",
                   [](const std::filesystem::path& rom, const TempDir&) {
                       patch(rom, kRevisionOffset, "\x01");
                       return true;
                   },
                   "its revision is 1, not 0"},
        ChangedRom{"AShorterFile",
                   [](const std::filesystem::path& rom, const TempDir& dir) {
                       // The header is within the first 1000 bytes, so code and revision still
                       // match and the size is what gives the file away.
                       return replaceWith(rom, dir, smallImage().substr(0, 1000));
                   },
                   "it holds 1000 bytes, not 9344"},
        ChangedRom{"TmTableWrittenByAnotherProgram",
                   [](const std::filesystem::path& rom, const TempDir&) {
                       // Byte 20 belongs to entry 10, but the test saves entry 4: a change
                       // anywhere in the table stops a save, not just one in the entry to be
                       // written.
                       patch(rom, kTmOffset + 20, "\x01\x00");
                       return true;
                   },
                   "its TM table changed since it was opened"},
        ChangedRom{"MoveNamesWrittenByAnotherProgram",
                   [](const std::filesystem::path& rom, const TempDir&) {
                       // A save does not touch the names, yet a change in them refuses it too, as
                       // a sign that the file is not the one that was read.
                       patch(rom, kNameOffset, "\xBB");
                       return true;
                   },
                   "its move-name table changed since it was opened"},
        ChangedRom{"Deleted",
                   [](const std::filesystem::path& rom, const TempDir&) {
                       std::filesystem::remove(rom);
                       return false;
                   },
                   "cannot open " /* path */},
        ChangedRom{"ADirectoryInItsPlace",
                   [](const std::filesystem::path& rom, const TempDir&) {
                       std::filesystem::remove(rom);
                       // On Linux a directory can be opened for reading, so a successful open is
                       // not enough to tell that the ROM is still there.
                       std::filesystem::create_directory(rom);
                       return false;
                   },
                   "is not a regular file any more"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RomImageTest, AnIdenticalCopyPutInItsPlaceIsTheFileThatIsRead)
{
    RomImage image = open();
    replaceWith(m_rom, m_dir, smallImage());

    EXPECT_EQ(image.recheckIdentity(), "");
    // Asked again, because the first call has met the new inode and must leave the image in a
    // state that still passes.
    EXPECT_EQ(image.recheckIdentity(), "");
    EXPECT_EQ(image.machineMove(2), RomImage::Open(m_rom, {m_dir / "Data"}).machineMove(2));
}

TEST_F(RomImageTest, AnIdenticalCopyPutInItsPlaceIsTheFileThatIsWritten)
{
    RomImage image = open();
    replaceWith(m_rom, m_dir, smallImage());

    image.setMachineMove(2, 77);

    // Entry 2 starts at 2 * 2 = 4 bytes into the table. Reading through the path shows the new
    // file; a write to the old inode would not appear here.
    EXPECT_EQ(std::uint8_t(ReadFile(m_rom)[kTmOffset + 4]), 77);
}

// Returns whether the change took effect, so that callers can skip where the file system or the
// privileges do not allow it. Call it again with false before the test ends.
bool makeUnwritable(const std::filesystem::path& file, bool unwritable)
{
    if (::geteuid() != 0) {
        return ::chmod(file.c_str(), unwritable ? 0444 : 0644) == 0;
    }
    // Permissions do not bind the superuser; the immutable attribute does.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Only the immutable bit is altered; the other flags go back as they were read. The next line
    // sets them only if that read worked.
    flags = unwritable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

TEST_F(RomImageTest, AFileThatCannotBeWrittenOpensAndASaveSaysWhy)
{
    if (!makeUnwritable(m_rom, true)) {
        GTEST_SKIP() << "this file system cannot make a file unwritable";
    }
    const std::string before = ReadFile(m_rom);
    try {
        // The open must need no write access: the names can be read, and the missing permission
        // shows up at the first save.
        RomImage image = open();
        EXPECT_EQ(image.moveNameList(), demo::DemoMoveNames());
        EXPECT_THROW(
            {
                try {
                    image.setMachineMove(0, 5);
                } catch (const SaveError& error) {
                    EXPECT_THAT(error.what(),
                                HasSubstr("cannot open " + m_rom.string() + " for writing"));
                    // EXPECT_THROW checks the type alone, so the message is checked here and the
                    // error thrown on; swallowed, it would count as no exception.
                    throw;
                }
            },
            SaveError);
    } catch (...) {
        // An immutable file cannot be deleted, so the attribute has to come off on this way out as
        // well, or the temporary directory could not be removed.
        makeUnwritable(m_rom, false);
        throw;
    }
    makeUnwritable(m_rom, false);
    EXPECT_EQ(ReadFile(m_rom), before);
}

TEST_F(RomImageTest, AFileMadeUnwritableAfterTheOpenIsNotWritten)
{
    // Opened while still writable, so whatever the open learned about access is out of date when
    // the save comes.
    RomImage image = open();
    if (!makeUnwritable(m_rom, true)) {
        GTEST_SKIP() << "this file system cannot make a file unwritable";
    }
    const std::string before = ReadFile(m_rom);
    EXPECT_THROW(image.setMachineMove(0, 5), SaveError);
    makeUnwritable(m_rom, false);
    EXPECT_EQ(ReadFile(m_rom), before);
}

} // namespace
} // namespace rom
