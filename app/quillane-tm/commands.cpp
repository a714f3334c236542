#include "app/quillane-tm/commands.h"

#include "app/quillane-tm/json_text.h"
#include "app/quillane-tm/learner_commands.h"
#include "platform/ascii.h"
#include "rom/demo_rom.h"
#include "rom/profile.h"
#include "rom/profile_locator.h"
#include "rom/rom_error.h"
#include "rom/rom_image.h"

#include <cstdio>
#include <string>
#include <vector>

namespace quillane_tm {
namespace {

std::string tmLabel(int tm)
{
    char label[16];
    std::snprintf(label, sizeof label, "TM%02d", tm);
    return label;
}

std::string hex(std::int64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// A name as one line of text output, whatever bytes it holds: control characters (a 0xFE line
// break decodes to CR LF) are written as escapes.
std::string oneLine(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c) & 0xFF);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out;
}

rom::RomImage openRom(const std::filesystem::path& dataFolder, const std::string& path)
{
    return rom::RomImage::Open(path, {dataFolder});
}

void requireTmTable(const rom::RomImage& image)
{
    if (!image.tmTable()) {
        throw rom::RomError("no usable TM table in " + image.path().string() + ": " +
                            image.tmProblem());
    }
}

struct TmLine {
    int tm;
    unsigned move;
    std::string name;
};

TmLine readTm(const rom::RomImage& image, const std::vector<std::string>& names, int tm)
{
    const unsigned move = image.tmEntry(tm - 1);
    return {tm, move, move >= 1 && move <= names.size() ? names[move - 1] : std::string()};
}

void printTmLine(std::ostream& out, const TmLine& line)
{
    out << tmLabel(line.tm) << '\t' << line.move << '\t' << oneLine(line.name) << '\n';
}

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The number of a TM label "TM<nn>" (any case, one or two digits), or nullopt.
std::optional<int> tmNumber(const std::string& text)
{
    const std::string lower = platform::asciiLower(text);
    const std::string digits = lower.size() > 2 ? lower.substr(2) : std::string();
    if (!lower.starts_with("tm") || !allDigits(digits) || digits.size() > 2) {
        return std::nullopt;
    }
    return std::stoi(digits);
}

int parseTm(const std::string& text)
{
    const std::optional<int> tm = tmNumber(text);
    if (!tm || *tm < 1 || *tm > rom::kTmCount) {
        throw rom::RomError("'" + text + "' is not one of TM01..TM50");
    }
    return *tm;
}

unsigned parseMove(const std::string& text, const std::vector<std::string>& names)
{
    const std::string range = "a move number from 0 (no move) to " + std::to_string(names.size());
    if (text.empty()) {
        throw rom::RomError("no move given: give a move name or " + range);
    }
    if (allDigits(text)) {
        const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
        const std::string digits = text.substr(first);
        if (digits.size() > 5 || std::stoul(digits) > names.size()) {
            throw rom::RomError("move " + text + " is beyond the " + std::to_string(names.size()) +
                                " listed moves: give " + range);
        }
        return unsigned(std::stoul(digits));
    }
    if (text[0] == '-' && allDigits(std::string_view(text).substr(1))) {
        throw rom::RomError("move " + text + " is negative: give " + range);
    }
    const std::string wanted = platform::asciiLower(text);
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (platform::asciiLower(names[k]) == wanted) {
            return unsigned(k + 1);
        }
    }
    throw rom::RomError("no move named '" + text +
                        "' in the move list (see quillane-tm moves); give a move name or " + range);
}

void info(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const rom::RomImage image = openRom(dataFolder, invocation.operands[0]);
    const rom::RomIdentity& identity = image.identity();
    const rom::ProfileValues& values = image.profileValues();
    const std::int64_t nameOffset = values.nameOffset->value;
    if (invocation.json) {
        out << "{\"game_code\": " << JsonString(identity.gameCode)
            << ", \"revision\": " << identity.revision
            << ", \"profile\": " << JsonString(image.profile().string())
            << ", \"name_table\": " << nameOffset << ", \"tm_table\": ";
        if (image.tmTable()) {
            out << image.tmTable()->offset;
        } else {
            out << "null, \"tm_problem\": " << JsonString(image.tmProblem());
        }
        out << "}\n";
    } else {
        out << "game code: " << identity.gameCode << '\n'
            << "revision: " << identity.revision << '\n'
            << "profile: " << image.profile().string() << '\n'
            << "name table: " << nameOffset << '\n'
            << "tm table: "
            << (image.tmTable() ? std::to_string(image.tmTable()->offset)
                                : "none: " + image.tmProblem())
            << '\n';
    }
}

