// The journal of saves hands out ids: each entry's is the next free one in the file, whoever
// wrote the entries before it, and a journal that cannot be read takes no entry.

#include "rom/save_journal.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>

#include <array>
#include <fstream>
#include <functional>

namespace rom {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr std::array<std::uint8_t, 4> kHeader = {0x2E, 0x00, 0x00, 0xEA};
// Offset 0x108 going from 0x12 to 0x34, the value that save() reports in its closing text.
const std::array<JournalChange, 1> kChange = {JournalChange{0x108, 0x12, 0x34}};

// Equal arguments lead to the same file, so two objects made for one directory share a journal
// without knowing of each other.
SaveJournal journalIn(const testing::TempDir& dir)
{
    return SaveJournal::For(dir.path(), "BPRE", 0, 16 << 20, kHeader);
}

// An entry is made in two steps: begin writes its record and hands out the id, and finish closes
// the entry of that id with its final state.
int save(const SaveJournal& journal, JournalState end = JournalState::Done)
{
    const int id =
        journal.begin(JournalKind::Save, 0, 0, "the TM table", "/roms/a.gba", kChange, 0, 0);
    EXPECT_TRUE(journal.finish(id, end, "wrote 34"));
    return id;
}

void appendLine(const SaveJournal& journal, const std::string& line)
{
    // The stream is a temporary, flushed and closed at the end of the statement, so the line is in
    // the file before the journal is read again.
    std::ofstream(journal.file(), std::ios::binary | std::ios::app) << line << "\n";
}

std::vector<int> idsOf(const std::vector<JournalEntry>& entries)
{
    std::vector<int> ids;
    for (const JournalEntry& entry : entries) {
        ids.push_back(entry.id);
    }
    return ids;
}

struct WriterCase {
    const char* name;
    // Between a first and a last save through one journal object.
    std::function<void(const SaveJournal& first, const SaveJournal& other)> between;
    // The ids expected in file order, with the two saves before and the one after included.
    std::vector<int> ids;
};

class JournalIdTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(JournalIdTest, EachEntryTakesTheNextFreeId)
{
    const testing::TempDir dir;
    const SaveJournal first = journalIn(dir);
    const SaveJournal other = journalIn(dir);
    // Two saves, so that the first object has already written to a journal it did not create.
    save(first);
    save(first);
    GetParam().between(first, other);
    save(first);
    const std::vector<JournalEntry> entries = first.entries();
    EXPECT_THAT(idsOf(entries), ElementsAreArray(GetParam().ids));
    for (const JournalEntry& entry : entries) {
        // An entry is Done only through an end record with its id, so a mixed-up id would show
        // here.
        EXPECT_EQ(entry.state, JournalState::Done) << entry.id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, JournalIdTest,
    ::testing::Values(WriterCase{"SameObject",
                                 [](const SaveJournal& first, const SaveJournal&) { save(first); },
                                 {1, 2, 3, 4}},
                      WriterCase{"AnotherObject",
                                 [](const SaveJournal&, const SaveJournal& other) {
                                     // These take 3 and 4. The first object last handed out 2, so
                                     // counting on from its own memory would give 3 a second time;
                                     // it must look in the file to reach 5.
                                     save(other);
                                     save(other);
                                 },
                                 {1, 2, 3, 4, 5}},
                      WriterCase{"AnotherProgram",
                                 [](const SaveJournal& first, const SaveJournal&) {
                                     // Id 7 leaves a gap after 2. The next id is 8, one above the
                                     // highest, and the gap from 3 to 6 is not filled.
                                     appendLine(
                                         first,
                                         "begin\t7\t2026-12-26T03:00:00Z\tsave\t0\t0\tthe TM "
                                         "table\t/roms/a.gba\t108:34:56");
                                     appendLine(first, "end\t7\tdone\twrote 56");
                                 },
                                 {1, 2, 7, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JournalIdTest, AJournalMadeUnreadableSinceTheLastSaveTakesNoEntry)
{
    const testing::TempDir dir;
    const SaveJournal journal = journalIn(dir);
    save(journal);
    save(journal);
    appendLine(journal, "not a record");
    const std::string before = testing::ReadFile(journal.file());
    try {
        save(journal);
        FAIL() << "the save was entered";
    } catch (const RomError& error) {
        EXPECT_THAT(error.what(), HasSubstr("line 6 cannot be read"));
    }
    // The failure comes before anything is appended, so no begin record is left without its end.
    EXPECT_EQ(testing::ReadFile(journal.file()), before);
}

} // namespace
} // namespace rom
