#pragma once

// Reading a Thumb routine's literal the way the processor does: `ldr Rd,[pc,#imm8]` (0x48..0x4F
// in the high byte) loads the word at ((its address + 4) & ~3) + imm8 * 4. The walk goes over the
// routine's halfwords in order and steps over the words such an instruction already loaded, the
// literal pools, so data in a pool is never taken for an instruction.

#include "rom/code_facts.h"

#include <cstdint>
#include <optional>
#include <span>

namespace rom {

// What a routine's rule leads to.
struct LiteralFinding {
    // The file offset of the literal word, and the word.
    std::int64_t literalAt = 0;
    std::uint32_t value = 0;
    // The number of the instruction that loads it, from 1 (0 when the rule read a fixed word).
    int ldrNumber = 0;
};

// Whether a word is the GBA address of a byte of the cartridge (0x08000000..0x09FFFFFF).
inline bool IsRomAddress(std::uint32_t value)
{
    return (value >> 25) == (0x08000000u >> 25);
}

// How far past a routine's first byte its rule may look: every rule the facts hold lies within.
inline constexpr std::int64_t kRoutineReach = 0x1000;

// Applies the rule to the routine whose first byte is at match. code holds the file's bytes from
// file offset base (base + code.size() at most the file's end); a literal outside code, or a rule
// that does not reach its literal within kRoutineReach, gives nullopt. The literal must be a ROM
// address.
std::optional<LiteralFinding> ReadLiteral(std::span<const std::uint8_t> code, std::int64_t base,
                                          std::int64_t match, const LiteralRule& rule);

} // namespace rom
