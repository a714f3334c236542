#pragma once

// The moves of the demo images: their names and what the machines teach.

#include "rom/demo/demo_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rom::demo {

// The 354 English move names, element k naming move k + 1.
const std::vector<std::string>& DemoMoveNames();
// The 354 move names a layout's image holds: the English ones, or made-up kana names of at most
// seven characters for a Japanese layout.
const std::vector<std::string>& DemoMoveNamesFor(const DemoRomLayout& layout);
// The move numbers of TM01..TM50 followed by HM01..HM08 in the unmodified games.
const std::vector<std::uint16_t>& DemoTmMoves();

} // namespace rom::demo
