/*
 * Locates a game's evolution table, checks it and turns it into a list per species; it can also
 * pack such lists back into bytes. FindEvolutionTable tries the addresses in the version's pointer
 * words first and the version's fixed offset last, and decodes the first candidate that passes
 * CheckEvolutionBytes. Rejected candidates leave a reason, and the reasons become the problem text
 * only if nothing passed. DecodeEvolutions tests no more than the length, so bytes of unknown
 * origin need the check first.
 */
#include "rom/evolution_table.h"

#include "rom/code_facts.h"
#include "rom/gen3.h"
#include "rom/offset_text.h"

namespace rom {
namespace {

// Reads a little-endian halfword: 0E 01 gives 0x010E, or 270. Both bytes must lie within the span.
std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

} // namespace

std::optional<std::string> CheckEvolutionBytes(std::span<const std::uint8_t> bytes,
                                               int speciesCount)
{
    // With the exact size established here, the offsets computed below stay in range.
    if (bytes.size() != std::size_t(speciesCount) * kEvolutionRecordBytes) {
        return "holds " + std::to_string(bytes.size()) + " bytes, not " +
               std::to_string(speciesCount) + " records of " +
               std::to_string(kEvolutionRecordBytes);
    }
    int evolutions = 0;
    for (int species = 0; species < speciesCount; ++species) {
        for (int e = 0; e < kEvolutionsPerSpecies; ++e) {
            // Species 25's second entry (e = 1) starts at 25 * 40 + 8 = 1008. Messages number the
            // entries from 1.
            const std::size_t at = std::size_t(species) * kEvolutionRecordBytes + 8 * e;
            const std::uint16_t method = u16At(bytes, at);
            const std::uint16_t target = u16At(bytes, at + 4);
            const std::string entry =
                "species " + std::to_string(species) + "'s entry " + std::to_string(e + 1);
            // Tested before the method, so it covers unused entries too; with the next test it
            // makes an unused entry eight zero bytes.
            if (u16At(bytes, at + 6) != 0) {
                return entry + " has padding that is not zero";
            }
            if (method == 0) {
                if (u16At(bytes, at + 2) != 0 || target != 0) {
                    return entry + " has no method but a parameter or target";
                }
                continue;
            }
            // Comes after the unused case, so species 0 may hold empty entries but no used one.
            if (species == 0) {
                return "species 0 evolves";
            }
            if (method > kLastEvolutionMethod) {
                return entry + " has method " + std::to_string(method) + ", none of 1.." +
                       std::to_string(kLastEvolutionMethod);
            }
            // Species 0 is no valid target, and the upper end is exclusive: with 412 species, 411
            // passes and 412 does not.
            if (target < 1 || target >= speciesCount) {
                return entry + " leads to species " + std::to_string(target) + ", outside 1.." +
                       std::to_string(speciesCount - 1);
            }
            ++evolutions;
        }
    }
    // An area of zeros passes each test above, as it looks like a table of unused entries; this is
    // what rejects it.
    if (evolutions == 0) {
        return "no species evolves";
    }
    return std::nullopt;
}

// Leaves out unused entries, so a list does not keep the slot numbers: used slots 0 and 2 become
// elements 0 and 1.
EvolutionTable DecodeEvolutions(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() % kEvolutionRecordBytes != 0) {
        throw RomError("the evolution table's " + std::to_string(bytes.size()) +
                       " bytes are no whole records");
    }
    EvolutionTable table(bytes.size() / kEvolutionRecordBytes);
    for (std::size_t species = 0; species < table.size(); ++species) {
        for (int e = 0; e < kEvolutionsPerSpecies; ++e) {
            const std::size_t at = species * kEvolutionRecordBytes + 8 * std::size_t(e);
            const Evolution evolution{u16At(bytes, at), u16At(bytes, at + 2), u16At(bytes, at + 4)};
            if (evolution.method != 0) {
                table[species].push_back(evolution);
            }
        }
    }
    return table;
}

