/*
 * Finds the two tutor tables in a ROM, checks them and writes changes back. Read takes the shape
 * from the game's identity, then asks placeOf for each table's offset. The moves come before the
 * masks, because count() is the number of moves read and decides which mask bits are allowed. A
 * failed step leaves its reason in m_problem and m_usable false, and both save methods refuse such
 * an object. A save encodes the held and the wanted table, compares them byte by byte and hands
 * just the differences to the ROM object.
 */
#include "rom/tutor_tables.h"

#include "rom/code_facts.h"
#include "rom/code_locator.h"
#include "rom/gen3.h"
#include "rom/offset_text.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>
#include <charconv>

namespace rom {
namespace {

constexpr const char* kMovesName = "the tutor moves";
constexpr const char* kCompatibilityName = "the tutor compatibility table";

// The count must not exceed the bits of a mask: 15 tutors fit the 16 bits of 2 bytes, 30 the 32
// bits of 4, which is also the most a TutorMask can hold.
struct TutorShape {
    int count = 0;
    int maskBytes = 0;
};

// FireRed and LeafGreen: 15 tutors, 2-byte masks; Emerald: 30, 4-byte masks.
std::optional<TutorShape> shapeOf(const RomImage& rom)
{
    const std::optional<GameIdentity>& game = rom.game();
    if (!game) {
        return std::nullopt;
    }
    switch (game->game) {
    case Game::FireRed:
    case Game::LeafGreen:
        return TutorShape{15, 2};
    case Game::Emerald:
        return TutorShape{30, 4};
    default:
        return std::nullopt;
    }
}

std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    // Goes from the last byte down so that the first ends lowest: 34 12 with size 2 gives 0x12,
    // then 0x1234. The caller sees to it that at + size stays within bytes and that size is at
    // most 4.
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + std::size_t(i)];
    }
    return value;
}

// Where the game's code says the table lies: the routines that read it, else the words of the
// version that point to it. Several places that disagree are no answer.
std::optional<TutorPlace> placeOf(const RomImage& rom, const CodeFindings& code, FactTable table,
                                  std::vector<std::string>& tried)
{
    const CodeFinding* finding = code.of(table);
    // Two or more targets end the search at once; the pointers below are not asked to break the
    // tie. The message names the first two.
    if (finding != nullptr && finding->targets.size() > 1) {
        tried.push_back("the routines that read it point to " +
                        HexOffset(finding->targets[0].offset) + " and " +
                        HexOffset(finding->targets[1].offset));
        return std::nullopt;
    }
    // A single target wins over the version's pointers. Its offset is not compared with the file
    // size here, so Read and readMasks must do that before they read.
    if (finding != nullptr && finding->targets.size() == 1) {
        return TutorPlace{finding->targets[0].offset, DescribeTarget(finding->targets[0])};
    }
    tried.push_back(code.searchProblem.empty()
                        ? "no routine that reads it was found"
                        : "no routine that reads it was found (" + code.searchProblem + ")");
    std::optional<TutorPlace> found;
    const RetailPlace* facts =
        FindRetailPlace({rom.identity().gameCode, rom.identity().revision}, table);
    if (facts == nullptr) {
        return std::nullopt;
    }
    for (const std::uint32_t slot : facts->slots()) {
        // Widened to 64 bits so that adding 4 to a slot near the top of the 32-bit range cannot
        // wrap. A slot past the end of a short file is passed over without a note.
        if (std::int64_t(slot) + 4 > rom.identity().size) {
            continue;
        }
        const std::vector<std::uint8_t> word = rom.readTableBytes("a pointer", slot, 4);
        const std::uint32_t address = wordAt(word, 0, 4);
        // A word counts only if it leads to an offset inside the file; otherwise the next slot is
        // tried. This vouches for the table's first byte alone, not for its length.
        if (!IsRomAddress(address) ||
            std::int64_t(address) - kRomAddressBase >= rom.identity().size) {
            tried.push_back("the word at " + HexOffset(slot) + " holds no address in the file");
            continue;
        }
        const std::int64_t offset = std::int64_t(address) - kRomAddressBase;
        // Slots that agree are fine, and the first one is named as the origin; one that differs
        // discards the place already found.
        if (found && found->offset != offset) {
            tried.push_back("the game's pointers point to " + HexOffset(found->offset) + " and " +
                            HexOffset(offset));
            return std::nullopt;
        }
        if (!found) {
            found = TutorPlace{offset, "the game's pointer at " + HexOffset(slot)};
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

} // namespace

std::string TutorLabel(int tutor)
{
    std::string number = std::to_string(tutor + 1);
    if (number.size() < 2) {
        number.insert(0, 1, '0');
    }
    return "TUTOR" + number;
}

std::optional<int> ParseTutorLabel(std::string_view text, int count)
{
    if (text.size() != 7) {
        return std::nullopt;
    }
    std::string prefix(text.substr(0, 5));
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); });
    int number = 0;
    const std::string_view digits = text.substr(5);
    // from_chars may stop early or take a minus sign, which is why end and the lower bound are
    // both tested: "1x" leaves end one character short, "-1" is read whole but is below 1.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + 2, number);
    if (prefix != "TUTOR" || error != std::errc() || end != digits.data() + 2 || number < 1 ||
        number > count) {
        return std::nullopt;
    }
    return number - 1;
}

