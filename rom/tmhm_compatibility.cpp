/*
 * Holds which species can learn which machine, as one 8-byte bit mask a species, and turns edits
 * into single byte changes. Decode makes the masks from a table's bytes and encode makes the bytes
 * again. changesFor and changesTo compare wanted masks with the held ones and return the differing
 * bytes without altering the table; apply then puts such changes into the masks. A MachineSet says
 * how many TMs and HMs there are, which decides the labels and the bits allowed. The rules object
 * behind CompatibilitySpec describes the same table to the shared table code and tests its bytes.
 */
#include "rom/tmhm_compatibility.h"

#include "rom/rom_error.h"
#include "rom/table_rules.h"

#include <algorithm>

#include <cstdio>

namespace rom {
namespace {

// Joins a record's bytes low byte first, so machine n sits in byte n / 8 at bit n % 8. Machine 50,
// for example, is bit 2 of byte 6. The caller keeps record inside the bytes.
LearnMask maskAt(std::span<const std::uint8_t> bytes, std::size_t record)
{
    LearnMask mask = 0;
    for (std::size_t i = 0; i < kCompatibilityRecordBytes; ++i) {
        mask |= LearnMask(bytes[record * kCompatibilityRecordBytes + i]) << (8 * i);
    }
    return mask;
}

std::uint8_t byteOf(LearnMask mask, int index)
{
    return std::uint8_t(mask >> (8 * index));
}

// Adds one change for each byte that differs, with its offset from the start of the table. If
// species 3 gains bit 50, the offset is 3 * 8 + 6 = 30, and equal masks add nothing.
void appendChanges(std::vector<ByteChange>& changes, int species, LearnMask before, LearnMask after)
{
    for (int i = 0; i < kCompatibilityRecordBytes; ++i) {
        if (byteOf(before, i) != byteOf(after, i)) {
            changes.push_back({std::int64_t(species) * kCompatibilityRecordBytes + i,
                               byteOf(before, i), byteOf(after, i)});
        }
    }
}

} // namespace

// Machines count from 0 across TMs and then HMs, labels from 1 within their kind. With 50 TMs,
// machine 49 is TM50 and machine 50 is HM01. Two digits are the least width, so machine 99 of a
// larger set becomes TM100.
std::string MachineLabel(int machine, const MachineSet& set)
{
    // Room for any int, so the compiler can see nothing is cut.
    char label[16];
    if (machine < set.tms) {
        std::snprintf(label, sizeof label, "TM%02d", machine + 1);
    } else {
        std::snprintf(label, sizeof label, "HM%02d", machine - set.tms + 1);
    }
    return label;
}

// The way back from MachineLabel, in upper or lower case: with 50 TMs, "hm03" gives 50 + 3 - 1 =
// 52. Text that names no machine of the set gives nullopt.
std::optional<int> ParseMachineLabel(std::string_view text, const MachineSet& set)
{
    // The length is tested first, so that text[1] and the digits after it exist. The first letter
    // is looked at last, once the number is known.
    if (text.size() < 4 || text.size() > 5 || (text[1] != 'M' && text[1] != 'm')) {
        return std::nullopt;
    }
    int number = 0;
    // Taking digits alone refuses signs and spaces, and with at most three of them the number
    // cannot overflow.
    for (const char c : text.substr(2)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    // Three digits only where two cannot say the number: "TM100", never "TM050".
    if (text.size() == 5 && number < 100) {
        return std::nullopt;
    }
    // The number is checked from 1 up, so TM00 is refused rather than turned into machine -1.
    if ((text[0] == 'T' || text[0] == 't') && number >= 1 && number <= set.tms) {
        return number - 1;
    }
    if ((text[0] == 'H' || text[0] == 'h') && number >= 1 && number <= set.hms) {
        return set.tms + number - 1;
    }
    return std::nullopt;
}

std::string MachineRange(const MachineSet& set)
{
    return "TM01.." + MachineLabel(set.tms - 1, set) + " or HM01.." +
           MachineLabel(set.count() - 1, set);
}

std::string NoBitReason(int machine, const MachineSet& set)
{
    return MachineLabel(machine, set) +
           " has no known bit in the compatibility table: this game has " +
           std::to_string(set.tms) +
           " TMs, and only TM01..TM50 are known to keep their bits 0..49 "
           "in its " +
           std::to_string(kMaskBits) + "-bit masks, so nothing is read or written for it";
}

// Throws on an empty table or one that ends inside a record, so that each mask is made from 8
// whole bytes.
CompatibilityTable CompatibilityTable::Decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty() || bytes.size() % kCompatibilityRecordBytes != 0) {
        throw RomError("a compatibility table of " + std::to_string(bytes.size()) +
                       " bytes is not whole 8-byte records");
    }
    std::vector<LearnMask> masks(bytes.size() / kCompatibilityRecordBytes);
    for (std::size_t s = 0; s < masks.size(); ++s) {
        masks[s] = maskAt(bytes, s);
    }
    return CompatibilityTable(std::move(masks));
}