// Fills each species' slots from the first one and leaves the rest zero, padding included. A gap
// between used slots is therefore closed and does not survive decoding and encoding, and
// evolutions past the fifth are left out.
std::vector<std::uint8_t> EncodeEvolutions(const EvolutionTable& table)
{
    std::vector<std::uint8_t> bytes(table.size() * kEvolutionRecordBytes, 0);
    for (std::size_t species = 0; species < table.size(); ++species) {
        for (std::size_t e = 0; e < table[species].size() && e < kEvolutionsPerSpecies; ++e) {
            const Evolution& evolution = table[species][e];
            const std::size_t at = species * kEvolutionRecordBytes + 8 * e;
            for (const auto& [offset, value] :
                 {std::pair{0, evolution.method}, std::pair{2, evolution.parameter},
                  std::pair{4, evolution.target}}) {
                // Low byte first, matching u16At.
                bytes[at + std::size_t(offset)] = std::uint8_t(value);
                bytes[at + std::size_t(offset) + 1] = std::uint8_t(value >> 8);
            }
        }
    }
    return bytes;
}

EvolutionFinding FindEvolutionTable(const RomImage& rom, int speciesCount)
{
    EvolutionFinding finding;
    const RetailPlace* facts =
        FindRetailPlace({rom.identity().gameCode, rom.identity().revision}, FactTable::Evolutions);
    if (facts == nullptr) {
        finding.problem = "no place of the evolution table is known for " +
                          rom.identity().gameCode + " revision " +
                          std::to_string(rom.identity().revision);
        return finding;
    }
    const std::size_t size = std::size_t(speciesCount) * kEvolutionRecordBytes;
    const std::int64_t fileSize = rom.identity().size;
    std::vector<std::string> tried;
    // Returns true after filling in the finding, or false after noting why the place was rejected.
    // The range is tested before anything is read.
    auto tryAt = [&](std::int64_t offset, const std::string& origin) {
        if (offset < 0 || offset + std::int64_t(size) > fileSize) {
            tried.push_back(origin + " leads to " + HexOffset(offset) + ", outside the file");
            return false;
        }
        const std::vector<std::uint8_t> bytes =
            rom.readTableBytes("the evolution table", offset, size);
        if (const auto why = CheckEvolutionBytes(bytes, speciesCount)) {
            tried.push_back(origin + ": the table at " + HexOffset(offset) + " " + *why);
            return false;
        }
        finding.table = DecodeEvolutions(bytes);
        finding.offset = offset;
        finding.origin = origin;
        return true;
    };
    // A RomError from a read ends the whole search, including places not yet tried, and its text
    // joins the reasons.
    try {
        for (const std::int64_t slot : facts->slots()) {
            // The file is too short to hold this pointer word, so there is no address to report
            // on.
            if (slot + 4 > fileSize) {
                continue;
            }
            const std::vector<std::uint8_t> word = rom.readTableBytes("a pointer", slot, 4);
            // The word is little-endian: 00 10 25 08 gives 0x08251000. The top byte is made
            // unsigned before the shift, so a value of 0x80 or more does not turn the address
            // negative.
            const std::int64_t address =
                std::int64_t(word[0] | word[1] << 8 | word[2] << 16 | std::uint32_t(word[3]) << 24);
            const std::string origin = "the game's pointer at " + HexOffset(slot);
            // Only the table's first byte is known to lie in the file after this; tryAt checks its
            // end.
            if (address < kRomAddressBase || address >= kRomAddressBase + fileSize) {
                tried.push_back(origin + " holds no address in the file");
                continue;
            }
            if (tryAt(address - kRomAddressBase, origin)) {
                return finding;
            }
        }
        if (tryAt(facts->offset, "the version's known place")) {
            return finding;
        }
    } catch (const RomError& error) {
        tried.push_back(error.what());
    }
    // Two reasons read "not found: first; second".
    finding.problem = "not found";
    for (std::size_t i = 0; i < tried.size(); ++i) {
        finding.problem += (i == 0 ? ": " : "; ") + tried[i];
    }
    return finding;
}

} // namespace rom
