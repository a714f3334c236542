#pragma once

// Module HexFunctions: the byte-level calls on a ROM file, bytes crossing as HexText. Each call
// opens the file, makes its positioned access and closes it again, so it sees what the last write
// left. The tables are read and written through the ROM object of rom/rom_image.h, on the same
// file access.

#include "rom/cartridge_header.h"
#include "rom/rom_error.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rom {

// The game code at offsets 172..175. Throws RomError when the file cannot be opened or read, is
// not a regular file, is shorter than 176 bytes, or the code is not four ASCII letters or digits.
// Creates nothing.
std::string ReadGameCode(const std::filesystem::path& rom);

// The count bytes from offset as HexText (two upper-case digits per byte, lowest offset first).
// A count of 0 or less gives the empty text; every byte that cannot be read (missing file, negative
// offset, past the end) reads as "00". Never throws and never creates or changes a file.
std::string ReadHexBytes(const std::filesystem::path& rom, std::int32_t offset, std::int32_t count);

// Writes the byte given by the last two hexadecimal digits of hexText ("7" writes 0x07, "12C"
// writes 0x2C) at offset. Throws RomError, changing nothing, when the text is not hexadecimal, the
// file is missing or not writable, or offset is negative or at or past the end of the file: the
// file is never created, grown or truncated. On success exactly one byte has changed.
void WriteHexByte(const std::filesystem::path& rom, std::int32_t offset, std::string_view hexText);

// Throws the RomError that WriteHexByte at offset would throw for file reasons; writes nothing.
// Lets a caller check both bytes of an entry before writing either.
void CheckByteWritable(const std::filesystem::path& rom, std::int32_t offset);

} // namespace rom
