#pragma once

// The item table and the move descriptions of the demo images, at the retail places of the
// versions the facts know (rom/item_table.h, rom/move_descriptions.h): 44-byte item records with
// their ids and names, the TM/HM items pointing, as FireRed's and LeafGreen's do, at the move
// descriptions of their moves, or, as Ruby's, Sapphire's and Emerald's, at texts of their own; the
// texts lie just before each table, as the games keep them. The game's routines that read them
// are laid with the others (rom/demo/demo_routines.h).

#include "rom/demo/demo_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rom::demo {

struct DemoItemPlaces {
    std::int64_t items = 0;
    int itemCount = 0;
    std::int64_t moveDescriptions = 0;
};

// Where the layout's image holds the tables; nullopt for a version the facts do not place them
// in, a Japanese layout, or an image too small for them.
std::optional<DemoItemPlaces> DemoItemPlacesOf(const DemoRomLayout& layout);

// The description of move m (1..354) in the demo images.
std::string DemoMoveDescription(const DemoRomLayout& layout, int move);
// The text of a TM/HM item's own, in the games whose items have their own (machine 0..57).
std::string DemoMachineItemText(int machine);
// Whether the layout's TM/HM items point at the move descriptions (FireRed and LeafGreen).
bool DemoItemsShareMoveDescriptions(const DemoRomLayout& layout);

// Lays both tables and their texts into image, with the header block's pointer to the items in
// FireRed, LeafGreen and Emerald; throws RomError when one would overlap another table.
void PlaceDemoItems(std::vector<std::uint8_t>& image, const DemoRomLayout& layout);

} // namespace rom::demo