// Species 0 is left out, as it is a placeholder and not one that learns.
std::vector<int> CompatibilityTable::learners(int machine) const
{
    std::vector<int> species;
    // A shift by the mask's width or more is undefined in C++, so a machine outside the mask gives
    // an empty list before the shift below.
    if (machine < 0 || machine >= kMaskBits) {
        return species;
    }
    const LearnMask bit = LearnMask(1) << machine;
    for (std::size_t s = 1; s < m_masks.size(); ++s) {
        if (m_masks[s] & bit) {
            species.push_back(int(s));
        }
    }
    return species;
}

std::vector<int> CompatibilityTable::machinesOf(int species, const MachineSet& set) const
{
    std::vector<int> machines;
    const LearnMask m = mask(species);
    // A set may have more machines than the mask has bits, and the smaller number keeps the shift
    // in range. Machines whose bit is not known are skipped, not reported as unlearnable.
    for (int machine = 0; machine < std::min(set.count(), kMaskBits); ++machine) {
        if (set.hasBit(machine) && ((m >> machine) & 1)) {
            machines.push_back(machine);
        }
    }
    return machines;
}

// Works on a copy of the masks and compares it at the end. A species named twice, or one already
// in the wanted state, therefore adds no change. A bad machine or species throws before any change
// is returned.
std::vector<ByteChange> CompatibilityTable::changesFor(int machine, std::span<const int> species,
                                                       bool learn, const MachineSet& set) const
{
    if (machine < 0 || machine >= set.count()) {
        throw RomError("machine " + std::to_string(machine) + " is not one of " +
                       MachineRange(set));
    }
    // Comes after the range check, so that the message names a machine the set really has.
    if (!set.hasBit(machine)) {
        throw RomError(NoBitReason(machine, set));
    }
    std::vector<LearnMask> wanted = m_masks;
    const LearnMask bit = LearnMask(1) << machine;
    for (const int s : species) {
        // Species 0 cannot be edited here, though changesTo does compare its mask.
        if (s < 1 || s >= speciesCount()) {
            throw RomError("species " + std::to_string(s) + " is not one of 1.." +
                           std::to_string(speciesCount() - 1));
        }
        wanted[std::size_t(s)] =
            learn ? wanted[std::size_t(s)] | bit : wanted[std::size_t(s)] & ~bit;
    }
    return changesTo(wanted);
}

// The wanted masks must be as many as the held ones, as the two are compared by index. Changes
// come out in rising order of offset.
std::vector<ByteChange> CompatibilityTable::changesTo(const std::vector<LearnMask>& wanted) const
{
    if (wanted.size() != m_masks.size()) {
        throw RomError("a table of " + std::to_string(wanted.size()) +
                       " species cannot replace one of " + std::to_string(m_masks.size()));
    }
    std::vector<ByteChange> changes;
    for (std::size_t s = 0; s < m_masks.size(); ++s) {
        appendChanges(changes, int(s), m_masks[s], wanted[s]);
    }
    return changes;
}

// Takes offsets counted from the start of the table, as changesFor and changesTo give them. It
// sets each byte to after and does not compare the old one with before. A species past the table
// makes at() throw.
void CompatibilityTable::apply(std::span<const ByteChange> changes)
{
    for (const ByteChange& change : changes) {
        const std::size_t species = std::size_t(change.offset / kCompatibilityRecordBytes);
        // For offset 30, the species is 30 / 8 = 3 and the byte 30 % 8 = 6, so the shift is 48.
        const int shift = int(change.offset % kCompatibilityRecordBytes) * 8;
        LearnMask& mask = m_masks.at(species);
        // The byte is cleared before the new one is put in; OR alone could add bits but not take
        // any away.
        mask = (mask & ~(LearnMask(0xFF) << shift)) | (LearnMask(change.after) << shift);
    }
}

std::vector<std::uint8_t> CompatibilityTable::encode() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(m_masks.size() * kCompatibilityRecordBytes);
    for (const LearnMask mask : m_masks) {
        for (int i = 0; i < kCompatibilityRecordBytes; ++i) {
            bytes.push_back(byteOf(mask, i));
        }
    }
    return bytes;
}

