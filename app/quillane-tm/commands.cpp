#include "app/quillane-tm/commands.h"

#include "app/quillane-tm/json_text.h"
#include "platform/ascii.h"
#include "rom/demo_rom.h"
#include "rom/move_table.h"
#include "rom/profile_locator.h"
#include "rom/rom_error.h"

#include <cstdio>
#include <string>
#include <vector>

namespace quillane_tm {
namespace {

// Everything a ROM's profile says, read before any command touches the ROM.
struct LoadedRom {
    std::filesystem::path path;
    rom::RomProfile profile;
    std::int32_t nameOffset = 0;
    std::int32_t tmOffset = 0;
};

std::int32_t requireOffset(const std::optional<std::int32_t>& offset,
                           const std::filesystem::path& profile, const char* section)
{
    if (!offset) {
        throw rom::RomError("profile " + profile.string() + " gives no number for [" +
                            std::string(section) + "] offset");
    }
    return *offset;
}

LoadedRom loadRom(const std::filesystem::path& dataFolder, const std::filesystem::path& path)
{
    LoadedRom loaded{path, rom::LocateRomProfile(dataFolder, path)};
    const rom::TableOffsets offsets = rom::ReadTableOffsets(loaded.profile.profile);
    loaded.nameOffset = requireOffset(offsets.nameOffset, loaded.profile.profile, "Nameoffset");
    loaded.tmOffset = requireOffset(offsets.tmOffset, loaded.profile.profile, "Dataoffset");
    return loaded;
}

std::string tmLabel(int tm)
{
    char label[8];
    std::snprintf(label, sizeof label, "TM%02d", tm);
    return label;
}

struct TmLine {
    int tm;
    unsigned move;
    std::string name;
};

TmLine readTm(const LoadedRom& loaded, const std::vector<std::string>& names, int tm)
{
    const unsigned move = rom::ReadTmEntry(loaded.path, rom::TmEntryOffset(loaded.tmOffset, tm));
    return {tm, move, move >= 1 && move <= names.size() ? names[move - 1] : std::string()};
}

void printTmLine(std::ostream& out, const TmLine& line)
{
    out << tmLabel(line.tm) << '\t' << line.move << '\t' << line.name << '\n';
}

bool allDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

int parseTm(const std::string& text)
{
    const std::string lower = platform::asciiLower(text);
    const std::string digits = lower.size() > 2 ? lower.substr(2) : std::string();
    if (!lower.starts_with("tm") || !allDigits(digits) || digits.size() > 2 ||
        std::stoi(digits) < 1 || std::stoi(digits) > rom::kTmCount) {
        throw rom::RomError("'" + text + "' is not one of TM01..TM50");
    }
    return std::stoi(digits);
}

unsigned parseMove(const std::string& text, const std::vector<std::string>& names)
{
    if (allDigits(text)) {
        if (text.size() > 5 || std::stoul(text) > names.size()) {
            throw rom::RomError("move " + text + " is beyond the " + std::to_string(names.size()) +
                                " listed moves");
        }
        return unsigned(std::stoul(text));
    }
    const std::string wanted = platform::asciiLower(text);
    for (std::size_t k = 0; k < names.size() && !wanted.empty(); ++k) {
        if (platform::asciiLower(names[k]) == wanted) {
            return unsigned(k + 1);
        }
    }
    throw rom::RomError("no move named '" + text + "' in the move list");
}

void info(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const LoadedRom loaded = loadRom(dataFolder, invocation.operands[0]);
    if (invocation.json) {
        out << "{\"game_code\": " << JsonString(loaded.profile.gameCode)
            << ", \"revision\": " << loaded.profile.revision
            << ", \"profile\": " << JsonString(loaded.profile.profile.string())
            << ", \"name_table\": " << loaded.nameOffset << ", \"tm_table\": " << loaded.tmOffset
            << "}\n";
        return;
    }
    out << "game code: " << loaded.profile.gameCode << '\n'
        << "revision: " << loaded.profile.revision << '\n'
        << "profile: " << loaded.profile.profile.string() << '\n'
        << "name table: " << loaded.nameOffset << '\n'
        << "tm table: " << loaded.tmOffset << '\n';
}

void moves(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    // Listing names needs no TM table, so a profile without one still lists its moves.
    const std::filesystem::path path = invocation.operands[0];
    const rom::RomProfile profile = rom::LocateRomProfile(dataFolder, path);
    const std::int32_t nameOffset = requireOffset(rom::ReadTableOffsets(profile.profile).nameOffset,
                                                  profile.profile, "Nameoffset");
    const std::vector<std::string> names = rom::ReadMoveNames(path, nameOffset);
    if (invocation.json) {
        out << "[\n";
        for (std::size_t k = 0; k < names.size(); ++k) {
            out << "  {\"number\": " << k + 1 << ", \"name\": " << JsonString(names[k]) << "}"
                << (k + 1 < names.size() ? ",\n" : "\n");
        }
        out << "]\n";
        return;
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        out << k + 1 << '\t' << names[k] << '\n';
    }
}

void list(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const LoadedRom loaded = loadRom(dataFolder, invocation.operands[0]);
    const std::vector<std::string> names = rom::ReadMoveNames(loaded.path, loaded.nameOffset);
    std::vector<TmLine> lines;
    for (int tm = 1; tm <= rom::kTmCount; ++tm) {
        lines.push_back(readTm(loaded, names, tm));
    }
    if (invocation.json) {
        out << "[\n";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out << "  {\"tm\": " << JsonString(tmLabel(lines[i].tm))
                << ", \"move\": " << lines[i].move << ", \"name\": " << JsonString(lines[i].name)
                << "}" << (i + 1 < lines.size() ? ",\n" : "\n");
        }
        out << "]\n";
        return;
    }
    for (const TmLine& line : lines) {
        printTmLine(out, line);
    }
}

void set(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const LoadedRom loaded = loadRom(dataFolder, invocation.operands[0]);
    const int tm = parseTm(invocation.operands[1]);
    const std::vector<std::string> names = rom::ReadMoveNames(loaded.path, loaded.nameOffset);
    const unsigned move = parseMove(invocation.operands[2], names);
    const std::int32_t entry = rom::TmEntryOffset(loaded.tmOffset, tm);
    rom::WriteTmEntry(loaded.path, entry, std::uint16_t(move));
    const TmLine line = readTm(loaded, names, tm);
    if (line.move != move) {
        throw rom::RomError("wrote move " + std::to_string(move) + " into " + tmLabel(tm) +
                            " but read back " + std::to_string(line.move));
    }
    printTmLine(out, line);
}

void makeDemo(const Invocation& invocation, const std::filesystem::path& dataFolder,
              std::ostream& out)
{
    const std::filesystem::path profile =
        rom::LocateProfile(dataFolder, invocation.game, invocation.revision);
    const rom::TableOffsets offsets = rom::ReadTableOffsets(profile);
    rom::DemoRomLayout layout;
    layout.gameCode = invocation.game;
    layout.revision = invocation.revision;
    layout.nameOffset = requireOffset(offsets.nameOffset, profile, "Nameoffset");
    layout.tmOffset = requireOffset(offsets.tmOffset, profile, "Dataoffset");
    const std::filesystem::path target = invocation.operands[0];
    rom::WriteDemoRom(target, layout);
    out << "wrote " << target.string() << ": " << layout.gameCode << " revision " << layout.revision
        << ", laid out as " << profile.string() << '\n';
}

} // namespace

void RunCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                std::ostream& out)
{
    switch (invocation.command) {
    case Command::Help:
        out << HelpText(invocation.helpFor);
        break;
    case Command::Info:
        info(invocation, dataFolder, out);
        break;
    case Command::Moves:
        moves(invocation, dataFolder, out);
        break;
    case Command::List:
        list(invocation, dataFolder, out);
        break;
    case Command::Set:
        set(invocation, dataFolder, out);
        break;
    case Command::MakeDemo:
        makeDemo(invocation, dataFolder, out);
        break;
    }
}

} // namespace quillane_tm