TutorTables TutorTables::Unusable(std::string problem)
{
    TutorTables tables;
    tables.m_problem = std::move(problem);
    return tables;
}

TutorTables TutorTables::Read(const RomImage& rom, int moveCount)
{
    TutorTables tables;
    tables.m_moveCount = moveCount;
    const std::optional<TutorShape> shape = shapeOf(rom);
    if (!shape) {
        const std::string game = rom.game() ? rom.game()->describe() : rom.identity().gameCode;
        tables.m_problem = game + " has no move tutors";
        return tables;
    }
    tables.m_maskBytes = shape->maskBytes;
    // The routines are read where the version keeps them; the file is searched whole only when
    // none is there, so a hack that moved its code is followed and a retail image costs a few
    // small reads.
    constexpr FactTable kTables[] = {FactTable::TutorMoves, FactTable::TutorCompatibility};
    const CodeFindings readings = rom.findThroughCode(kTables);

    std::vector<std::string> tried;
    tables.m_movesPlace = placeOf(rom, readings, FactTable::TutorMoves, tried);
    if (!tables.m_movesPlace) {
        tables.m_problem = std::string(kMovesName) + " were not found: " + joined(tried);
        return tables;
    }
    const std::int64_t movesAt = tables.m_movesPlace->offset;
    if (movesAt < 0 || movesAt + 2 * shape->count > rom.identity().size) {
        tables.m_problem = std::string(kMovesName) + " at " + HexOffset(movesAt) + " (from " +
                           tables.m_movesPlace->origin + ") lie outside the file";
        return tables;
    }
    const std::vector<std::uint8_t> moveBytes =
        rom.readTableBytes(kMovesName, movesAt, std::size_t(2 * shape->count));
    for (int tutor = 0; tutor < shape->count; ++tutor) {
        const std::uint16_t move = std::uint16_t(wordAt(moveBytes, std::size_t(2 * tutor), 2));
        if (move < 1 || move > moveCount) {
            tables.m_problem =
                std::string(kMovesName) + " at " + HexOffset(movesAt) + " (from " +
                tables.m_movesPlace->origin + ") fail their check: " + TutorLabel(tutor) +
                " holds " + std::to_string(move) + ", no move of 1.." + std::to_string(moveCount);
            return tables;
        }
        tables.m_moves.push_back(move);
    }

    // Emptied so that a failure to find the masks is not explained with notes about the moves.
    tried.clear();
    tables.m_compatibilityPlace = placeOf(rom, readings, FactTable::TutorCompatibility, tried);
    if (!tables.m_compatibilityPlace) {
        tables.m_problem = std::string(kCompatibilityName) + " was not found: " + joined(tried);
        return tables;
    }
    // m_moves is complete by now, as readMasks needs it to be; that call alone sets m_usable.
    tables.readMasks(rom);
    return tables;
}

void TutorTables::readMasks(const RomImage& rom)
{
    // Runs again from saveMasks after a failed write, so the old state is dropped first: whichever
    // check fails below, the object is left unusable and with no masks, and learns answers false.
    m_usable = false;
    m_masks.clear();
    const std::int64_t at = m_compatibilityPlace->offset;
    // One mask a species, as many as the game's species table has (412 in the retail games).
    const int species = rom.located().counts().species;
    const std::size_t size = std::size_t(species) * std::size_t(m_maskBytes);
    const std::string where = std::string(kCompatibilityName) + " at " + HexOffset(at) + " (from " +
                              m_compatibilityPlace->origin + ")";
    if (at < 0 || at + std::int64_t(size) > rom.identity().size) {
        m_problem = where + " lies outside the file";
        return;
    }
    const std::vector<std::uint8_t> bytes = rom.readTableBytes(kCompatibilityName, at, size);
    // One bit for each tutor: 15 give 0x7FFF, 30 give 0x3FFFFFFF. The shift is done in 64 bits, so
    // it would still be defined for 32 tutors, where a 32-bit shift would not.
    const TutorMask used = TutorMask((std::uint64_t(1) << count()) - 1);
    std::vector<TutorMask> masks;
    for (int s = 0; s < species; ++s) {
        const TutorMask mask =
            wordAt(bytes, std::size_t(s) * std::size_t(m_maskBytes), m_maskBytes);
        if (s == 0 && mask != 0) {
            m_problem = where + " fails its check: species 0 learns a tutor's move";
            return;
        }
        if (mask & ~used) {
            m_problem = where + " fails its check: species " + std::to_string(s) +
                        " has a bit past " + TutorLabel(count() - 1);
            return;
        }
        masks.push_back(mask);
    }
    m_masks = std::move(masks);
    m_problem.clear();
    m_usable = true;
}

