#include "app/quillane-tm/open_rom.h"

#include "platform/folders.h"

namespace quillane_tm {

rom::OpenOptions OpenOptionsFor(const Invocation& invocation,
                                const std::filesystem::path& dataFolder)
{
    return {dataFolder, platform::UserProfileFolder(), invocation.profile};
}

rom::RomImage OpenRom(const Invocation& invocation, const std::filesystem::path& dataFolder,
                      const std::filesystem::path& path)
{
    return rom::RomImage::Open(path, OpenOptionsFor(invocation, dataFolder));
}

RomWithLearners OpenWithLearners(const Invocation& invocation,
                                 const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& path)
{
    rom::RomImage image = OpenRom(invocation, dataFolder, path);
    rom::LearnerTables tables = rom::LearnerTables::Read(image);
    if (!tables.compatibility()) {
        throw rom::RomError("no usable TM/HM compatibility table in " + path.string() + ": " +
                            tables.compatibilityProblem());
    }
    std::vector<std::string> names = image.moveNameList();
    return {std::move(image), std::move(tables), std::move(names)};
}

} // namespace quillane_tm
