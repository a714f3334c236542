#pragma once

// The TM/HM compatibility table: one 64-bit little-endian mask per species, species 0 first, in
// which bit n says the species learns machine n (TM01..TM50 are bits 0..49, HM01..HM08 bits
// 50..57). Pure work on the table's bytes; reading and writing the file is the ROM object's.

#include "rom/byte_change.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

class TableRules;

inline constexpr int kTmMachines = 50;
inline constexpr int kHmMachines = 8;
inline constexpr int kMachineCount = kTmMachines + kHmMachines;
// Species 0 is the placeholder; 1..411 are the species in the games' internal order.
inline constexpr int kSpeciesCount = 412;
// Between the second generation and Hoenn, species 252..276 are 25 unused slots, each named "?".
inline constexpr int kFirstUnusedSpecies = 252;
inline constexpr int kLastUnusedSpecies = 276;
inline bool IsUnusedSpecies(int species)
{
    return species >= kFirstUnusedSpecies && species <= kLastUnusedSpecies;
}
inline constexpr std::int32_t kCompatibilityRecordBytes = 8;

using LearnMask = std::uint64_t;
inline constexpr LearnMask kMachineBits = (LearnMask(1) << kMachineCount) - 1;
// A mask has a bit for each of the first 64 machines; a machine past them has none.
inline constexpr int kMaskBits = 64;

// The machines of one game: its TMs, then its HMs, one entry each of the TM/HM list, as the
// game's code counts them (the retail games 50 and 8; a hack base may have more TMs).
struct MachineSet {
    int tms = kTmMachines;
    int hms = kHmMachines;

    int count() const { return tms + hms; }
    bool isHm(int machine) const { return machine >= tms && machine < count(); }
    // Whether the bit that says a species learns the machine is known. The retail games give
    // machine i bit i. A game with more TMs keeps TM01..TM50 at bits 0..49, but its list (TMs,
    // then HMs) does not say where its further TMs and its HMs stand in a mask: a hack base
    // that numbers its items TM01..TM50, HM01..HM08, TM51.. puts HM01 at bit 50, not TM51. A
    // bit we would only guess at is never read as an answer or written.
    bool hasBit(int machine) const
    {
        return machine >= 0 && machine < kMaskBits &&
               machine < (tms == kTmMachines ? count() : kTmMachines);
    }
    // The bits of a mask that stand for machines: the first count(), at most all 64.
    LearnMask maskBits() const
    {
        return count() >= kMaskBits ? ~LearnMask(0) : (LearnMask(1) << count()) - 1;
    }
    bool operator==(const MachineSet&) const = default;
};

// "TM01".."TM50" for machines 0..49, "HM01".."HM08" for 50..57; with more TMs, "TM100" for
// machine 99 and the HMs after the last TM.
std::string MachineLabel(int machine, const MachineSet& set = {});
// The machine a label names, without regard to case ("TM24", "TM100" where the game has 100 TMs;
// "hm3" is not one: two digits at least).
std::optional<int> ParseMachineLabel(std::string_view text, const MachineSet& set = {});
// "TM01..TM50 or HM01..HM08", "TM01..TM100 or HM01..HM08".
std::string MachineRange(const MachineSet& set = {});
// Why a machine without a known bit (MachineSet::hasBit) is neither read nor written.
std::string NoBitReason(int machine, const MachineSet& set = {});
inline bool IsHm(int machine, const MachineSet& set = {})
{
    return set.isHm(machine);
}

class CompatibilityTable {
public:
    CompatibilityTable() = default;
    // Throws RomError unless bytes hold whole 8-byte records.
    static CompatibilityTable Decode(std::span<const std::uint8_t> bytes);
    explicit CompatibilityTable(std::vector<LearnMask> masks) : m_masks(std::move(masks)) {}

    int speciesCount() const { return int(m_masks.size()); }
    const std::vector<LearnMask>& masks() const { return m_masks; }
    LearnMask mask(int species) const { return m_masks.at(std::size_t(species)); }
    bool learns(int species, int machine) const { return (mask(species) >> machine) & 1; }

    // The species (1.., species 0 never) that learn the machine, in table order; none for a
    // machine without a bit.
    std::vector<int> learners(int machine) const;
    // The machines of set the species learns, TM01 first.
    std::vector<int> machinesOf(int species, const MachineSet& set = {}) const;

    // The bytes that change when every listed species is taught (learn) or made to forget the
    // machine; a species that already has it as asked changes nothing. Throws RomError for a
    // species outside the table or a machine outside set or without a bit in the masks.
    std::vector<ByteChange> changesFor(int machine, std::span<const int> species, bool learn,
                                       const MachineSet& set = {}) const;
    // The bytes that change to turn this table into wanted, which must have as many species.
    std::vector<ByteChange> changesTo(const std::vector<LearnMask>& wanted) const;
    // Puts changes (as made by changesFor/changesTo of this table) into the masks.
    void apply(std::span<const ByteChange> changes);

    std::vector<std::uint8_t> encode() const;

private:
    std::vector<LearnMask> m_masks;
};

// What a place must show before it is read or written as the compatibility table: whole
// records, as many as expected, and no bit past the last machine (HM08 in the retail games) in
// the mask of any species after 0. Returns the first failure in words; nullopt when the bytes
// pass.
std::optional<std::string> CheckCompatibilityBytes(std::span<const std::uint8_t> bytes,
                                                   int expectedSpecies = kSpeciesCount,
                                                   const MachineSet& set = {});

// The table's rules (rom/table_rules.h); its records are the species the species names count.
const TableRules& CompatibilitySpec();

} // namespace rom
