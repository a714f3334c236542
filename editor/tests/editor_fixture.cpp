/*
 * Sets up a form on a fake view in a temporary folder and drives it as a user would. The
 * constructor copies the profiles in before the form shows its start state; a test then makes a
 * ROM, opens it, and selects and saves through the view and the form's handlers. The free
 * functions patch, compare and print file bytes, so that tests can check what reached the disk.
 */
#include "editor/tests/editor_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace editor::testing {
namespace {

// Building a 16 MiB image takes longer than writing it; each layout is built once.
const std::vector<std::uint8_t>& demoImage(const rom::demo::DemoRomLayout& layout)
{
    static std::map<std::string, std::vector<std::uint8_t>> images;
    // Layouts with equal keys share one image, so a field that alters the image has to be part of
    // the key. References handed out stay valid, since a std::map does not move its elements on
    // insertion.
    const std::string key =
        layout.gameCode + "/" + std::to_string(layout.revision) + "/" +
        std::to_string(layout.nameOffset) + "/" + std::to_string(layout.tmOffset) + "/" +
        std::to_string(layout.learnerTables) + std::to_string(layout.pointers) +
        std::to_string(layout.movedTables) + std::to_string(layout.longerTables) +
        std::to_string(layout.decoy) + std::to_string(layout.unknownFormat) + "/" +
        std::to_string(layout.size);
    auto found = images.find(key);
    if (found == images.end()) {
        found = images.emplace(key, rom::demo::BuildDemoRom(layout)).first;
    }
    return found->second;
}

bool setImmutable(const std::filesystem::path& file, bool immutable)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes. A file system
    // without these flags fails here, and the caller gets false.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

EditorTest::EditorTest() : m_view(m_dir / "app"), m_form(m_view, m_session)
{
    std::filesystem::create_directories(dataFolder());
    for (const auto& entry : std::filesystem::directory_iterator(QUILLANE_SHIPPED_DATA)) {
        std::filesystem::copy_file(entry.path(), dataFolder() / entry.path().filename());
    }
    m_form.showStartState();
}

void EditorTest::TearDown()
{
    // Runs after each test of the fixture, so an unanswered file dialog or an impossible selection
    // fails it even when the test does not look.
    EXPECT_THAT(m_view.violations(), ::testing::IsEmpty());
}

std::filesystem::path EditorTest::makeRom(const std::string& name,
                                          const rom::demo::DemoRomLayout& layout)
{
    const std::filesystem::path path = m_dir / name;
    rom::testing::WriteFile(path, demoImage(layout));
    return path;
}

void EditorTest::writeProfile(const std::string& name, const std::string& content)
{
    rom::testing::WriteFile(dataFolder() / name, content);
}

void EditorTest::open(const std::filesystem::path& path)
{
    m_view.answerDialog(path);
    m_form.cmdOpen_Click();
}

void EditorTest::selectTm(int t)
{
    // The fake view only moves the selection, so the handler is called by hand.
    m_view.userSelects(editor::EditorList::List1, t);
    m_form.List1_Click();
}

void EditorTest::selectMove(int p)
{
    m_view.userSelects(editor::EditorList::List2, p);
}

void EditorTest::save()
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(m_view.saveEnabled()) << "Save is disabled";
    m_form.cmdSave_Click();
}

std::map<std::string, std::string> EditorTest::dataSnapshot() const
{
    std::map<std::string, std::string> files;
    for (const std::string& name : rom::testing::ListTree(dataFolder())) {
        files[name] = ReadBytes(dataFolder() / name);
    }
    return files;
}

void Patch(const std::filesystem::path& file, std::int32_t offset,
           const std::vector<std::uint8_t>& bytes)
{
    // Opening for both reading and writing keeps the rest of the file and does not create a
    // missing one.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(offset);
    stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(stream.good()) << "cannot patch " << file;
}

std::string ReadBytes(const std::filesystem::path& file)
{
    return rom::testing::ReadFile(file);
}

std::vector<std::size_t> ChangedBytes(const std::string& before, const std::string& after)
{
    return rom::testing::DifferingBytes(before, after);
}

void ExpectUnchanged(const std::string& before, const std::filesystem::path& file)
{
    // Positions rather than contents: a failure must not print 16 MiB.
    EXPECT_THAT(ChangedBytes(before, ReadBytes(file)), ::testing::IsEmpty()) << file;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so replacing "a" by "aa" in "aba" gives "aabaa"
    // and ends.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string BytesAt(const std::string& content, std::int32_t offset, std::int32_t count)
{
    std::string hex;
    for (std::int32_t i = offset; i < offset + count; ++i) {
        // Room for two digits and the terminating zero. The unsigned cast below keeps a byte such
        // as 0xC8 from being sign-extended.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(content.at(i)));
        hex += digits;
    }
    return hex;
}

UnwritableFile::UnwritableFile(std::filesystem::path file) : m_file(std::move(file))
{
    m_ok = ::geteuid() == 0 ? setImmutable(m_file, true) : ::chmod(m_file.c_str(), 0444) == 0;
}

UnwritableFile::~UnwritableFile()
{
    if (m_ok) {
        // The immutable flag has to go before the folder can be removed, as Linux refuses to
        // unlink such a file. Nothing is undone if the constructor failed.
        if (::geteuid() == 0) {
            setImmutable(m_file, false);
        } else {
            ::chmod(m_file.c_str(), 0644);
        }
    }
}

} // namespace editor::testing
