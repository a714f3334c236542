#pragma once

// Synthetic ROM images laid out like a real game: a valid cartridge header, the move-name table and
// the TM and HM table at a profile's offsets. Tests, benchmarks and demos use them; no commercial
// image is ever needed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

inline constexpr std::int32_t kDemoRomSize = 16 * 1024 * 1024;

struct DemoRomLayout {
    std::string gameCode = "BPRE";
    int revision = 0;
    // Offset of the record of move 1; the record of move 0 ("-") lies one record before it.
    std::int32_t nameOffset = 2388129;
    // Offset of the TM01 entry; HM01..HM08 follow TM50.
    std::int32_t tmOffset = 4565004;
    // Species names, the TM/HM compatibility table, the battle moves and the HM move list, at the
    // places rom/demo_learner_tables.h gives.
    bool learnerTables = true;
};

// The 354 move names, element k naming move k + 1.
const std::vector<std::string>& DemoMoveNames();
// The move numbers of TM01..TM50 followed by HM01..HM08 in the unmodified games.
const std::vector<std::uint16_t>& DemoTmMoves();

// The header title for a game code ("POKEMON FIRE" for BPRE, a neutral title for unknown codes).
std::string DemoTitle(std::string_view gameCode);

// The whole image; throws RomError when the layout does not fit in 16 MiB or the code is invalid.
std::vector<std::uint8_t> BuildDemoRom(const DemoRomLayout& layout);

// Writes BuildDemoRom(layout) to a new file; throws RomError, leaving no file behind, when out
// already exists or cannot be written.
void WriteDemoRom(const std::filesystem::path& out, const DemoRomLayout& layout);

} // namespace rom
