/*
 * Recognises the table of move names and decodes it. The table consists of fixed-size text
 * records, and record 0 is a placeholder that serves as its signature. Rules derives the shape and
 * the possible places from the game and the user's profile, and hands the full check to
 * CheckMoveNameBytes, which can also be called without a table context. DecodeMoveNames does no
 * checking, so its input should have passed that check first.
 */
#include "rom/move_names.h"

namespace rom {
namespace {

// Record 0 begins with these two bytes, a dash and the end mark, and both the quick test and the
// full check look for them.
constexpr std::uint8_t kPlaceholderDash = 0xAE;
constexpr std::uint8_t kEnd = 0xFF;
// The share of records that may fail their check at a place a profile or pointer gives: a
// hack's own long name, a name the user blanked.
constexpr int kBadRecordsAllowed = 20;

// Stateless like the other tables' rules; the virtual methods answer from their arguments alone.
class Rules final : public TableRules {
public:
    TableKind kind() const override { return TableKind::MoveNames; }
    std::string_view name() const override { return "the move-name table"; }

    TableShape shape(const TableContext& context) const override
    {
        const ProfileValues& values = context.profile;
        // The profile's name count and length take precedence over the game's values. The record
        // for move 0 comes on top: 354 moves make 355 records, 4615 bytes at 13 bytes each.
        const int moves = values.nameCount ? int(values.nameCount->value) : context.counts.moves;
        return {values.nameLength ? std::int32_t(values.nameLength->value)
                                  : std::int32_t(context.japanese() ? 8 : 13),
                std::int32_t(moves + 1), 1};
    }
    ProfilePlace profilePlace(const ProfileValues& values, const TableShape& shape) const override
    {
        // A profile gives the record of move 1.
        if (!values.nameOffset) {
            return {std::nullopt, 0, values.nameOffsetProblem};
        }
        // The table starts one record earlier, at the placeholder. With 13-byte records, a profile
        // offset of 0x1000 gives 0xFF3; without this step the check of record 0 would fail.
        return {values.nameOffset->value - shape.recordBytes, values.nameOffset->line, {}};
    }
    std::optional<PointerWay> pointer(const TableContext& context) const override
    {
        // The pointer sits in a header block that not every game has; without one the names must
        // be found another way.
        if (!context.game || !context.game->hasHeaderBlock()) {
            return std::nullopt;
        }
        return PointerWay{kMoveNamesPointerAt, PlaceSource::HeaderPointer};
    }
    bool quickLook(const TableContext&, const TableShape&, std::span<const std::uint8_t> bytes,
                   std::int64_t) const override
    {
        // Needs at least two bytes from the caller. So short a pattern also occurs by chance, so a
        // match only makes the place worth a full check.
        return bytes[0] == kPlaceholderDash && bytes[1] == kEnd;
    }
    CheckResult check(const TableContext& context, const TableShape& shape,
                      std::span<const std::uint8_t> bytes, bool strict) const override
    {
        std::string reason;
        std::optional<std::vector<std::string>> checks =
            CheckMoveNameBytes(bytes, shape.recordBytes, context.charset(), strict, reason);
        return checks ? CheckResult::Pass(std::move(*checks)) : CheckResult::Fail(reason);
    }
};

} // namespace

const TableRules& MoveNamesSpec()
{
    static const Rules rules;
    return rules;
}

// Returns the findings as sentences when the bytes pass, or nullopt with reason set. Both
// thresholds are measured against the number of names, leaving out the placeholder.
std::optional<std::vector<std::string>> CheckMoveNameBytes(std::span<const std::uint8_t> bytes,
                                                           std::int32_t recordBytes,
                                                           Charset charset, bool strict,
                                                           std::string& reason)
{
    // The order matters: a record size below 2 is rejected before it is used as a divisor, and the
    // size and emptiness tests together make sure that bytes[0] and bytes[1] exist.
    if (recordBytes < 2 || bytes.size() % std::size_t(recordBytes) != 0 || bytes.empty()) {
        reason = "it is no whole number of " + std::to_string(recordBytes) + "-byte records";
        return std::nullopt;
    }
    if (bytes[0] != kPlaceholderDash || bytes[1] != kEnd) {
        reason = "record 0 is not the placeholder of move 0 (AE FF)";
        return std::nullopt;
    }
    const int records = int(bytes.size() / std::size_t(recordBytes));
    int unterminated = 0;
    int notText = 0;
    int empty = 0;
    int firstBad = -1;
    // Record 0 was compared above, so counting starts at move 1 and k is the move number that the
    // messages give.
    for (int k = 1; k < records; ++k) {
        const GameTextRecord record = DecodeRecord(
            bytes.subspan(std::size_t(k) * std::size_t(recordBytes), std::size_t(recordBytes)),
            charset);
        const bool bad = !record.terminated || record.unknownBytes > 0;
        unterminated += !record.terminated;
        notText += record.unknownBytes > 0;
        // A blank name is counted apart from the bad ones: it is well formed, but a run of end
        // marks would otherwise pass as a table of names.
        empty += record.terminated && record.text.empty();
        if (bad && firstBad < 0) {
            firstBad = k;
        }
    }
    const int names = records - 1;
    const int bad = unterminated + notText;
    // With 354 names, 354 / 20 allows 17 bad records, or none when strict. Up to 17 empty names
    // are accepted in both modes.
    const int allowed = strict ? 0 : names / kBadRecordsAllowed;
    if (bad > allowed || empty > names / kBadRecordsAllowed) {
        reason = bad > allowed
                     ? "record " + std::to_string(firstBad) +
                           (unterminated > 0 ? " has no 0xFF within its "
                                             : " holds a byte with no character in its ") +
                           std::to_string(recordBytes) + " bytes (" + std::to_string(bad) + " of " +
                           std::to_string(names) + " records fail)"
                     : std::to_string(empty) + " of " + std::to_string(names) + " names are empty";
        return std::nullopt;
    }
    std::vector<std::string> checks = {"record 0 is the placeholder \"-\""};
    // Some bad records can remain here when the check is not strict; the first is named so that
    // the user can look at it.
    checks.push_back(bad == 0 ? "all " + std::to_string(names) + " names end within their " +
                                    std::to_string(recordBytes) + " bytes and are game text"
                              : std::to_string(names - bad) + " of " + std::to_string(names) +
                                    " names end within their " + std::to_string(recordBytes) +
                                    " bytes and are game text (record " + std::to_string(firstBad) +
                                    " is not)");
    return checks;
}

// The placeholder is decoded too, so element m names move m. MachineRowOf expects a list that
// starts with move 1, so the two must not be mixed up.
std::vector<std::string> DecodeMoveNames(std::span<const std::uint8_t> bytes,
                                         std::int32_t recordBytes, Charset charset)
{
    std::vector<std::string> names;
    // recordBytes must be positive, or the loop would not advance. An incomplete record at the end
    // is left out.
    for (std::size_t at = 0; at + std::size_t(recordBytes) <= bytes.size();
         at += std::size_t(recordBytes)) {
        names.push_back(DecodeRecord(bytes.subspan(at, std::size_t(recordBytes)), charset).text);
    }
    return names;
}

} // namespace rom
