#include "app/quillane-tm/share_commands.h"

#include "app/patching/byte_runs.h"
#include "app/patching/crc32.h"
#include "app/patching/patch_files.h"
#include "app/patching/patch_format.h"

#include <array>

namespace quillane_tm {
namespace {

struct ShareCommandInfo {
    Command command;
    std::string_view name;
    std::size_t operands;
    bool takesOutput;
    std::string_view usage;
    std::string_view summary;
};

constexpr std::array<ShareCommandInfo, 2> kShareCommands = {{
    {Command::Patch, "patch", 2, true, "patch ORIGINAL EDITED --format ips|ups|bps -o FILE",
     "Writes a patch that turns ORIGINAL into EDITED, as the format's public description defines\n"
     "it: IPS (records, runs, \"EOF\"; it reaches only the first 16 MiB and carries no checksum),\n"
     "UPS or BPS (both with the CRC-32s of ORIGINAL, EDITED and the patch). --format may be left\n"
     "out when FILE ends in .ips, .ups or .bps. FILE must not exist yet; it is written whole or\n"
     "not at all."},
    {Command::Apply, "apply", 2, true, "apply ROM PATCH -o OUT",
     "Applies an IPS, UPS or BPS patch to ROM and writes the result as OUT, which must not exist\n"
     "yet: ROM is never written. UPS and BPS patches are refused unless ROM has the size and\n"
     "CRC-32 they were made for, and their result must have the CRC-32 they promise; OUT is\n"
     "written whole or not at all."},
}};

const ShareCommandInfo& infoOf(Command command)
{
    for (const ShareCommandInfo& info : kShareCommands) {
        if (info.command == command) {
            return info;
        }
    }
    return kShareCommands.front();
}

std::string describeImage(const std::string& path, const patching::Bytes& bytes)
{
    return path + " (" + std::to_string(bytes.size()) + " bytes, CRC-32 " +
           patching::CrcText(patching::Crc32(bytes)) + ")";
}

void makePatch(const Invocation& invocation, std::ostream& out)
{
    std::optional<patching::PatchFormat> format = patching::FormatNamed(invocation.patchFormat);
    if (invocation.patchFormat.empty()) {
        format =
            patching::FormatNamed(std::filesystem::path(invocation.output).extension().string());
        if (!format) {
            throw UsageError{"patch wants --format ips, ups or bps (or a FILE ending in .ips, "
                             ".ups or .bps)"};
        }
    } else if (!format) {
        throw UsageError{"--format wants ips, ups or bps, not '" + invocation.patchFormat + "'"};
    }
    const std::string& originalPath = invocation.operands[0];
    const std::string& editedPath = invocation.operands[1];
    const patching::Bytes original = patching::ReadWholeFile(originalPath, "the original");
    const patching::Bytes edited = patching::ReadWholeFile(editedPath, "the edited ROM");
    const patching::Bytes patch = patching::MakePatch(*format, original, edited);
    patching::WriteNewFile(invocation.output, patch);
    std::size_t changed = 0;
    const std::vector<patching::ByteRange> ranges = patching::DifferingRanges(original, edited);
    for (const patching::ByteRange& range : ranges) {
        changed += range.size;
    }
    out << "wrote " << invocation.output << " (" << patching::FormatName(*format) << ", "
        << patch.size() << " bytes): from " << describeImage(originalPath, original) << " to "
        << describeImage(editedPath, edited) << ", " << changed << " bytes in " << ranges.size()
        << (ranges.size() == 1 ? " stretch" : " stretches") << " differing\n";
}

void applyPatch(const Invocation& invocation, std::ostream& out)
{
    const std::string& romPath = invocation.operands[0];
    const std::string& patchPath = invocation.operands[1];
    const patching::Bytes source = patching::ReadWholeFile(romPath, "the ROM");
    const patching::Bytes patch = patching::ReadWholeFile(patchPath, "the patch");
    const patching::AppliedPatch applied = patching::ApplyPatch(patch, source);
    patching::WriteNewFile(invocation.output, applied.target);
    const std::string_view format = patching::FormatName(applied.format);
    out << "wrote " << invocation.output << ": " << romPath << " with the " << format << " patch "
        << patchPath << ", " << applied.target.size() << " bytes with CRC-32 "
        << patching::CrcText(applied.targetCrc) << '\n';
    if (applied.checksumsChecked) {
        out << "checked: " << romPath << " has the CRC-32 " << patching::CrcText(applied.sourceCrc)
            << " the patch was made for, and the result the CRC-32 it promises\n";
    } else {
        out << "note: an IPS patch carries no checksum, so " << romPath
            << " could not be checked to be the ROM it was made for (its CRC-32 is "
            << patching::CrcText(applied.sourceCrc) << ")\n";
    }
}

} // namespace

std::optional<Command> ShareCommandNamed(std::string_view word)
{
    for (const ShareCommandInfo& info : kShareCommands) {
        if (info.name == word) {
            return info.command;
        }
    }
    return std::nullopt;
}

bool IsShareCommand(Command command)
{
    for (const ShareCommandInfo& info : kShareCommands) {
        if (info.command == command) {
            return true;
        }
    }
    return false;
}

Invocation ParseShareCommandLine(const std::vector<std::string>& args)
{
    Invocation invocation;
    invocation.command = *ShareCommandNamed(args[0]);
    const ShareCommandInfo& info = infoOf(invocation.command);
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg;
        std::optional<std::string> value;
        if (const std::size_t eq = arg.find('=');
            eq != std::string::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        auto takeValue = [&]() -> std::string {
            if (value) {
                return *value;
            }
            if (i + 1 >= args.size()) {
                throw UsageError{name + " needs a value"};
            }
            return args[++i];
        };
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            invocation.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            invocation.helpFor = invocation.command;
            invocation.command = Command::Help;
            return invocation;
        } else if ((name == "-o" || name == "--output") && info.takesOutput) {
            invocation.output = takeValue();
        } else if (name == "--format" && invocation.command == Command::Patch) {
            invocation.patchFormat = takeValue();
        } else {
            throw UsageError{"'" + arg + "' is not an option of " + std::string(info.name) +
                             " (see quillane-tm " + std::string(info.name) + " --help)"};
        }
    }
    if (invocation.operands.size() != info.operands ||
        (info.takesOutput && invocation.output.empty())) {
        throw UsageError{"usage: quillane-tm " + std::string(info.usage)};
    }
    return invocation;
}

std::vector<std::string> ShareCommandUsages()
{
    std::vector<std::string> usages;
    for (const ShareCommandInfo& info : kShareCommands) {
        usages.emplace_back(info.usage);
    }
    return usages;
}

std::string ShareCommandHelp(Command command)
{
    const ShareCommandInfo& info = infoOf(command);
    return "usage: quillane-tm " + std::string(info.usage) + "\n\n" + std::string(info.summary) +
           "\n";
}

bool RunShareCommand(const Invocation& invocation, const std::filesystem::path&, std::ostream& out)
{
    switch (invocation.command) {
    case Command::Patch:
        makePatch(invocation, out);
        return false;
    case Command::Apply:
        applyPatch(invocation, out);
        return false;
    default:
        return false;
    }
}

} // namespace quillane_tm
