/*
 * Opens ROMs for the commands and reports side findings on standard error, which keeps standard
 * output for a command's own result. OpenRom builds the options, opens the image, then prints the
 * profile warnings and any interrupted save. OpenWithLearners adds the learner tables and move
 * names on top, and refuses a ROM whose compatibility table cannot be used.
 */
#include "app/quillane-tm/open_rom.h"

#include "platform/folders.h"
#include "rom/profile_warnings.h"
#include "rom/save_history.h"

#include <iostream>

namespace quillane_tm {

rom::OpenOptions OpenOptionsFor(const Invocation& invocation,
                                const std::filesystem::path& dataFolder)
{
    return {dataFolder, platform::UserProfileFolder(), invocation.profile};
}

rom::RomImage OpenRom(const Invocation& invocation, const std::filesystem::path& dataFolder,
                      const std::filesystem::path& path)
{
    rom::RomImage image = rom::RomImage::Open(path, OpenOptionsFor(invocation, dataFolder));
    SayProfileWarnings(image);
    TellInterruptedSave(image);
    return image;
}

void SayProfileWarnings(const rom::RomImage& image)
{
    for (const std::string& warning : rom::ProfileWarnings(image.located())) {
        std::cerr << "quillane-tm: " << warning << '\n';
    }
}

void TellInterruptedSave(const rom::RomImage& image)
{
    // A journal that cannot be read is only reported: the ROM is already open, and the command
    // goes on without knowing whether a save was cut off.
    try {
        if (const std::optional<rom::InterruptedSave> interrupted =
                rom::FindInterruptedSave(image)) {
            std::cerr << "quillane-tm: " << image.path().string() << ": " << interrupted->describe()
                      << "; quillane-tm repair " << image.path().string() << " puts it back\n";
        }
    } catch (const rom::RomError& error) {
        std::cerr << "quillane-tm: the journal of saves cannot be read: " << error.what() << '\n';
    }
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
    // Fetched before the return, which moves the image away.
    std::vector<std::string> names = image.moveNameList();
    return {std::move(image), std::move(tables), std::move(names)};
}

} // namespace quillane_tm
