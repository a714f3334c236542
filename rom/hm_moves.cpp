/*
 * Treats the HM move list as a byte pattern that is encoded, searched for, checked and compared.
 * EncodeHmMoveList builds the pattern for the rules, the search and the list of changes, so its
 * byte order and end mark hold for all of them. DecodeHmMoveList goes the other way and lets check
 * accept a list whose moves differ from the HM entries. The rules keep no state: the expected
 * moves arrive in the TableContext with each call.
 */
#include "rom/hm_moves.h"

#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>
#include <string_view>

namespace rom {
namespace {

class Rules final : public TableRules {
public:
    TableKind kind() const override { return TableKind::HmMoveList; }
    std::string_view name() const override { return "the HM move list"; }
    bool foundByContent() const override { return true; }
    // A search reads the whole file; only the HMs' saves and the reports need the list.
    bool scanMayWait() const override { return true; }

    // Records of 2 bytes, 18 / 2 = 9 of them: the eight moves and the end mark, which counts as a
    // record here.
    TableShape shape(const TableContext&) const override { return {2, kHmMoveListBytes / 2, 0}; }
    ProfilePlace profilePlace(const ProfileValues&, const TableShape&) const override { return {}; }
    std::string absence(const TableContext& context) const override
    {
        if (!context.game || !HasHmMoveList(context.game->gameCode)) {
            return "no HM move list is known for a game code none of the five games has";
        }
        return {};
    }
    std::optional<std::vector<std::uint8_t>> content(const TableContext& context,
                                                     std::string& reason) const override
    {
        // The reason is written on every path and is empty exactly when a pattern is returned.
        if (reason = absence(context); !reason.empty()) {
            return std::nullopt;
        }
        // A shorter list would make a pattern that matches too much: with no moves at all it would
        // be just FF FF.
        if (context.hmMoves.size() != std::size_t(kHmMachines)) {
            reason = "without the HM entries it cannot be recognised";
            return std::nullopt;
        }
        reason.clear();
        return EncodeHmMoveList(context.hmMoves);
    }
    bool quickLook(const TableContext& context, const TableShape&,
                   std::span<const std::uint8_t> bytes, std::int64_t at) const override
    {
        const std::vector<std::uint8_t> list = EncodeHmMoveList(context.hmMoves);
        // The size test must come before std::equal, which reads as many bytes as the pattern has
        // without checking the other range.
        return at % 2 == 0 && bytes.size() >= list.size() &&
               std::equal(list.begin(), list.end(), bytes.begin());
    }
    CheckResult check(const TableContext& context, const TableShape&,
                      std::span<const std::uint8_t> bytes, bool strict) const override
    {
        const std::optional<std::vector<std::uint16_t>> moves = DecodeHmMoveList(bytes);
        // Where the game's code reads it, eight moves and the end mark are enough: an HM edit
        // made without it left it behind, and the next one puts it right.
        if (!strict && moves && moves->size() == std::size_t(kHmMachines)) {
            return CheckResult::Pass(
                {*moves == context.hmMoves
                     ? "it holds HM01..HM08's moves followed by 0xFFFF"
                     : "it holds eight moves followed by 0xFFFF, not all HM01..HM08's"});
        }
        if (!moves || *moves != context.hmMoves) {
            return CheckResult::Fail("it does not hold HM01..HM08's moves followed by 0xFFFF");
        }
        return CheckResult::Pass({"it holds HM01..HM08's moves followed by 0xFFFF"});
    }
};

} // namespace

// The one Rules object is built on the first call and lives until the program ends, so callers may
// keep the reference.
const TableRules& HmMoveListSpec()
{
    static const Rules rules;
    return rules;
}

// Only the prefix counts, so the language letter and the length play no part: "BPET" and plain
// "BPE" both pass.
bool HasHmMoveList(std::string_view gameCode)
{
    for (const std::string_view game : {"AXV", "AXP", "BPR", "BPG", "BPE"}) {
        if (gameCode.starts_with(game)) {
            return true;
        }
    }
    return false;
}

// The low byte goes first: move 0x0102 becomes 02 01. The number of moves is not checked here; n
// moves give 2n + 2 bytes, and callers that need exactly 18 test for it themselves.
std::vector<std::uint8_t> EncodeHmMoveList(std::span<const std::uint16_t> hmMoves)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t move : hmMoves) {
        bytes.push_back(std::uint8_t(move));
        bytes.push_back(std::uint8_t(move >> 8));
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    return bytes;
}

// Inverse of EncodeHmMoveList: 0F 00 13 00 FF FF gives moves 15 and 19. An end mark right at the
// start gives an empty list, not nullopt, and an odd last byte is ignored.
std::optional<std::vector<std::uint16_t>> DecodeHmMoveList(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint16_t> moves;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint16_t move = std::uint16_t(bytes[i] | bytes[i + 1] << 8);
        if (move == kHmMoveListEnd) {
            return moves;
        }
        moves.push_back(move);
    }
    return std::nullopt;
}

std::optional<std::int64_t> FindHmMoveList(std::span<const std::uint8_t> image,
                                           std::span<const std::uint16_t> hmMoves,
                                           std::optional<std::int64_t> tmHmList)
{
    // The TM/HM list's own HM entries are not the HM move list; -1 stands for no place.
    const std::int64_t ownEntries = tmHmList ? *tmHmList + 2 * kTmMachines : -1;
    const std::vector<std::uint8_t> list = EncodeHmMoveList(hmMoves);
    std::optional<std::int64_t> found;
    auto at = image.begin();
    while ((at = std::search(at, image.end(), list.begin(), list.end())) != image.end()) {
        const std::int64_t offset = at - image.begin();
        // The search also stops at odd offsets; those hits and the TM/HM list's own entries are
        // passed over and do not count towards ambiguity.
        if (offset % 2 == 0 && offset != ownEntries) {
            if (found) {
                return std::nullopt;
            }
            found = offset;
        }
        // The pattern holds at least the end mark, so a hit lies before image.end() and this step
        // stays in range.
        ++at;
    }
    return found;
}

std::vector<ByteChange> HmMoveListChanges(std::span<const std::uint8_t> bytes,
                                          std::span<const std::uint16_t> wanted)
{
    // Both sizes are needed below: eight moves encode to 18 bytes, and bytes is indexed over that
    // whole length.
    if (bytes.size() != std::size_t(kHmMoveListBytes) ||
        wanted.size() != std::size_t(kHmMachines)) {
        throw RomError("an HM move list is eight moves and its end mark");
    }
    const std::vector<std::uint8_t> after = EncodeHmMoveList(wanted);
    std::vector<ByteChange> changes;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (bytes[i] != after[i]) {
            // Offsets count from the start of the list, not of the file, so the caller adds the
            // list's place. Changing HM01 from move 15 to 16 gives the single change {0, 0x0F,
            // 0x10}; a damaged end mark is put right as well.
            changes.push_back({std::int64_t(i), bytes[i], after[i]});
        }
    }
    return changes;
}

} // namespace rom
