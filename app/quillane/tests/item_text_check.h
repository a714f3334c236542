#pragma once

// What a window's set of a TM writes when the item text follows its move: the machine's entry
// and its item's description pointer, which then gives the new move's description.

#include "rom/machine_item_text.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillane::testing {

// Empty when after differs from before in the machine's two entry bytes and its item's
// description pointer alone, the pointer changed and giving the description of the move the
// entry holds; otherwise what is wrong.
inline std::string EntryAndItemTextOnly(const rom::RomImage& rom, int machine,
                                        const std::string& before, const std::string& after)
{
    const rom::MachineItemText text = rom::MachineItemTexts(rom)[std::size_t(machine)];
    if (!text.pointerAt) {
        return "no item pointer: " + text.problem;
    }
    const std::int64_t entry = rom.tmTable()->offset + 2 * std::int64_t(machine);
    bool pointerChanged = false;
    for (const std::size_t at : rom::testing::DifferingBytes(before, after)) {
        const std::int64_t offset = std::int64_t(at);
        if (offset >= *text.pointerAt && offset < *text.pointerAt + 4) {
            pointerChanged = true;
        } else if (offset != entry && offset != entry + 1) {
            return "byte " + std::to_string(at) + " changed";
        }
    }
    if (!pointerChanged) {
        return "the item's description pointer did not change";
    }
    return text.describesMove == true ? std::string()
                                      : "the item's text is not the new move's description";
}

} // namespace quillane::testing
