#pragma once

// The two fields of the Game Boy Advance cartridge header that name a game: the game code and the
// software revision.

#include "rom/file_access.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace rom {

// Offset of the four-character game code in the cartridge header.
inline constexpr std::int32_t kGameCodeOffset = 172;
// Offset of the header's software revision byte.
inline constexpr std::int32_t kRevisionOffset = 0xBC;

// Fails with RomError unless file is an open regular file; rom names it in the message.
void RequireRegularFile(const FileHandle& file, const std::filesystem::path& rom);

// The game code at 172..175 of an open file. Throws RomError when it cannot be read, the file is
// shorter than 176 bytes, or the code is not four ASCII letters or digits.
std::string ReadGameCodeOf(const FileHandle& file, const std::filesystem::path& rom);

// The revision byte at 0xBC; throws RomError when the file is too short or cannot be read.
int ReadRevisionOf(const FileHandle& file, const std::filesystem::path& rom);

// The title at 0xA0..0xAB, its ASCII letters, digits and spaces, up to its first other byte;
// empty when it cannot be read.
std::string ReadTitleOf(const FileHandle& file);

} // namespace rom
