// Runs the built quillane-tm's list --item-text and set with and without --keep-item-text on
// generated FireRed and Emerald images: the bag's text of each machine is shown, and a set names
// both of its changes.

#include "app/quillane-tm/tests/command_test.h"
#include "rom/demo/demo_items.h"
#include "rom/demo/demo_moves.h"
#include "rom/item_table.h"
#include "rom/offset_text.h"
#include "rom/testing/temp_dir.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rom::testing::DifferingBytes;
using rom::testing::ReadFile;
using ::testing::HasSubstr;

using Result = rom::testing::ProgramResult;

// Runs list and set as separate processes on demo ROMs and checks both what they print and which
// ROM bytes they change. The list test builds its expected lines from the demo's own data, while
// the set test compares the whole file before and after each command. Each test gets its own
// folder from the fixture, so a set in one never reaches the ROM another reads.
class ItemTextCommandsTest : public quillane_tm::testing::CommandTest {};

TEST_F(ItemTextCommandsTest, ListShowsEachMachinesItemTextWhenAsked)
{
    // The two codes cover both sources of item text: BPRE's items share their move's description,
    // BPEE's have a text of their own.
    for (const std::string code : {"BPRE", "BPEE"}) {
        SCOPED_TRACE(code);
        const std::string rom = make(code);
        const rom::demo::DemoRomLayout layout = rom::demo::DemoLayoutOf(code, 0);
        const Result plain = run({"list", rom});
        const Result list = run({"list", rom, "--item-text"});
        ASSERT_EQ(list.status, 0) << list.err;
        std::string expected;
        std::size_t begin = 0;
        // Walks the plain listing one line at a time in machine order, so the expected output is
        // each plain line with a tab and the item text added.
        for (int machine = 0; machine < rom::kMachineCount; ++machine) {
            const std::size_t end = plain.out.find('\n', begin);
            std::string text = rom::demo::DemoItemsShareMoveDescriptions(layout)
                                   ? rom::demo::DemoMoveDescription(
                                         layout, rom::demo::DemoTmMoves()[std::size_t(machine)])
                                   : rom::demo::DemoMachineItemText(machine);
            // Line breaks in a text become spaces in the plain listing, which keeps one line to a
            // machine; the JSON below keeps them as \n.
            std::replace(text.begin(), text.end(), '\n', ' ');
            expected += plain.out.substr(begin, end - begin) + "\t" + text + "\n";
            begin = end + 1;
        }
        EXPECT_EQ(list.out, expected);
        EXPECT_THAT(run({"list", rom, "--item-text", "--json"}).out,
                    HasSubstr("{\"machine\": \"TM05\", \"move\": 46, \"move_name\": \"ROAR\", "
                              "\"item_text\": \"" +
                              std::string(code == "BPRE" ? "ROAR: a move\\nof the demo."
                                                         : "The demo's own text\\nfor TM05.") +
                              "\"}"));
    }
}

TEST_F(ItemTextCommandsTest, SetNamesTheEntryAndTheItemTextAndKeepLeavesTheText)
{
    const std::string rom = make("BPEE");
    const std::optional<rom::demo::DemoItemPlaces> items =
        rom::demo::DemoItemPlacesOf(rom::demo::DemoLayoutOf("BPEE", 0));
    ASSERT_TRUE(items);
    // Machine items count from zero, so TM05's record is the fifth, at + 4; slot is its 4-byte
    // description pointer.
    const std::int64_t slot = items->items + (rom::kFirstMachineItem + 4) * rom::kItemRecordBytes +
                              rom::kItemDescriptionAt;
    std::string before = ReadFile(rom);

    const Result set = run({"set", rom, "TM05", "teleport"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_THAT(set.out, ::testing::StartsWith("TM05\t100\tTELEPORT\nnote: TM05's item text now "
                                               "describes TELEPORT (its description at 0x"));
    EXPECT_THAT(set.out, HasSubstr("; the item's own text stays at 0x"));
    EXPECT_THAT(set.out,
                HasSubstr("of the description pointer of TM05's item at " + rom::HexOffset(slot)));
    // TM05's entry is 2 bytes at 4 * 2 = 8 into the list. Going from move 46 to 100 changes only
    // its low byte, so beyond that byte just the pointer's four may differ.
    for (const std::size_t at : DifferingBytes(before, ReadFile(rom))) {
        EXPECT_TRUE(at == 0x616040 + 8 || (std::int64_t(at) >= slot && std::int64_t(at) < slot + 4))
            << at;
    }
    EXPECT_THAT(run({"list", rom, "--item-text"}).out,
                HasSubstr("TM05\t100\tTELEPORT\tTELEPORT: a move of the demo.\n"));

    // Read again so that the first set's changes don't count against the second.
    before = ReadFile(rom);
    const Result kept = run({"set", rom, "TM06", "teleport", "--keep-item-text"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, "TM06\t100\tTELEPORT\n");
    // TM06's entry starts at 5 * 2 = 10; exactly one differing byte also proves that the
    // description pointer was left alone.
    EXPECT_EQ(DifferingBytes(before, ReadFile(rom)), std::vector<std::size_t>{0x616040 + 10});
    EXPECT_THAT(run({"list", rom, "--item-text"}).out,
                HasSubstr("TM06\t100\tTELEPORT\tThe demo's own text for TM06.\n"));
    // The flag belongs to set, so list refuses it with status 2.
    EXPECT_EQ(run({"list", rom, "--keep-item-text"}).status, 2);
}

} // namespace
