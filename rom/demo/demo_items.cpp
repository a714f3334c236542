/*
 * Writes the move-description table and the item table into a demo image, together with the texts
 * their pointers lead to. PlaceDemoItems asks DemoItemPlacesOf for the places and leaves the image
 * alone when there are none. For each table a TextRun collects encoded texts, requireFree checks
 * the stretch from the first text to the table's end, and lay copies the texts and returns the
 * addresses to store. The descriptions must come first: machine items may point at them, and the
 * item table's check then sees their bytes as taken.
 */
#include "rom/demo/demo_items.h"

#include "rom/code_facts.h"
#include "rom/demo/demo_moves.h"
#include "rom/gen3.h"
#include "rom/item_table.h"
#include "rom/offset_text.h"
#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>

namespace rom::demo {
namespace {

// Stores the low byte first, as the GBA's processor reads words: 0x08123456 becomes 56 34 12 08.
// The caller makes sure that four bytes exist from `at` on.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    }
}

// The 0xFF added at the end is the games' end-of-text mark, so the result is one byte longer than
// the encoded characters.
std::vector<std::uint8_t> encoded(const std::string& text, Charset charset)
{
    std::optional<std::vector<std::uint8_t>> bytes = EncodeText(text, charset);
    if (!bytes) {
        throw RomError("the demo text \"" + text + "\" has a character the game cannot show");
    }
    bytes->push_back(0xFF);
    return *bytes;
}

// Texts laid one after another so that the last ends before the table at `before` (4-aligned, as
// the games align their tables); returns each text's address.
class TextRun {
public:
    void add(std::vector<std::uint8_t> bytes) { m_texts.push_back(std::move(bytes)); }
    std::int64_t size() const
    {
        std::int64_t total = 0;
        for (const auto& text : m_texts) {
            total += std::int64_t(text.size());
        }
        return total;
    }
    // The run starts at the address begin() gives for the same `before`, and the addresses come
    // back in the order of the add calls, so callers index them by that order. The image must
    // already reach past the run, since nothing is resized here.
    std::vector<std::uint32_t> lay(std::vector<std::uint8_t>& image, std::int64_t before) const
    {
        // Subtracting 4 and then rounding down leaves a gap of 4 to 7 bytes before an aligned
        // table. With `before` 0x100 and 10 bytes of text, 0xF2 rounds down to 0xF0, the texts end
        // at 0xFA and 6 bytes stay unused.
        std::int64_t at = (before - size() - 4) & ~std::int64_t(3);
        std::vector<std::uint32_t> addresses;
        for (const auto& text : m_texts) {
            addresses.push_back(std::uint32_t(kRomAddressBase + at));
            std::copy(text.begin(), text.end(), image.begin() + at);
            at += std::int64_t(text.size());
        }
        return addresses;
    }
    // Must stay the same formula as in lay: callers check the space from here before they lay the
    // texts.
    std::int64_t begin(std::int64_t before) const
    {
        return (before - size() - 4) & ~std::int64_t(3);
    }

private:
    std::vector<std::vector<std::uint8_t>> m_texts;
};

bool isFree(const std::vector<std::uint8_t>& image, std::int64_t begin, std::int64_t end)
{
    // The bounds are tested first, so no iterator outside the image is formed. A byte counts as
    // free only while it is still 0xFF.
    return begin >= 0 && end <= std::int64_t(image.size()) &&
           std::all_of(image.begin() + begin, image.begin() + end,
                       [](std::uint8_t b) { return b == 0xFF; });
}

void requireFree(const std::vector<std::uint8_t>& image, std::int64_t begin, std::int64_t end,
                 const std::string& what)
{
    if (!isFree(image, begin, end)) {
        throw RomError("the demo's " + what + " at " + HexOffset(begin) +
                       " would overlap another table");
    }
}

} // namespace

std::optional<DemoItemPlaces> DemoItemPlacesOf(const DemoRomLayout& layout)
{
    const VersionId version{layout.gameCode, layout.revision};
    const RetailPlace* items = FindRetailPlace(version, FactTable::Items);
    const RetailPlace* descriptions = FindRetailPlace(version, FactTable::MoveDescriptions);
    const std::optional<GameIdentity> game = IdentifyGame(layout.gameCode, layout.revision);
    // The null tests come before the sums that read offset and bytes, and a table that ends
    // exactly at layout.size still fits.
    if (items == nullptr || descriptions == nullptr || !game || game->japaneseLayout() ||
        std::int64_t(items->offset) + items->bytes > layout.size ||
        std::int64_t(descriptions->offset) + descriptions->bytes > layout.size) {
        return std::nullopt;
    }
    return DemoItemPlaces{items->offset, ItemCountOf(game->game), descriptions->offset};
}

