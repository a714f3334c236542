/*
 * Converts 12-byte battle-move records to BattleMove values and back, and judges whether a stretch
 * of bytes can be the table. Decoding and checking both read a record through moveAt, whose byte
 * order EncodeBattleMove must mirror. Rules offers the same checks to the table search: quickLook
 * tries the first two records, check goes through the whole table. Failures travel as text, and
 * nullopt means the bytes passed.
 */
#include "rom/battle_moves.h"

#include "rom/rom_error.h"

#include <algorithm>

namespace rom {
namespace {

// Does no bounds check: callers first make sure that bytes holds the whole record.
BattleMove moveAt(std::span<const std::uint8_t> bytes, std::size_t record)
{
    const std::uint8_t* r = bytes.data() + record * kBattleMoveRecordBytes;
    // Byte 7 is signed, so 0xFF reads as priority -1. Bytes 8 to 11 form flags, lowest byte first,
    // which keeps the padding for the check and for encoding.
    return {r[0],
            r[1],
            r[2],
            r[3],
            r[4],
            r[5],
            r[6],
            std::int8_t(r[7]),
            std::uint32_t(r[8]) | std::uint32_t(r[9]) << 8 | std::uint32_t(r[10]) << 16 |
                std::uint32_t(r[11]) << 24};
}

// No pointer slot of the battle moves is known: a profile or a scan finds them, and only the All
// TMs window and the reports of how the tables were found show them, so the open is not made to
// read the whole file for them.
class Rules final : public TableRules {
public:
    TableKind kind() const override { return TableKind::BattleMoves; }
    std::string_view name() const override { return "the battle-move table"; }
    bool scanMayWait() const override { return true; }

