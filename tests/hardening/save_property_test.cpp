// Property of every save: on generated ROMs, random (TM, move) saves through the editor's save
// action and through quillane-tm set leave the file exactly as before but for the two bytes of the
// saved entry, which hold the move number low byte first, and the 4 bytes of its item's
// description pointer, which points at the new move's description; the size never changes.

#include "platform/ascii.h"
#include "rom/demo/demo_items.h"
#include "rom/item_table.h"
#include "tests/hardening/hardening_fixture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hardening {
namespace {

using ::testing::IsEmpty;

constexpr int kEditorSavesPerRom = 1000;
constexpr int kToolSavesPerRom = 30;
constexpr std::uint32_t kSeed = 20261222;

// The file's bytes as the system holds them now, mapped rather than read: the comparison after
// each of thousands of saves then costs one pass over memory.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& file)
        : m_fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat info {};
        if (m_fd >= 0 && ::fstat(m_fd, &info) == 0 && info.st_size > 0) {
            m_size = std::size_t(info.st_size);
            void* data = ::mmap(nullptr, m_size, PROT_READ, MAP_SHARED, m_fd, 0);
            m_data = data == MAP_FAILED ? nullptr : static_cast<const char*>(data);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile()
    {
        if (m_data != nullptr) {
            ::munmap(const_cast<char*>(m_data), m_size);
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    // The current size, which a mapping does not follow.
    std::size_t currentSize() const
    {
        struct stat info {};
        return ::fstat(m_fd, &info) == 0 ? std::size_t(info.st_size) : 0;
    }
    bool holds(const std::string& bytes) const
    {
        return m_data != nullptr && currentSize() == bytes.size() &&
               std::memcmp(m_data, bytes.data(), bytes.size()) == 0;
    }
    std::string copy() const { return m_data ? std::string(m_data, m_size) : std::string(); }

private:
    int m_fd;
    const char* m_data = nullptr;
    std::size_t m_size = 0;
};

struct GeneratedGame {
    const char* code;
    int revision;
    std::int32_t nameOffset;
    std::int32_t tmOffset;
};

class SavePropertyTest : public HardeningTest, public ::testing::WithParamInterface<GeneratedGame> {
protected:
    // Sets the entry, and for another move its item's description pointer, in the expected bytes
    // and checks the file against them.
    void expectOnlyTheEntry(const MappedFile& file, std::string& expected, std::int32_t entry,
                            unsigned move)
    {
        const GeneratedGame& game = GetParam();
        const unsigned before = unsigned(std::uint8_t(expected[std::size_t(entry)])) |
                                unsigned(std::uint8_t(expected[std::size_t(entry) + 1])) << 8;
        const std::optional<rom::demo::DemoItemPlaces> items =
            rom::demo::DemoItemPlacesOf({game.code, game.revision, game.nameOffset, game.tmOffset});
        if (items && before != move) {
            const int machine = (entry - game.tmOffset) / 2;
            const std::int64_t slot = items->items +
                                      (rom::kFirstMachineItem + machine) * rom::kItemRecordBytes +
                                      rom::kItemDescriptionAt;
            std::copy_n(expected.begin() + items->moveDescriptions + 4 * (move - 1), 4,
                        expected.begin() + slot);
        }
        expected[std::size_t(entry)] = char(move & 0xFF);
        expected[std::size_t(entry) + 1] = char(move >> 8);
        ASSERT_EQ(file.currentSize(), std::size_t(rom::demo::kDemoRomSize));
        if (!file.holds(expected)) {
            const std::vector<std::size_t> wrong =
                editor::testing::ChangedBytes(expected, file.copy());
            FAIL() << "entry " << entry << ", move " << move << ": " << wrong.size()
                   << " bytes differ from what was saved, the first at "
                   << (wrong.empty() ? 0 : wrong.front());
        }
    }
};

TEST_P(SavePropertyTest, EverySaveChangesOnlyItsEntry)
{
    const GeneratedGame& game = GetParam();
    const std::filesystem::path rom =
        makeRom("demo.gba", {game.code, game.revision, game.nameOffset, game.tmOffset});
    const FolderSnapshot before = snapshot();
    const MappedFile file(rom);
    std::string expected = file.copy();
    std::mt19937 random(kSeed + std::uint32_t(game.revision));
    std::uniform_int_distribution<int> anyTm(0, 49);
    std::uniform_int_distribution<int> anyMove(0, 353);

    open(rom);
    ASSERT_THAT(m_view.messages(), IsEmpty());
    for (int i = 0; i < kEditorSavesPerRom; ++i) {
        const int t = anyTm(random);
        const int position = anyMove(random);
        selectTm(t);
        // The move the TM already teaches is saved as no change at all.
        const bool same = list2().selected == position;
        selectMove(position);
        m_form.cmdSave_Click();
        ASSERT_EQ(m_view.messages().back().text.starts_with("Nothing was changed: "), same);
        ASSERT_TRUE(same || m_view.messages().back().text == kSaveSuccess)
            << m_view.messages().back().detail;
        expectOnlyTheEntry(file, expected, game.tmOffset + 2 * t, unsigned(position + 1));
        if (HasFatalFailure()) {
            return;
        }
        // Read afresh, the entry shows the saved move.
        selectTm(t);
        ASSERT_EQ(list2().selected, position);
    }

    for (int i = 0; i < kToolSavesPerRom; ++i) {
        const int tm = anyTm(random) + 1;
        const int move = anyMove(random) + 1;
        const std::string label = (tm < 10 ? "TM0" : "TM") + std::to_string(tm);
        // By number and by name (in another case), alternately.
        std::string moveText = std::to_string(move);
        if (i % 2 == 1) {
            moveText = platform::asciiLower(rom::demo::DemoMoveNames()[std::size_t(move - 1)]);
        }
        const ToolResult result = tool({"set", rom.string(), label, moveText});
        ASSERT_EQ(result.status, 0) << result.err;
        expectOnlyTheEntry(file, expected, game.tmOffset + 2 * (tm - 1), unsigned(move));
        if (HasFatalFailure()) {
            return;
        }
    }

    FolderSnapshot after = snapshot();
    after.erase("demo.gba");
    FolderSnapshot unchanged = before;
    unchanged.erase("demo.gba");
    EXPECT_THAT(SnapshotDifferences(unchanged, after), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(GeneratedRoms, SavePropertyTest,
                         ::testing::Values(GeneratedGame{"BPRE", 0, 2388129, 4565004},
                                           GeneratedGame{"AXVE", 1, 2065221, 3630364},
                                           GeneratedGame{"BPEE", 0, 3250057, 6381632}),
                         [](const auto& info) {
                             return std::string(info.param.code) + "Revision" +
                                    std::to_string(info.param.revision);
                         });

} // namespace
} // namespace hardening