void moves(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    // Listing names needs no TM table, so a profile without one still lists its moves.
    const rom::RomImage image = openRom(dataFolder, invocation.operands[0]);
    const std::vector<std::string> names = image.moveNameList();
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
        out << k + 1 << '\t' << oneLine(names[k]) << '\n';
    }
}

void list(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const rom::RomImage image = openRom(dataFolder, invocation.operands[0]);
    requireTmTable(image);
    const std::vector<std::string> names = image.moveNameList();
    std::vector<TmLine> lines;
    for (int tm = 1; tm <= rom::kTmCount; ++tm) {
        lines.push_back(readTm(image, names, tm));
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
    const std::string& path = invocation.operands[0];
    std::error_code ignored;
    if (tmNumber(path) && !std::filesystem::exists(path, ignored)) {
        throw UsageError{"'" + path +
                         "' is no ROM file; the ROM comes first: quillane-tm set ROM TM<nn> MOVE"};
    }
    rom::RomImage image = openRom(dataFolder, path);
    const int tm = parseTm(invocation.operands[1]);
    requireTmTable(image);
    const std::vector<std::string> names = image.moveNameList();
    const unsigned move = parseMove(invocation.operands[2], names);
    image.saveTmEntry(tm - 1, std::uint16_t(move));
    printTmLine(out, readTm(image, names, tm));
}

void checkProfile(const Invocation& invocation, std::ostream& out)
{
    const std::filesystem::path file = invocation.operands[0];
    const rom::ProfileValues values = rom::ReadProfile(file);
    out << "profile: " << file.string() << '\n';
    auto show = [&](const char* label, const std::optional<rom::ProfileNumber>& number,
                    bool isOffset) {
        out << label << ": ";
        if (!number) {
            out << "not given\n";
            return;
        }
        out << number->value;
        if (isOffset) {
            out << " (" << hex(number->value) << ")";
        }
        out << ", line " << number->line << '\n';
    };
    show("[Nameoffset] offset", values.nameOffset, true);
    show("[Dataoffset] offset", values.tmOffset, true);
    show("[Rom] revision", values.revision, false);

    ProfileProblems problems;
    for (const std::string& problem : values.problems) {
        problems.lines.push_back(file.string() + ": " + problem);
    }
    if (!values.nameOffset && values.nameOffsetProblem.find("came close") == std::string::npos &&
        values.problems.empty()) {
        problems.lines.push_back(file.string() +
                                 ": [Nameoffset] offset: not found; the move names cannot be "
                                 "read without it");
    }
    if (!problems.lines.empty()) {
        throw problems;
    }
}

void makeDemo(const Invocation& invocation, const std::filesystem::path& dataFolder,
              std::ostream& out)
{
    const std::filesystem::path profile =
        rom::LocateProfile(dataFolder, invocation.game, invocation.revision);
    const rom::ProfileValues values = rom::ReadProfile(profile);
    if (!values.nameOffset) {
        throw rom::RomError(values.nameOffsetProblem);
    }
    if (!values.tmOffset) {
        throw rom::RomError(values.tmOffsetProblem);
    }
    rom::DemoRomLayout layout;
    layout.gameCode = invocation.game;
    layout.revision = invocation.revision;
    layout.nameOffset = std::int32_t(values.nameOffset->value);
    layout.tmOffset = std::int32_t(values.tmOffset->value);
    const std::filesystem::path target = invocation.operands[0];
    rom::WriteDemoRom(target, layout);
    out << "wrote " << target.string() << ": " << layout.gameCode << " revision " << layout.revision
        << ", laid out as " << profile.string() << '\n';
}

} // namespace

bool RunCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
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
        return true;
    case Command::CheckProfile:
        checkProfile(invocation, out);
        break;
    case Command::MakeDemo:
        makeDemo(invocation, dataFolder, out);
        break;
    case Command::Learners:
    case Command::Can:
    case Command::Teach:
    case Command::Forget:
        return RunLearnerCommand(invocation, dataFolder, out);
    }
    return false;
}

} // namespace quillane_tm
