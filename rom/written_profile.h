#pragma once

// A profile of the places a ROM's tables were found at, for `quillane-tm locate --write-profile`:
// the editor and quillane-tm accept it as any other profile, so a user can keep what was found
// (or teach the program a hack) in the user profile folder.

#include "rom/rom_image.h"

#include <filesystem>
#include <string>

namespace rom {

// The profile's text: every table found, the move names and species names with their record
// length and count, the TM/HM list with its entries, and the ROM's revision.
std::string LocatedProfileText(const RomImage& image);

// Writes it to a new file; throws RomError, leaving nothing behind, when the file exists or
// cannot be written. The user's profile folder is made when it is the file's folder and missing.
void WriteLocatedProfile(const std::filesystem::path& file, const RomImage& image);

} // namespace rom
