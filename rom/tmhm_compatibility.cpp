#include "rom/tmhm_compatibility.h"

#include "rom/rom_error.h"

#include <cstdio>

namespace rom {
namespace {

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

std::string MachineLabel(int machine)
{
    // Room for any int, so the compiler can see nothing is cut.
    char label[16];
    if (machine < kTmMachines) {
        std::snprintf(label, sizeof label, "TM%02d", machine + 1);
    } else {
        std::snprintf(label, sizeof label, "HM%02d", machine - kTmMachines + 1);
    }
    return label;
}

std::optional<int> ParseMachineLabel(std::string_view text)
{
    if (text.size() != 4 || (text[1] != 'M' && text[1] != 'm') || text[2] < '0' || text[2] > '9' ||
        text[3] < '0' || text[3] > '9') {
        return std::nullopt;
    }
    const int number = (text[2] - '0') * 10 + (text[3] - '0');
    if ((text[0] == 'T' || text[0] == 't') && number >= 1 && number <= kTmMachines) {
        return number - 1;
    }
    if ((text[0] == 'H' || text[0] == 'h') && number >= 1 && number <= kHmMachines) {
        return kTmMachines + number - 1;
    }
    return std::nullopt;
}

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

std::vector<int> CompatibilityTable::learners(int machine) const
{
    std::vector<int> species;
    const LearnMask bit = LearnMask(1) << machine;
    for (std::size_t s = 1; s < m_masks.size(); ++s) {
        if (m_masks[s] & bit) {
            species.push_back(int(s));
        }
    }
    return species;
}

std::vector<int> CompatibilityTable::machinesOf(int species) const
{
    std::vector<int> machines;
    const LearnMask m = mask(species);
    for (int machine = 0; machine < kMachineCount; ++machine) {
        if ((m >> machine) & 1) {
            machines.push_back(machine);
        }
    }
    return machines;
}

std::vector<ByteChange> CompatibilityTable::changesFor(int machine, std::span<const int> species,
                                                       bool learn) const
{
    if (machine < 0 || machine >= kMachineCount) {
        throw RomError("machine " + std::to_string(machine) + " is not one of TM01..HM08");
    }
    std::vector<LearnMask> wanted = m_masks;
    const LearnMask bit = LearnMask(1) << machine;
    for (const int s : species) {
        if (s < 1 || s >= speciesCount()) {
            throw RomError("species " + std::to_string(s) + " is not one of 1.." +
                           std::to_string(speciesCount() - 1));
        }
        wanted[std::size_t(s)] =
            learn ? wanted[std::size_t(s)] | bit : wanted[std::size_t(s)] & ~bit;
    }
    return changesTo(wanted);
}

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

void CompatibilityTable::apply(std::span<const ByteChange> changes)
{
    for (const ByteChange& change : changes) {
        const std::size_t species = std::size_t(change.offset / kCompatibilityRecordBytes);
        const int shift = int(change.offset % kCompatibilityRecordBytes) * 8;
        LearnMask& mask = m_masks.at(species);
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

std::optional<std::string> CheckCompatibilityBytes(std::span<const std::uint8_t> bytes,
                                                   int expectedSpecies)
{
    if (bytes.size() != std::size_t(expectedSpecies) * kCompatibilityRecordBytes) {
        return "it holds " + std::to_string(bytes.size()) + " bytes, not " +
               std::to_string(expectedSpecies) + " masks of 8";
    }
    if (maskAt(bytes, 0) != 0) {
        return "species 0 learns a machine";
    }
    for (std::size_t s = 1; s < std::size_t(expectedSpecies); ++s) {
        if (maskAt(bytes, s) & ~kMachineBits) {
            return "species " + std::to_string(s) + " has a bit above HM08";
        }
    }
    return std::nullopt;
}

} // namespace rom