std::string DemoMoveDescription(const DemoRomLayout& layout, int move)
{
    // The name list has no entry for move 0, so move 1 reads element 0.
    return DemoMoveNamesFor(layout)[std::size_t(move - 1)] + ": a move\nof the demo.";
}

std::string DemoMachineItemText(int machine)
{
    return "The demo's own text\nfor " + MachineLabel(machine) + ".";
}

bool DemoItemsShareMoveDescriptions(const DemoRomLayout& layout)
{
    const std::string_view game = std::string_view(layout.gameCode).substr(0, 3);
    return game == "BPR" || game == "BPG";
}

void PlaceDemoItems(std::vector<std::uint8_t>& image, const DemoRomLayout& layout)
{
    const std::optional<DemoItemPlaces> places = DemoItemPlacesOf(layout);
    if (!places) {
        return;
    }
    const Charset charset = DemoCharset(layout);
    const int moves = int(DemoMoveNamesFor(layout).size());

    TextRun descriptionTexts;
    for (int move = 1; move <= moves; ++move) {
        descriptionTexts.add(encoded(DemoMoveDescription(layout, move), charset));
    }
    // One 4-byte pointer for each move from move 1 on, so 354 moves take 1416 bytes.
    const std::int64_t descriptionsEnd = places->moveDescriptions + 4 * std::int64_t(moves);
    // Covers texts, gap and table in one stretch, before any of it is written.
    requireFree(image, descriptionTexts.begin(places->moveDescriptions), descriptionsEnd,
                "move descriptions");
    const std::vector<std::uint32_t> descriptions =
        descriptionTexts.lay(image, places->moveDescriptions);
    for (int move = 1; move <= moves; ++move) {
        putWord(image, std::size_t(places->moveDescriptions + 4 * (move - 1)),
                descriptions[std::size_t(move - 1)]);
    }

    // The texts of the items' own: one for every other item, and the machines' where they have
    // their own.
    const bool shared = DemoItemsShareMoveDescriptions(layout);
    // Element 0 is the text shared by the items that are not machines; machine m's own text, where
    // there is one, is element 1 + m.
    TextRun itemTexts;
    itemTexts.add(encoded("?????", charset));
    if (!shared) {
        for (int machine = 0; machine < kMachineCount; ++machine) {
            itemTexts.add(encoded(DemoMachineItemText(machine), charset));
        }
    }
    const std::int64_t itemsEnd =
        places->items + std::int64_t(places->itemCount) * kItemRecordBytes;
    requireFree(image, itemTexts.begin(places->items), itemsEnd, "item table");
    const std::vector<std::uint32_t> ownTexts = itemTexts.lay(image, places->items);

    const std::vector<std::uint8_t> unnamed = encoded("????????", charset);
    for (int item = 0; item < places->itemCount; ++item) {
        std::vector<std::uint8_t> record(kItemRecordBytes, 0x00);
        // Items before the first machine give a negative number here, which the range test below
        // rejects.
        const int machine = item - kFirstMachineItem;
        const bool isMachine = machine >= 0 && machine < kMachineCount;
        const std::vector<std::uint8_t> name =
            isMachine ? encoded(MachineLabel(machine), charset) : unnamed;
        std::copy(name.begin(), name.end(), record.begin());
        // The id takes two bytes, low byte first: item 289 (0x0121) is stored as 21 01.
        record[kItemIdAt] = std::uint8_t(item);
        record[kItemIdAt + 1] = std::uint8_t(item >> 8);
        std::uint32_t description = ownTexts[0];
        if (isMachine) {
            // Descriptions start at move 1, hence the - 1: a machine teaching move 264 points at
            // descriptions[263].
            description = shared
                              ? descriptions[std::size_t(DemoTmMoves()[std::size_t(machine)] - 1)]
                              : ownTexts[std::size_t(1 + machine)];
        }
        putWord(record, kItemDescriptionAt, description);
        std::copy(record.begin(), record.end(),
                  image.begin() + places->items + std::int64_t(item) * kItemRecordBytes);
    }
    const std::optional<GameIdentity> game = IdentifyGame(layout.gameCode, layout.revision);
    // Without a header block there is no such slot, and writing there would overwrite other bytes
    // of the image.
    if (layout.pointers && game && game->hasHeaderBlock()) {
        putWord(image, std::size_t(kItemTablePointerAt),
                std::uint32_t(kRomAddressBase + places->items));
    }
}

} // namespace rom::demo
