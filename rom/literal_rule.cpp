/*
 * Finds the cartridge address that a Thumb routine loads from its literal pool. ReadLiteral first
 * rejects a match that is odd or outside the given bytes. A rule without instruction numbers then
 * reads one word at a fixed distance from match; any other rule walks the halfwords, counting
 * loads until the wanted one. Offsets are file offsets throughout, and base is subtracted only to
 * index code.
 */
#include "rom/literal_rule.h"

#include <bitset>

namespace rom {
namespace {

// Words are stored low byte first; the caller makes sure that four bytes remain at at.
std::uint32_t wordAt(std::span<const std::uint8_t> code, std::size_t at)
{
    return std::uint32_t(code[at]) | std::uint32_t(code[at + 1]) << 8 |
           std::uint32_t(code[at + 2]) << 16 | std::uint32_t(code[at + 3]) << 24;
}

} // namespace

std::optional<LiteralFinding> ReadLiteral(std::span<const std::uint8_t> code, std::int64_t base,
                                          std::int64_t match, const LiteralRule& rule)
{
    if (match < base || match >= base + std::int64_t(code.size()) || match % 2 != 0) {
        return std::nullopt;
    }
    const std::int64_t end = std::min(base + std::int64_t(code.size()), match + kRoutineReach);
    auto literal = [&](std::int64_t at) -> std::optional<std::uint32_t> {
        if (at < base || at + 4 > base + std::int64_t(code.size())) {
            return std::nullopt;
        }
        return wordAt(code, std::size_t(at - base));
    };
    if (rule.ldrNumber == 0 && rule.romLiteralNumber == 0) {
        const std::optional<std::uint32_t> value =
            rule.wordAt >= 0 ? literal(match + rule.wordAt) : std::nullopt;
        if (!value || !IsRomAddress(*value)) {
            return std::nullopt;
        }
        return LiteralFinding{match + rule.wordAt, *value, 0};
    }
    // The halfwords of the literals loaded so far, relative to match.
    std::bitset<kRoutineReach / 2> pool;
    int ldrs = 0;
    int romLiterals = 0;
    for (std::int64_t pc = match; pc + 2 <= end; pc += 2) {
        const std::size_t half = std::size_t(pc - match) / 2;
        // A literal lies ahead of the instruction that loads it, so its two halfwords are marked
        // before the walk gets there.
        if (pool.test(half)) {
            continue;
        }
        const std::uint8_t high = code[std::size_t(pc - base) + 1];
        if ((high & 0xF8) != 0x48) {
            continue;
        }
        // With pc 0x102 and a low byte of 3, 0x106 rounds down to 0x104, and 12 more gives 0x110.
        const std::int64_t at =
            ((pc + 4) & ~std::int64_t(3)) + std::int64_t(code[std::size_t(pc - base)]) * 4;
        const std::optional<std::uint32_t> value = literal(at);
        ++ldrs;
        if (at + 4 <= match + kRoutineReach) {
            pool.set(std::size_t(at - match) / 2);
            pool.set(std::size_t(at - match) / 2 + 1);
        }
        const bool rom = value && IsRomAddress(*value);
        romLiterals += rom;
        // The sturdier form decides where the facts give it; the instruction's number otherwise.
        const bool found = rule.romLiteralNumber != 0 ? rom && romLiterals == rule.romLiteralNumber
                                                      : ldrs == rule.ldrNumber;
        if (found) {
            // The load counted by ldrNumber may fetch a constant or lie outside code; neither is
            // an answer.
            if (!rom) {
                return std::nullopt;
            }
            return LiteralFinding{at, *value, ldrs};
        }
        if (rule.romLiteralNumber == 0 && ldrs >= rule.ldrNumber) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace rom
