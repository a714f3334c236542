#pragma once

// CRC-32 (the polynomial 0xEDB88320 of zip and PNG): what the journal of saves knows a ROM's
// whole content by, and what UPS and BPS patches carry for their source, target and the patch
// itself. A save of a 32 MiB ROM checks all of it, so the bytes are folded 64 at a step by
// carry-less multiplication where the processor has it (faster than reading the file), and
// taken eight at a step elsewhere.

#include <cstdint>
#include <span>

namespace rom {

// The CRC-32 of bytes, continuing from crc (the value of the bytes before them; 0 to start).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// The CRC-32 of size bytes whose CRC-32 is crc once the byte at offset is XORed with difference:
// a few changed bytes of a whole ROM give its new checksum without a second pass over it.
std::uint32_t Crc32WithChange(std::uint32_t crc, std::uint64_t size, std::uint64_t offset,
                              std::uint8_t difference);

} // namespace rom
