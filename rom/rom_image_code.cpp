#include "rom/rom_image.h"

#include "rom/code_locator.h"

namespace rom {

CodeFindings RomImage::findThroughCode(std::span<const FactTable> tables) const
{
    // Through the descriptor of the open, so the routines read are those of the ROM opened.
    return FindTablesThroughCode(m_file, m_identity.size, m_identity.gameCode, m_identity.revision,
                                 tables);
}

} // namespace rom
