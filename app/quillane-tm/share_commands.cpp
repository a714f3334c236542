/*
 * Makes, applies and compares patches, and passes the journal commands (history, undo, redo,
 * repair) on to functions declared elsewhere. A constant table with one row per command supplies
 * the name, operand count, usage and help; the parser checks the words against that row and fills
 * an Invocation, and the runner switches on its command. Making or applying a patch holds whole
 * files in memory and writes the output file only once the full result exists, so a failure in
 * reading or computing comes before any output. A comparison is gathered whole into one
 * RomDifferences, then printed as tab-separated lines or as JSON.
 */
#include "app/quillane-tm/share_commands.h"

#include "app/patching/byte_runs.h"
#include "app/patching/patch_files.h"
#include "app/patching/patch_format.h"

#include "app/quillane-tm/command_table.h"
#include "app/quillane-tm/journal_commands.h"
#include "app/quillane-tm/json_text.h"
#include "app/quillane-tm/open_rom.h"
#include "app/quillane-tm/rom_diff.h"
#include "rom/crc32.h"
#include "rom/offset_text.h"
#include "rom/table_locator.h"
#include "rom/tmhm_compatibility.h"

#include <array>

namespace quillane_tm {
namespace {

struct ShareCommandInfo {
    Command command;
    std::string_view name;
    // The exact number of operands: the parser refuses fewer as well as more.
    std::size_t operands;
    // Makes -o both accepted and required, and also rules out --profile, which the parser takes
    // only for rows where this is false.
    bool takesOutput;
    bool takesJson;
    std::string_view usage;
    std::string_view summary;
};

// The size is spelled out, so a row too many does not compile, but a row too few does: it leaves a
// last row with an empty name and the Command whose value is zero, and the loops over the table
// would still visit it.
constexpr std::array<ShareCommandInfo, 7> kShareCommands = {{
    {Command::Patch, "patch", 2, true, false, "patch ORIGINAL EDITED --format ips|ups|bps -o FILE",
     "Writes a patch that turns ORIGINAL into EDITED, as the format's public description defines\n"
     "it: IPS (records, runs, \"EOF\"; it reaches only the first 16 MiB and carries no checksum),\n"
     "UPS or BPS (both with the CRC-32s of ORIGINAL, EDITED and the patch). --format may be left\n"
     "out when FILE ends in .ips, .ups or .bps. FILE must not exist yet; it is written whole or\n"
     "not at all."},
    {Command::Apply, "apply", 2, true, false, "apply ROM PATCH -o OUT",
     "Applies an IPS, UPS or BPS patch to ROM and writes the result as OUT, which must not exist\n"
     "yet: ROM is never written. UPS and BPS patches are refused unless ROM has the size and\n"
     "CRC-32 they were made for, and their result must have the CRC-32 they promise; OUT is\n"
     "written whole or not at all."},
    {Command::Diff, "diff", 2, false, true, "diff A B [--json] [--profile FILE]",
     "Lists what differs from ROM A to ROM B, one line each:\n"
     "  machine<TAB>TM<nn><TAB><move> <name> -> <move> <name>\n"
     "  learns<TAB><species> <name><TAB>+TM<nn> ... -HM<nn> ...   (machines gained, lost)\n"
     "  move<TAB><number><TAB><old name> -> <new name>\n"
     "  species<TAB><number><TAB><old name> -> <new name>\n"
     "  bytes<TAB>0x<first>-0x<last><TAB><count><TAB><where they lie>\n"
     "Machines are compared by their labels, TM01 up to the most TMs either game has, then the\n"
     "HMs; a machine one ROM lacks is \"absent\" there. A mask bit that either game does not tie\n"
     "to a known machine is shown as \"bit <n>\". The bytes lines cover every other byte that\n"
     "differs, named by the table record, header field or pointer they hold, or the known table\n"
     "before them; note lines say what could not be compared. Nothing is printed for two\n"
     "identical ROMs."},
    {Command::History, "history", 1, false, true, "history ROM [--json] [--profile FILE]",
     "Lists the journal of saves kept for the ROM (by its identity: game code, revision, size and\n"
     "cartridge header, wherever the file lies) as <entry><TAB><time><TAB><kind><TAB><state><TAB>\n"
     "<table><TAB><bytes changed><TAB><report>: every save, undo, redo and repair, whether it\n"
     "was done, undone, failed or interrupted."},
    {Command::Undo, "undo", 1, false, false, "undo ROM [--profile FILE]",
     "Takes back the last save not undone, from whichever program or window made it: after\n"
     "checking that the file is the ROM and that the save's bytes still hold what it wrote (it\n"
     "refuses, naming each byte, when another program changed them), it writes their old values\n"
     "as a save does and says what it put back. Exit statuses as for set."},
    {Command::Redo, "redo", 1, false, false, "redo ROM [--profile FILE]",
     "Makes the last undone save again, with the same checks; a new save ends what can be\n"
     "redone."},
    {Command::Repair, "repair", 1, false, false, "repair ROM [--profile FILE]",
     "When the journal's last save to the ROM was interrupted (its bytes hold neither their old\n"
     "nor their new values), puts its old values back and says which; a save that ended whole\n"
     "or not at all needs nothing."},
}};

const ShareCommandInfo& infoOf(Command command)
{
    return EntryOf(kShareCommands, command);
}

// Size and CRC-32 are taken from the bytes in memory, so the text describes what was really used,
// even if the file at path has changed since it was read.
std::string describeImage(const std::string& path, const patching::Bytes& bytes)
{
    return path + " (" + std::to_string(bytes.size()) + " bytes, CRC-32 " +
           patching::CrcText(rom::Crc32(bytes)) + ")";
}

void makePatch(const Invocation& invocation, std::ostream& out)
{
    // For an empty name this first result is replaced just below, so the "not ips, ups or bps"
    // error is reached only by a name that was really given.
    std::optional<patching::PatchFormat> format = patching::FormatNamed(invocation.patchFormat);
    if (invocation.patchFormat.empty()) {
        // extension() keeps the dot and takes only the last part: "hack.v2.bps" is looked up as
        // ".bps", and a name without an extension as an empty string. The lookup therefore has to
        // know the dotted spellings as well as the plain ones.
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
    // Both files are read only after the format is settled, so a usage error is reported without
    // touching them.
    const patching::Bytes original = patching::ReadWholeFile(originalPath, "the original");
    const patching::Bytes edited = patching::ReadWholeFile(editedPath, "the edited ROM");
    const patching::Bytes patch = patching::MakePatch(*format, original, edited);
    // Nothing is printed until this returns, so the "wrote" line never appears for a file whose
    // writing threw.
    patching::WriteNewFile(invocation.output, patch);
    // The count serves the report only; the patch was built without it. Ranges of 3 and 5 bytes,
    // for example, are reported as 8 bytes in 2 stretches.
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
    // The patch goes first and the ROM second. Both have the same type, so swapping them would
    // still compile. No format is passed in: the one found comes back in applied.format, and
    // neither the file's extension nor --format plays a part.
    const patching::AppliedPatch applied = patching::ApplyPatch(patch, source);
    patching::WriteNewFile(invocation.output, applied.target);
    const std::string_view format = patching::FormatName(applied.format);
    out << "wrote " << invocation.output << ": " << romPath << " with the " << format << " patch "
        << patchPath << ", " << applied.target.size() << " bytes with CRC-32 "
        << patching::CrcText(applied.targetCrc) << '\n';
    // The other branch names IPS outright, so its wording holds only as long as IPS is the one
    // format that comes back with checksumsChecked false.
    if (applied.checksumsChecked) {
        out << "checked: " << romPath << " has the CRC-32 " << patching::CrcText(applied.sourceCrc)
            << " the patch was made for, and the result the CRC-32 it promises\n";
    } else {
        out << "note: an IPS patch carries no checksum, so " << romPath
            << " could not be checked to be the ROM it was made for (its CRC-32 is "
            << patching::CrcText(applied.sourceCrc) << ")\n";
    }
}

// Move numbers start at 1 while the list starts at 0: move 58 takes names[57] and gives "58 ICE
// BEAM" if that is the name there. A number outside the list, 0 included, is shown without a name,
// and an entry that could not be read as "?".
std::string moveText(const std::vector<std::string>& names, std::optional<unsigned> move)
{
    if (!move) {
        return "?";
    }
    // The lower bound is needed too: the number is unsigned, so 0 - 1 would wrap round to a huge
    // index.
    const std::string name = *move >= 1 && *move <= names.size() ? names[*move - 1] : "";
    return std::to_string(*move) + (name.empty() ? "" : " " + name);
}

// TM26 and HM03 with '+' become "+TM26 +HM03". An empty list gives an empty string, which diff
// relies on when it joins gains and losses.
std::string machineList(const std::vector<std::string>& machines, char sign)
{
    std::string text;
    for (const std::string& machine : machines) {
        // The sign is made into a string first, because adding a char to a string literal would
        // move the pointer instead of joining text.
        text += (text.empty() ? "" : " ") + std::string(1, sign) + machine;
    }
    return text;
}

// A machine's move in one ROM; "absent" where that ROM has no such machine.
std::string machineMoveText(const std::vector<std::string>& names, std::optional<unsigned> move,
                            bool absent)
{
    return absent ? "absent" : moveText(names, move);
}

// An entry that could not be read becomes null. A number without a known name keeps its move_name
// key with an empty string, so readers find the same keys in every move object.
std::string jsonMove(const std::vector<std::string>& names, std::optional<unsigned> move)
{
    if (!move) {
        return "null";
    }
    const std::string name = *move >= 1 && *move <= names.size() ? names[*move - 1] : "";
    return "{\"move\": " + std::to_string(*move) + ", \"move_name\": " + JsonString(name) + "}";
}

std::string jsonMachines(const std::vector<std::string>& machines)
{
    std::string text = "[";
    for (std::size_t i = 0; i < machines.size(); ++i) {
        text += (i == 0 ? "" : ", ") + JsonString(machines[i]);
    }
    return text + "]";
}

// Builds the JSON by hand. The same six keys are written whether or not their lists hold anything,
// so two identical ROMs still give a complete object, where the text form prints no difference
// lines.
void printJson(const RomDifferences& d, std::ostream& out)
{
    // item(i) returns the finished JSON of one element, and last leaves out the comma that would
    // make the object invalid. An empty list stays on one line as []. The key is written
    // unescaped, so it has to be a plain literal.
    auto list = [&out](const char* key, std::size_t count, const auto& item, bool last = false) {
        out << "  \"" << key << "\": [";
        for (std::size_t i = 0; i < count; ++i) {
            out << (i == 0 ? "\n    " : ",\n    ") << item(i);
        }
        out << (count == 0 ? "]" : "\n  ]") << (last ? "\n" : ",\n");
    };
    out << "{\n";
    list("machines", d.machines.size(), [&](std::size_t i) {
        // The absent flag is tested before the move, which keeps a machine the ROM does not have
        // ("absent") apart from one whose entry could not be read (null).
        const MachineDifference& m = d.machines[i];
        return "{\"machine\": " + JsonString(m.label) + ", \"before\": " +
               (m.absentBefore ? "\"absent\"" : jsonMove(d.movesBefore, m.before)) +
               ", \"after\": " + (m.absentAfter ? "\"absent\"" : jsonMove(d.movesAfter, m.after)) +
               "}";
    });
    list("compatibility", d.compatibility.size(), [&](std::size_t i) {
        const CompatibilityDifference& c = d.compatibility[i];
        return "{\"species\": " + std::to_string(c.species) + ", \"name\": " + JsonString(c.name) +
               ", \"learns\": " + jsonMachines(c.learns) +
               ", \"forgets\": " + jsonMachines(c.forgets) + "}";
    });
    // Makes the element writer for both rename lists, which differ only in the key that holds the
    // number. The returned lambda keeps a reference to the vector, so the vector has to outlive
    // the list call; the members of d do.
    auto names = [](const std::vector<NameDifference>& names, const char* key) {
        return [&names, key](std::size_t i) {
            return std::string("{\"") + key + "\": " + std::to_string(names[i].number) +
                   ", \"before\": " + JsonString(names[i].before) +
                   ", \"after\": " + JsonString(names[i].after) + "}";
        };
    };
    list("moves", d.moves.size(), names(d.moves, "move"));
    list("species", d.species.size(), names(d.species, "species"));
    list("bytes", d.bytes.size(), [&](std::size_t i) {
        const ByteDifference& b = d.bytes[i];
        // Offset and size are decimal numbers here, while the text form prints a hexadecimal first
        // and last offset.
        return "{\"offset\": " + std::to_string(b.offset) +
               ", \"size\": " + std::to_string(b.size) + ", \"where\": " + JsonString(b.where) +
               "}";
    });
    list(
        "notes", d.notes.size(), [&](std::size_t i) { return JsonString(d.notes[i]); }, true);
    out << "}\n";
}

void diff(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    // The comparison finishes, or throws, before the first line is printed, so a ROM that cannot
    // be opened leaves no partial listing.
    const RomDifferences d = CompareRoms(invocation.operands[0], invocation.operands[1],
                                         OpenOptionsFor(invocation, dataFolder));
    if (invocation.json) {
        printJson(d, out);
        return;
    }
    for (const MachineDifference& m : d.machines) {
        out << "machine\t" << m.label << '\t'
            << machineMoveText(d.movesBefore, m.before, m.absentBefore) << " -> "
            << machineMoveText(d.movesAfter, m.after, m.absentAfter) << '\n';
    }
    for (const CompatibilityDifference& c : d.compatibility) {
        std::string machines = machineList(c.learns, '+');
        const std::string lost = machineList(c.forgets, '-');
        // Puts a space between the two lists only when both hold something: "+TM26" and "-HM03"
        // give "+TM26 -HM03", while either one alone gets no stray space.
        machines += machines.empty() || lost.empty() ? lost : " " + lost;
        out << "learns\t" << c.species << ' ' << c.name << '\t' << machines << '\n';
    }
    for (const NameDifference& m : d.moves) {
        out << "move\t" << m.number << '\t' << m.before << " -> " << m.after << '\n';
    }
    for (const NameDifference& s : d.species) {
        out << "species\t" << s.number << '\t' << s.before << " -> " << s.after << '\n';
    }
    for (const ByteDifference& b : d.bytes) {
        // The last offset is inclusive: offset 0x100 with size 4 ends at 0x103. A stretch must
        // have at least one byte, or its end would come before its start.
        out << "bytes\t" << rom::HexOffset(b.offset) << '-' << rom::HexOffset(b.offset + b.size - 1)
            << '\t' << b.size << '\t' << b.where << '\n';
    }
    for (const std::string& note : d.notes) {
        out << "note\t" << note << '\n';
    }
}

} // namespace

std::optional<Command> ShareCommandNamed(std::string_view word)
{
    return CommandNamedIn(kShareCommands, word);
}

// Walks the table, so a new row is recognised here without a change; RunShareCommand still needs a
// case of its own for it.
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
    // The lookup is dereferenced unchecked: the caller must already know that args is not empty
    // and that its first word names one of these commands.
    invocation.command = *ShareCommandNamed(args[0]);
    const ShareCommandInfo& info = infoOf(invocation.command);
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionWord option = SplitOption(arg);
        const std::string& name = option.name;
        // Gets the loop index as well, because a value may be the next word, as in "-o FILE", and
        // that word must not then be read as an operand.
        auto takeValue = [&] { return TakeValue(option, args, i); };
        // An empty word and a lone "-" count as operands, as does every word after "--". The
        // length test comes first, so arg[0] is read only when there is one. Operands and options
        // may be mixed in any order.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            invocation.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // The command is saved in helpFor before Help replaces it. Returning at once skips the
            // operand check, so "patch --help" works without any files named.
            invocation.helpFor = invocation.command;
            invocation.command = Command::Help;
            return invocation;
        } else if ((name == "-o" || name == "--output") && info.takesOutput) {
            invocation.output = takeValue();
        } else if (arg == "--json" && info.takesJson) {
            // The whole word is compared, not the split name, so "--json=1" ends up refused as an
            // unknown option.
            invocation.json = true;
        } else if (name == "--profile" && !info.takesOutput) {
            invocation.profile = takeValue();
        } else if (name == "--format" && invocation.command == Command::Patch) {
            // Kept as typed; makePatch decides whether it names a format.
            invocation.patchFormat = takeValue();
        } else {
            throw NotAnOptionOf(info.name, arg);
        }
    }
    // An output given as an empty string is treated like a missing one.
    if (invocation.operands.size() != info.operands ||
        (info.takesOutput && invocation.output.empty())) {
        throw UsageOf(info.usage);
    }
    return invocation;
}

std::vector<std::string> ShareCommandUsages()
{
    return UsagesOf(kShareCommands);
}

std::string ShareCommandHelp(Command command)
{
    return HelpOf(infoOf(command));
}

bool RunShareCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                     std::ostream& out)
{
    // The result tells whether the ROM itself was changed, so patch and apply return false
    // although they write a new file.
    switch (invocation.command) {
    case Command::Patch:
        makePatch(invocation, out);
        return false;
    case Command::Apply:
        applyPatch(invocation, out);
        return false;
    case Command::Diff:
        diff(invocation, dataFolder, out);
        return false;
    case Command::History:
        ShowHistory(invocation, dataFolder, out);
        return false;
    case Command::Undo:
    case Command::Redo:
        return UndoOrRedo(invocation, dataFolder, out);
    case Command::Repair:
        return RepairSave(invocation, dataFolder, out);
    default:
        return false;
    }
}

} // namespace quillane_tm
