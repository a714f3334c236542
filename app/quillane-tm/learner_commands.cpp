/*
 * Parses and runs the commands that show or change which species learn a machine or a tutor's
 * move. A constexpr table holds the name, usage and help of each command, and parsing yields an
 * Invocation whose operand count already fits, which lets the handlers index the second operand
 * directly. Each handler opens the ROM together with its learner tables. Where the second operand
 * names a tutor, the tutor code takes over; a machine label becomes a bit number in the
 * per-species masks instead. Only teach and forget write to the ROM.
 */
#include "app/quillane-tm/learner_commands.h"

#include "app/quillane-tm/command_table.h"
#include "app/quillane-tm/json_text.h"
#include "app/quillane-tm/machine_rows.h"
#include "app/quillane-tm/open_rom.h"
#include "app/quillane-tm/tutor_commands.h"
#include "rom/learner_tables.h"
#include "rom/rom_image.h"
#include "rom/tmhm_compatibility.h"

#include <array>

namespace quillane_tm {
namespace {

// The views point at string literals, so the table can be constexpr and nothing has to own the
// text.
struct LearnerCommandInfo {
    Command command;
    std::string_view name;
    std::string_view usage;
    std::string_view summary;
};

// A command added here also needs the array size raised, a place in IsLearnerCommand and a case in
// RunLearnerCommand, whose default does nothing and returns false.
constexpr std::array<LearnerCommandInfo, 4> kLearnerCommands = {{
    {Command::Learners, "learners",
     "learners ROM TM<nn>|HM<nn>|TUTOR<nn> [--json] [--profile FILE]",
     "Lists the species that learn the machine as <species number><TAB><name>, in the game's\n"
     "species order, read from the ROM's TM/HM compatibility table (a tutor's: from the tutor\n"
     "compatibility table)."},
    {Command::Can, "can", "can ROM SPECIES [--json] [--profile FILE]",
     "Lists the machines a species learns as <TM/HM><TAB><move number><TAB><move name>, the\n"
     "tutors after the HMs in the games that have them. SPECIES\n"
     "is a species name matched without case, or its number in the game's species order."},
    {Command::Teach, "teach",
     "teach ROM TM<nn>|HM<nn>|TUTOR<nn> SPECIES...|--all|--none [--profile FILE]",
     "Makes every named species (--all: every species of the table, 1..411 in the retail\n"
     "games, but the unused \"?\" slots 252..276; --none: no species, which changes nothing)\n"
     "learn the machine. Writes only the mask bytes that change, after checking\n"
     "that the file is still the ROM and table that were read; flushes them to disk, reads them\n"
     "back and says which bytes it changed. An HM's use outside battle (Cut, Surf, ...) belongs\n"
     "to its move in the game's code, whoever may learn it. Exit statuses as for set."},
    {Command::Forget, "forget",
     "forget ROM TM<nn>|HM<nn>|TUTOR<nn> SPECIES...|--all|--none [--profile FILE]",
     "Makes every named species (--all: every species of the table but the unused slots\n"
     "252..276; --none: no species) no longer learn the machine; written as teach writes."},
}};

const LearnerCommandInfo& infoOf(Command command)
{
    return EntryOf(kLearnerCommands, command);
}

using OpenedRom = RomWithLearners;

OpenedRom openRom(const Invocation& invocation, const std::filesystem::path& dataFolder)
{
    return OpenWithLearners(invocation, dataFolder, invocation.operands.at(0));
}

// Which labels are valid depends on the machine set of the opened ROM, so a label can be judged
// only here and not while the command line is parsed. That is why a bad one raises RomError and
// not a usage error.
int parseMachine(const std::string& text, const rom::MachineSet& set)
{
    const std::optional<int> machine = rom::ParseMachineLabel(text, set);
    if (!machine) {
        throw rom::RomError("'" + text + "' is not one of " + rom::MachineRange(set));
    }
    return *machine;
}

// A machine without a known bit: no species can be said to learn it.
void requireBit(int machine, const rom::MachineSet& set)
{
    if (!set.hasBit(machine)) {
        throw rom::RomError(rom::NoBitReason(machine, set));
    }
}

// The machine's row as the ROM holds it now.
rom::MachineRow rowOf(const OpenedRom& rom, int machine)
{
    const std::vector<std::optional<std::uint16_t>> moves = rom::MachineMoves(rom.image);
    // A machine number past the end of the move list gets nullopt in place of an out-of-range
    // read, and the row is then built without a move.
    return rom::MachineRowOf(
        machine, std::size_t(machine) < moves.size() ? moves[std::size_t(machine)] : std::nullopt,
        rom.moveNames, nullptr, rom.image.machineSet());
}

void learners(const Invocation& invocation, const std::filesystem::path& dataFolder,
              std::ostream& out)
{
    const OpenedRom rom = openRom(invocation, dataFolder);
    // Tutors branch off before parseMachine, which throws for any label outside the machine set.
    if (NamesTutor(invocation.operands[1])) {
        TutorLearners(rom.image, rom.tables, invocation.operands[1], invocation.json, rom.moveNames,
                      out);
        return;
    }
    const int machine = parseMachine(invocation.operands[1], rom.image.machineSet());
    requireBit(machine, rom.image.machineSet());
    const std::vector<int> species = rom.tables.compatibility()->learners(machine);
    if (invocation.json) {
        const rom::MachineRow row = rowOf(rom, machine);
        out << "{\"machine\": " << JsonString(row.label)
            << ", \"move\": " << (row.move ? std::to_string(*row.move) : "null")
            << ", \"move_name\": " << JsonString(row.moveName) << ", \"learners\": [";
        for (std::size_t i = 0; i < species.size(); ++i) {
            out << (i == 0 ? "\n" : ",\n") << "  {\"species\": " << species[i]
                << ", \"name\": " << JsonString(rom.tables.speciesLabel(species[i])) << "}";
        }
        // An empty list closes on the same line as "[]}"; otherwise the bracket gets a line of its
        // own after the last species.
        out << (species.empty() ? "]}\n" : "\n]}\n");
        return;
    }
    for (const int s : species) {
        out << s << '\t' << rom.tables.speciesLabel(s) << '\n';
    }
}

void can(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const OpenedRom rom = openRom(invocation, dataFolder);
    const int species = rom.tables.findSpecies(invocation.operands[1]);
    const std::vector<int> machines =
        rom.tables.compatibility()->machinesOf(species, rom.image.machineSet());
    // The tutors follow the HMs in games that have them.
    const rom::TutorTables tutors = rom::TutorTables::Read(rom.image, int(rom.moveNames.size()));
    // Without usable tutor tables the list stays empty, so both output forms below show the
    // machines alone.
    const std::vector<int> taught = tutors.usable() ? tutors.tutorsOf(species) : std::vector<int>();
    if (invocation.json) {
        out << "{\"species\": " << species
            << ", \"name\": " << JsonString(rom.tables.speciesLabel(species))
            << ", \"machines\": [";
        for (std::size_t i = 0; i < machines.size(); ++i) {
            out << (i == 0 ? "\n" : ",\n") << "  " << MachineRowJson(rowOf(rom, machines[i]));
        }
        for (std::size_t i = 0; i < taught.size(); ++i) {
            // Machines and tutors share one JSON array, so the first tutor goes without a comma
            // only when no machine came before it. Two machines and one tutor give the separators
            // "\n", ",\n", ",\n".
            out << (i == 0 && machines.empty() ? "\n" : ",\n") << "  "
                << TutorJson(taught[i], tutors.moves()[std::size_t(taught[i])], rom.moveNames,
                             "machine");
        }
        out << (machines.empty() && taught.empty() ? "]}\n" : "\n]}\n");
        return;
    }
    for (const int machine : machines) {
        out << MachineRowLine(rowOf(rom, machine));
    }
    for (const int tutor : taught) {
        out << TutorLine(tutor, tutors.moves()[std::size_t(tutor)], rom.moveNames);
    }
}

// Resolves every species operand first, then flips one bit per chosen species in a copy of all the
// masks and hands that copy to saveMasks in a single call. Nothing is written until the whole
// wanted state is known. Teach and forget differ only in setting or clearing the bit and in the
// message.
bool teachOrForget(const Invocation& invocation, const std::filesystem::path& dataFolder,
                   std::ostream& out)
{
    const bool learn = invocation.command == Command::Teach;
    OpenedRom rom = openRom(invocation, dataFolder);
    if (NamesTutor(invocation.operands[1])) {
        return TeachOrForgetTutor(rom.image, rom.tables, invocation, out);
    }
    const rom::MachineSet set = rom.image.machineSet();
    const int machine = parseMachine(invocation.operands[1], set);
    requireBit(machine, set);
    std::vector<int> species;
    // The loop stops below speciesCount(), which therefore counts slot 0 as well: the retail range
    // 1..411 goes with a count of 412, and dropping the 25 unused slots 252..276 leaves 386
    // species.
    if (invocation.allSpecies) {
        // Every species the table found has, as many as the profile or the game gives.
        for (int s = 1; s < rom.tables.compatibility()->speciesCount(); ++s) {
            if (!rom::IsUnusedSpecies(s)) {
                species.push_back(s);
            }
        }
    }
    // Species start at index 2, after the ROM and the machine. With --all or --none the parser
    // allows exactly two operands, so this loop adds nothing, and --none saves the masks
    // unaltered.
    for (std::size_t i = 2; i < invocation.operands.size(); ++i) {
        species.push_back(rom.tables.findSpecies(invocation.operands[i]));
    }
    const rom::CompatibilityTable& table = *rom.tables.compatibility();
    std::vector<rom::LearnMask> wanted = table.masks();
    int changed = 0;
    // The 1 is converted to LearnMask before the shift so that the shift has the width of the mask
    // and not of an int. Machine 3 gives binary 1000: teach turns 0001 into 1001, and forget turns
    // 1001 back into 0001.
    const rom::LearnMask bit = rom::LearnMask(1) << machine;
    for (const int s : species) {
        const rom::LearnMask before = wanted[std::size_t(s)];
        wanted[std::size_t(s)] = learn ? before | bit : before & ~bit;
        // Counts only masks that really flip, so a species that already learns the machine adds
        // nothing. One named twice flips once but is listed twice, which reads "1 of 2 species
        // changed".
        changed += wanted[std::size_t(s)] != before;
    }
    const rom::TableSaveReport report = rom.tables.saveMasks(rom.image, wanted);
    const std::string label = rom::MachineLabel(machine, set);
    out << (learn ? "taught " + label : label + " forgotten") << ": " << changed << " of "
        << species.size() << " species changed; " << report.describe() << '\n';
    // The note appears only when an HM was newly taught to some species, not on forget or when
    // nothing changed.
    if (rom::IsHm(machine, set) && learn && changed > 0) {
        out << "note: " << label
            << "'s use outside battle belongs to its move in the game's code, whoever learns it\n";
    }
    // The answer rests on the bytes the save reports as changed, not on the species count above.
    return !report.changes.empty();
}

} // namespace

std::optional<Command> LearnerCommandNamed(std::string_view word)
{
    return CommandNamedIn(kLearnerCommands, word);
}

bool IsLearnerCommand(Command command)
{
    return command == Command::Learners || command == Command::Can || command == Command::Teach ||
           command == Command::Forget;
}

// The first argument must be a learner command's word, because value() throws on an empty
// optional; callers test the word with LearnerCommandNamed first.
Invocation ParseLearnerCommandLine(const std::vector<std::string>& args)
{
    Invocation invocation;
    invocation.command = LearnerCommandNamed(args.at(0)).value();
    const LearnerCommandInfo& info = infoOf(invocation.command);
    const bool writes =
        invocation.command == Command::Teach || invocation.command == Command::Forget;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionWord option = SplitOption(arg);
        // Operands are recognised before any option: a lone "-" counts as one, and after "--"
        // every word does, so a file name that starts with a dash can still be given.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            invocation.operands.push_back(arg);
        } else if (option.name == "--profile") {
            invocation.profile = TakeValue(option, args, i);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // helpFor has to be set before command is overwritten. Returning at once skips the
            // operand check, so "teach --help" works without a ROM.
            invocation.helpFor = invocation.command;
            invocation.command = Command::Help;
            return invocation;
        } else if (arg == "--json" && !writes) {
            invocation.json = true;
        } else if (arg == "--all" && writes) {
            invocation.allSpecies = true;
        } else if (arg == "--none" && writes) {
            invocation.noSpecies = true;
        } else {
            // Options of the other kind of command end up here too: --json for teach or forget,
            // --all and --none for learners or can.
            throw NotAnOptionOf(info.name, arg);
        }
    }
    // ROM and machine, or ROM and species.
    bool fits = invocation.operands.size() == 2;
    if (writes) {
        const bool chosen = invocation.allSpecies || invocation.noSpecies;
        // Species are given either by one flag or by name, never both. "teach ROM TM01 --all" fits
        // with two operands; "teach ROM TM01" lacks a choice, and a species name added after --all
        // makes three operands and is refused.
        fits = !(invocation.allSpecies && invocation.noSpecies) &&
               (chosen ? invocation.operands.size() == 2 : invocation.operands.size() > 2);
    }
    if (!fits) {
        throw UsageOf(info.usage);
    }
    return invocation;
}

std::vector<std::string> LearnerCommandUsages()
{
    return UsagesOf(kLearnerCommands);
}

std::string LearnerCommandHelp(Command command)
{
    return HelpOf(infoOf(command));
}

// The reading commands return a fixed false; for teach and forget the result comes from the save
// itself.
bool RunLearnerCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                       std::ostream& out)
{
    switch (invocation.command) {
    case Command::Learners:
        learners(invocation, dataFolder, out);
        return false;
    case Command::Can:
        can(invocation, dataFolder, out);
        return false;
    case Command::Teach:
    case Command::Forget:
        return teachOrForget(invocation, dataFolder, out);
    default:
        return false;
    }
}

} // namespace quillane_tm
