#include "rom/rom_image.h"

#include "rom/code_locator.h"
#include "rom/whole_file.h"

namespace rom {

CodeFindings RomImage::findThroughCode(std::span<const FactTable> tables) const
{
    // Through the descriptor of the open, so the routines read are those of the ROM opened; the
    // file is mapped only if a search of it is needed.
    WholeFile whole(m_file, m_identity.size);
    return FindTablesThroughCode(m_file, m_identity.size, whole, m_identity.gameCode,
                                 m_identity.revision, tables);
}

} // namespace rom