bool TutorTables::learns(int species, int tutor) const
{
    // Numbers out of range answer false rather than throw, and these tests come before the index
    // and the shift, which need them.
    return species >= 0 && std::size_t(species) < m_masks.size() && tutor >= 0 && tutor < count() &&
           (m_masks[std::size_t(species)] >> tutor & 1);
}

std::vector<int> TutorTables::learners(int tutor) const
{
    std::vector<int> species;
    for (int s = 1; s < int(m_masks.size()); ++s) {
        if (learns(s, tutor)) {
            species.push_back(s);
        }
    }
    return species;
}

std::vector<int> TutorTables::tutorsOf(int species) const
{
    std::vector<int> tutors;
    for (int tutor = 0; tutor < count(); ++tutor) {
        if (learns(species, tutor)) {
            tutors.push_back(tutor);
        }
    }
    return tutors;
}

std::vector<std::uint8_t> TutorTables::encodeMoves(const std::vector<std::uint16_t>& moves) const
{
    std::vector<std::uint8_t> bytes;
    // Low byte first, as wordAt reads it: move 0x0123 becomes 23 01.
    for (const std::uint16_t move : moves) {
        bytes.push_back(std::uint8_t(move));
        bytes.push_back(std::uint8_t(move >> 8));
    }
    return bytes;
}

std::vector<std::uint8_t> TutorTables::encodeMasks(const std::vector<TutorMask>& masks) const
{
    std::vector<std::uint8_t> bytes;
    for (const TutorMask mask : masks) {
        // Writes m_maskBytes bytes, low one first, and drops what lies above them; saveMasks has
        // by then refused masks with bits that would be lost.
        for (int i = 0; i < m_maskBytes; ++i) {
            bytes.push_back(std::uint8_t(mask >> (8 * i)));
        }
    }
    return bytes;
}

TableSaveReport TutorTables::saveMove(RomImage& rom, int tutor, std::uint16_t move)
{
    if (!m_usable) {
        throw SaveError(SaveError::Outcome::Unchanged, "no tutors to write: " + m_problem);
    }
    if (tutor < 0 || tutor >= count()) {
        throw SaveError(SaveError::Outcome::Unchanged, "there is no " + TutorLabel(tutor) +
                                                           "; the game has TUTOR01.." +
                                                           TutorLabel(count() - 1));
    }
    if (move < 1 || move > m_moveCount) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "move " + std::to_string(move) + " is not one of 1.." +
                            std::to_string(m_moveCount) + "; nothing was written");
    }
    // Changed in a copy; m_moves is replaced only after saveTableBytes returns, so when that
    // throws the object keeps the moves it had.
    std::vector<std::uint16_t> wanted = m_moves;
    wanted[std::size_t(tutor)] = move;
    const std::vector<std::uint8_t> before = encodeMoves(m_moves);
    const std::vector<std::uint8_t> after = encodeMoves(wanted);
    std::vector<ByteChange> changes;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            // Offsets count from the start of the table, not of the file. Going from move 0x0123
            // to 0x0124 yields one change, at 2 * tutor; asking for the move already held yields
            // none, and the save is still called with an empty list.
            changes.push_back({std::int64_t(i), before[i], after[i]});
        }
    }
    TableSaveReport report = rom.saveTableBytes(kMovesName, m_movesPlace->offset, before, changes);
    m_moves = std::move(wanted);
    return report;
}

TableSaveReport TutorTables::saveMasks(RomImage& rom, const std::vector<TutorMask>& wanted)
{
    if (!m_usable) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "no tutor compatibility table to write: " + m_problem);
    }
    const TutorMask used = TutorMask((std::uint64_t(1) << count()) - 1);
    // The size is compared first, as what follows relies on it: wanted[0] is read next, and the
    // two encodings are later walked with one index.
    if (wanted.size() != m_masks.size() || wanted[0] != 0 ||
        std::any_of(wanted.begin(), wanted.end(), [&](TutorMask m) { return m & ~used; })) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the masks to save are no tutor compatibility table; nothing was written");
    }
    const std::vector<std::uint8_t> before = encodeMasks(m_masks);
    const std::vector<std::uint8_t> after = encodeMasks(wanted);
    std::vector<ByteChange> changes;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changes.push_back({std::int64_t(i), before[i], after[i]});
        }
    }
    try {
        TableSaveReport report =
            rom.saveTableBytes(kCompatibilityName, m_compatibilityPlace->offset, before, changes);
        m_masks = wanted;
        return report;
    } catch (const SaveError&) {
        // After a failed save it is uncertain which bytes the file holds, so the masks are read
        // again instead of keeping the old or the wanted ones. If they no longer pass their
        // checks, the table becomes unusable. Then the save's error goes on to the caller.
        readMasks(rom);
        throw;
    }
}

} // namespace rom