// Returns what is wrong, or nullopt when the bytes pass.
std::optional<std::string> CheckCompatibilityBytes(std::span<const std::uint8_t> bytes,
                                                   int expectedSpecies, const MachineSet& set)
{
    // The size has to match exactly, which also keeps the records read below inside the bytes.
    if (bytes.size() != std::size_t(expectedSpecies) * kCompatibilityRecordBytes) {
        return "it holds " + std::to_string(bytes.size()) + " bytes, not " +
               std::to_string(expectedSpecies) + " masks of 8";
    }
    // Species 0 is not looked at: a hack's own table may teach its placeholder machines, and the
    // evidence of a place is the game's code that reads it, not its first record.
    for (std::size_t s = 1; s < std::size_t(expectedSpecies); ++s) {
        // Keeps just the bits that belong to no machine of the set. With 50 TMs and 8 HMs those
        // are bits 58 to 63, and a single one of them set refuses the table.
        if (maskAt(bytes, s) & ~set.maskBits()) {
            return "species " + std::to_string(s) + " has a bit above " +
                   MachineLabel(set.count() - 1, set);
        }
    }
    return std::nullopt;
}

namespace {

// A compatibility table found by a scan teaches at least this many species something.
constexpr int kLearningSpeciesAtLeast = 100;

std::uint32_t word(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

class Rules final : public TableRules {
public:
    TableKind kind() const override { return TableKind::Compatibility; }
    std::string_view name() const override { return "the compatibility table"; }

    TableShape shape(const TableContext& context) const override
    {
        return {kCompatibilityRecordBytes, std::int32_t(context.counts.species), 0};
    }
    ProfilePlace profilePlace(const ProfileValues& values, const TableShape&) const override
    {
        // Without an offset the profile's problem text goes on in its place, so the user can be
        // told why.
        if (!values.compatibilityOffset) {
            return {std::nullopt, 0, values.compatibilityOffsetProblem};
        }
        return {values.compatibilityOffset->value, values.compatibilityOffset->line, {}};
    }
    std::optional<PointerWay> pointer(const TableContext& context) const override
    {
        // Gives the place of the pointer in the game's code, not of the table, or nothing when the
        // facts or that entry are absent.
        if (!context.facts || !context.facts->compatibilityPointerAt) {
            return std::nullopt;
        }
        return PointerWay{*context.facts->compatibilityPointerAt, PlaceSource::PointerSlot};
    }
    // A quick test on the first two records, so it needs 16 bytes: species 0 must be empty and
    // species 1 must learn something, at an offset that is a multiple of 4.
    bool quickLook(const TableContext&, const TableShape&, std::span<const std::uint8_t> bytes,
                   std::int64_t at) const override
    {
        const std::uint8_t* p = bytes.data();
        return at % 4 == 0 && word(p) == 0 && word(p + 4) == 0 &&
               (word(p + 8) != 0 || word(p + 12) != 0);
    }
    // Size and stray bits are checked in both modes. Strict also wants species 0 empty and enough
    // species that learn something.
    CheckResult check(const TableContext& context, const TableShape& shape,
                      std::span<const std::uint8_t> table, bool strict) const override
    {
        const MachineSet set = context.counts.machineSet();
        if (const std::optional<std::string> failure =
                CheckCompatibilityBytes(table, shape.records, set)) {
            return CheckResult::Fail(*failure);
        }
        int learning = 0;
        for (std::size_t at = 0; at < table.size(); at += kCompatibilityRecordBytes) {
            // Counts a record once if any of its bytes is set. Record 0 is counted too, but in a
            // strict pass it is empty and adds nothing, so the number reported is of real species.
            learning += std::any_of(table.begin() + std::ptrdiff_t(at),
                                    table.begin() + std::ptrdiff_t(at + kCompatibilityRecordBytes),
                                    [](std::uint8_t b) { return b != 0; });
        }
        // At exactly kLearningSpeciesAtLeast the table passes. When both conditions fail, the
        // reason given is the one about species 0.
        if (strict && (learning < kLearningSpeciesAtLeast || maskAt(table, 0) != 0)) {
            if (maskAt(table, 0) != 0) {
                return CheckResult::Fail("species 0 learns a machine");
            }
            return CheckResult::Fail("only " + std::to_string(learning) +
                                     " species learn any machine");
        }
        // How many learn is a scan's way to tell a table from data, no evidence where the game's
        // code or the user gives the place.
        const std::string bits =
            set.count() >= kMaskBits
                ? "its masks are " + std::to_string(kMaskBits) + " bits"
                : "no mask has a bit above " + MachineLabel(set.count() - 1, set);
        if (!strict) {
            return CheckResult::Pass({bits});
        }
        return CheckResult::Pass({"species 0 learns nothing", bits,
                                  std::to_string(learning) + " species learn a machine"});
    }
};

} // namespace

// One constant object serves all callers. It is made on first use and stays until the program
// ends, so the reference may be kept.
const TableRules& CompatibilitySpec()
{
    static const Rules rules;
    return rules;
}

} // namespace rom
