// Tests that a file is read to its end in every size and kind the readers meet (a device only as
// far as asked), and that a new file is written whole or not at all, never over another.

#include "rom/file_access.h"
#include "rom/rom_error.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace rom {
namespace {

using ::testing::HasSubstr;
using testing::ListTree;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = char(i * 7 + i / 251);
    }
    return bytes;
}

TEST(FileHandle, ReadToEndReadsAFileWholeAndStopsPastTheLimit)
{
    const struct {
        std::size_t size;
        std::size_t limit;
        std::size_t read; // how many bytes come back
    } cases[] = {
        {0, 100, 0},
        {1, 100, 1},
        {100, 100, 100},
        // Many reads' worth, and one read over the limit: enough to tell the file is larger.
        {100'000, 200'000, 100'000},
        {100'000, 4096, 8192},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        const std::string bytes = Pattern(c.size);
        WriteFile(dir / "file", bytes);
        const FileHandle file = FileHandle::Open(dir / "file", FileHandle::Mode::Read);
        std::string out = "kept:";
        ASSERT_TRUE(file.readToEnd(out, c.limit));
        EXPECT_EQ(out, "kept:" + bytes.substr(0, c.read));
    }
}

TEST(FileHandle, ReadToEndOfADeviceOrAFolder)
{
    // A device without end is read only as far as the limit allows.
    const FileHandle zero = FileHandle::Open("/dev/zero", FileHandle::Mode::Read);
    std::string out;
    ASSERT_TRUE(zero.readToEnd(out, 10'000));
    EXPECT_GT(out.size(), 10'000u);
    EXPECT_LE(out.size(), 10'000u + 4096u);

    // A FIFO nobody writes to is at its end at once: the open does not wait for a writer.
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    const FileHandle fifo = FileHandle::Open(dir / "fifo", FileHandle::Mode::Read);
    out.clear();
    ASSERT_TRUE(fifo.readToEnd(out, 100));
    EXPECT_EQ(out, "");

    const FileHandle folder = FileHandle::Open(dir.path(), FileHandle::Mode::Read);
    ASSERT_TRUE(folder.isOpen());
    EXPECT_FALSE(folder.readToEnd(out, 100));
    EXPECT_EQ(errno, EISDIR);
}

TEST(WriteNewFile, WritesTheBytesAsANewFile)
{
    TempDir dir;
    const std::string bytes = Pattern(300'000);
    WriteNewFile(dir / "new.gba",
                 std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(ReadFile(dir / "new.gba"), bytes);
}

TEST(WriteNewFile, RefusesAndLeavesEverythingAsItWas)
{
    TempDir dir;
    WriteFile(dir / "taken.gba", std::string("old"));
    std::filesystem::create_directory(dir / "folder");
    const struct {
        std::filesystem::path path;
        std::string said;
    } cases[] = {
        {dir / "taken.gba",
         (dir / "taken.gba").string() + " already exists; nothing was written over it"},
        {dir / "folder",
         (dir / "folder").string() + " already exists; nothing was written over it"},
        {dir / "missing" / "new.gba",
         "cannot create " + (dir / "missing" / "new.gba").string() + ": No such file"},
        {"", "cannot create (empty path): No such file"},
    };
    const std::set<std::string> before = ListTree(dir.path());
    const std::uint8_t bytes[] = {1, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            WriteNewFile(c.path, bytes);
            ADD_FAILURE() << "written";
        } catch (const RomError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.said));
        }
        EXPECT_EQ(ListTree(dir.path()), before);
        EXPECT_EQ(ReadFile(dir / "taken.gba"), "old");
    }
}

// A write that stops short (here at the file size limit) leaves no part of the file behind.
TEST(WriteNewFile, AShortWriteLeavesNoFile)
{
    TempDir dir;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<std::uint8_t> bytes(5000, 0xAB);
    std::string said;
    try {
        WriteNewFile(dir / "new.gba", bytes);
    } catch (const RomError& error) {
        said = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(said, "cannot write " + (dir / "new.gba").string() +
                        ": File too large; nothing was written");
    EXPECT_TRUE(ListTree(dir.path()).empty());
}

} // namespace
} // namespace rom