    // One record for each listed move and move 0.
    TableShape shape(const TableContext& context) const override
    {
        // The count follows the context, not kBattleMoveRecords: 354 listed moves give 355
        // records, 4260 bytes.
        return {kBattleMoveRecordBytes, std::int32_t(context.counts.moves + 1), 1};
    }
    ProfilePlace profilePlace(const ProfileValues& values, const TableShape&) const override
    {
        // Without an offset, the profile's own account of the problem is passed on in its place.
        if (!values.battleMovesOffset) {
            return {std::nullopt, 0, values.battleMovesOffsetProblem};
        }
        return {values.battleMovesOffset->value, values.battleMovesOffset->line, {}};
    }
    // Needs at least two records in bytes. A run of zeros passes the move 0 test but fails on move
    // 1, whose PP of 0 is below 1.
    bool quickLook(const TableContext&, const TableShape&, std::span<const std::uint8_t> bytes,
                   std::int64_t) const override
    {
        return std::all_of(bytes.begin(), bytes.begin() + kBattleMoveRecordBytes,
                           [](std::uint8_t b) { return b == 0; }) &&
               !CheckBattleMoveRecord(
                   bytes.subspan(kBattleMoveRecordBytes, kBattleMoveRecordBytes));
    }
    CheckResult check(const TableContext&, const TableShape& shape,
                      std::span<const std::uint8_t> bytes, bool) const override
    {
        if (const std::optional<std::string> failure = CheckBattleMoveBytes(bytes, shape.records)) {
            return CheckResult::Fail(*failure);
        }
        return CheckResult::Pass(
            {"move 0 is all zeros",
             "all " + std::to_string(shape.records - 1) +
                 " moves have a type, accuracy, PP, target and priority in range and their "
                 "padding zero"});
    }
};

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers that hold it.
const TableRules& BattleMovesSpec()
{
    static const Rules rules;
    return rules;
}

std::vector<BattleMove> DecodeBattleMoves(std::span<const std::uint8_t> bytes)
{
    // Zero bytes would satisfy the remainder test, so emptiness is refused separately. Field
    // values are not checked here.
    if (bytes.empty() || bytes.size() % kBattleMoveRecordBytes != 0) {
        throw RomError("a battle-move table of " + std::to_string(bytes.size()) +
                       " bytes is not whole 12-byte records");
    }
    std::vector<BattleMove> moves(bytes.size() / kBattleMoveRecordBytes);
    for (std::size_t m = 0; m < moves.size(); ++m) {
        moves[m] = moveAt(bytes, m);
    }
    return moves;
}

// The inverse of moveAt: priority -1 becomes 0xFF again, and flags 0x0133 is written as 33 01 00
// 00.
std::vector<std::uint8_t> EncodeBattleMove(const BattleMove& move)
{
    return {move.effect,
            move.power,
            move.type,
            move.accuracy,
            move.pp,
            move.effectChance,
            move.target,
            std::uint8_t(move.priority),
            std::uint8_t(move.flags),
            std::uint8_t(move.flags >> 8),
            std::uint8_t(move.flags >> 16),
            std::uint8_t(move.flags >> 24)};
}

std::string_view MoveTypeName(std::uint8_t type)
{
    static constexpr std::string_view kNames[kMoveTypeCount] = {
        "Normal", "Fighting", "Flying", "Poison", "Ground",   "Rock",    "Bug", "Ghost",  "Steel",
        "???",    "Fire",     "Water",  "Grass",  "Electric", "Psychic", "Ice", "Dragon", "Dark",
    };
    return type < kMoveTypeCount ? kNames[type] : std::string_view();
}

std::optional<std::string> CheckBattleMoveBytes(std::span<const std::uint8_t> bytes,
                                                int expectedRecords)
{
    // Comes before any read, since the loops below take their bounds from expectedRecords, which
    // must be at least 1.
    if (bytes.size() != std::size_t(expectedRecords) * kBattleMoveRecordBytes) {
        return "it holds " + std::to_string(bytes.size()) + " bytes, not " +
               std::to_string(expectedRecords) + " records of 12";
    }
    // Move 0 needs its own test because CheckBattleMoveRecord would reject its PP of 0.
    if (std::any_of(bytes.begin(), bytes.begin() + kBattleMoveRecordBytes,
                    [](std::uint8_t b) { return b != 0; })) {
        return "move 0 is not all zeros";
    }
    for (std::size_t m = 1; m < std::size_t(expectedRecords); ++m) {
        if (const std::optional<std::string> failure = CheckBattleMoveRecord(
                bytes.subspan(m * kBattleMoveRecordBytes, kBattleMoveRecordBytes))) {
            return "move " + std::to_string(m) + " " + *failure;
        }
    }
    return std::nullopt;
}

// Each failure is worded without a subject, so that CheckBattleMoveBytes can put "move 5 " before
// "has type 18". The first failing field ends the check.
std::optional<std::string> CheckBattleMoveRecord(std::span<const std::uint8_t> record)
{
    if (record.size() != kBattleMoveRecordBytes) {
        return "is no 12-byte record";
    }
    const BattleMove move = moveAt(record, 0);
    if (move.type >= kMoveTypeCount) {
        return "has type " + std::to_string(move.type);
    }
    if (move.accuracy > 100) {
        return "has an accuracy of " + std::to_string(move.accuracy);
    }
    if (move.pp < 1 || move.pp > 40) {
        return "has " + std::to_string(move.pp) + " PP";
    }
    // The target is a set of at most one of the game's seven target bits.
    if (move.target > 0x40 || (move.target & (move.target - 1)) != 0) {
        // Reached by 0x30, since 0x30 & 0x2F leaves 0x20, and by 0x80, a single bit but above
        // 0x40. A target of 0 passes, as does 0x10.
        return "has target " + std::to_string(move.target);
    }
    if (move.priority < -7 || move.priority > 7) {
        return "has priority " + std::to_string(move.priority);
    }
    // A nonzero byte among 9 to 11 lifts flags to at least 0x100, so one comparison covers all
    // three padding bytes.
    if (move.flags > 0xFF) {
        return "has a padding byte that is not zero";
    }
    return std::nullopt;
}

} // namespace rom
