/*
 * Writes a ROM's machine and tutor compatibility out as a sheet, reads an edited sheet back into
 * the ROM, and reports species and machines whose compatibility looks uneven. The three commands
 * open the ROM through one helper, which yields the image, the learner tables and the tutor tables
 * together and throws when there is no usable compatibility table. An import first turns the whole
 * sheet into a list of changes and saves only afterwards, so an error in the sheet comes before
 * any write. The parser checks option values as it meets them, and the commands rely on that when
 * they run.
 */
#include "app/quillane-tm/sheet_commands.h"

#include "app/quillane-tm/command_table.h"
#include "app/quillane-tm/json_text.h"
#include "app/quillane-tm/open_rom.h"
#include "rom/compatibility_check.h"
#include "rom/compatibility_sheet.h"
#include "rom/evolution_table.h"
#include "rom/learn_sheet.h"
#include "rom/learner_tables.h"
#include "rom/offset_text.h"
#include "rom/rom_image.h"
#include "rom/table_locator.h"
#include "rom/tutor_tables.h"

#include <array>
#include <fstream>
#include <iterator>

namespace quillane_tm {
namespace {

// Holds no flags for options: which command takes which option is decided in
// ParseSheetCommandLine, so a new option has to be added there as well as to the usage text.
struct SheetCommandInfo {
    Command command;
    std::string_view name;
    std::size_t operands;
    std::string_view usage;
    std::string_view summary;
};

constexpr std::array<SheetCommandInfo, 3> kSheetCommands = {{
    {Command::Export, "export", 1,
     "export ROM [--what compat] [--format csv|json] [--profile FILE]",
     "Writes the whole compatibility table to standard output: one row a species (its number\n"
     "and name), one column a machine (TM01..TM50, HM01..HM08, then TUTOR01.. in the games with\n"
     "tutors), 1 where the species learns it.\n"
     "CSV has a header line; JSON holds the machines and the rows, one object a species."},
    {Command::Import, "import", 2, "import ROM FILE [--dry-run] [--profile FILE]",
     "Reads a table as export writes it (CSV, or JSON when it begins with { or [), which may\n"
     "hold only some rows and columns, and lists every cell it changes as\n"
     "<species><TAB><name><TAB><machine><TAB><old> -> <new>. Then writes the mask bytes that\n"
     "change with one save and says which bytes it changed; --dry-run only lists them. A file\n"
     "naming a species or machine the ROM does not have, or a cell other than 0 or 1, is\n"
     "refused with its line, and nothing is written. Exit statuses as for set."},
    {Command::Check, "check", 1, "check ROM [--json] [--profile FILE]",
     "Reports what compatibility edits tend to leave behind, and changes nothing: each species\n"
     "that learns a machine its evolution or pre-evolution does not (by the game's evolution\n"
     "table, found through the game's pointers and checked), as\n"
     "gap<TAB><machine><TAB><species> learns it, its evolution <species> does not;\n"
     "and each machine that all but a few of the species that learn any machine learn, as\n"
     "nearly-all<TAB><machine><TAB><n> of <m> species learn it; not <species>, ...\n"
     "The first line says where the evolution table was found, or why it was not."},
}};

const SheetCommandInfo& infoOf(Command command)
{
    return EntryOf(kSheetCommands, command);
}

struct OpenedTables {
    rom::RomImage image;
    rom::LearnerTables tables;
    // Unusable in a game without tutors, whose sheet then has no tutor columns.
    rom::TutorTables tutors;
};

// Callers may dereference compatibility() without a check of their own, since this throws when the
// table is missing.
OpenedTables openTables(const Invocation& invocation, const std::filesystem::path& dataFolder)
{
    const std::string& path = invocation.operands.at(0);
    rom::RomImage image = OpenRom(invocation, dataFolder, path);
    rom::LearnerTables tables = rom::LearnerTables::Read(image);
    if (!tables.compatibility()) {
        throw rom::RomError("no usable TM/HM compatibility table in " + path + ": " +
                            tables.compatibilityProblem());
    }
    // The number of move names is passed along as an int, and it has to be read while the image is
    // still here.
    rom::TutorTables tutors = rom::TutorTables::Read(image, int(image.moveNameList().size()));
    // The image is moved out last, after both table reads have used it.
    return {std::move(image), std::move(tables), std::move(tutors)};
}

// A sheet is at most a few hundred KiB; anything much larger is no sheet.
constexpr std::streamsize kMostSheetBytes = 16 * 1024 * 1024;

// Reads the whole file in chunks of 64 KiB. Binary mode keeps line ends as they are in the file,
// on Windows too.
std::string readSheetFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw rom::RomError("cannot read " + path);
    }
    std::string text;
    char buffer[65536];
    // A last, short chunk makes read() fail although it delivered bytes, so gcount() is asked as
    // well. A file of 70000 bytes gives 65536, then 4464 with a failed read, and the next pass
    // gets 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, std::size_t(in.gcount()));
        // Checked after each chunk, so an endless or huge input stops at most one chunk past the
        // limit. A file of exactly 16 MiB still passes.
        if (std::streamsize(text.size()) > kMostSheetBytes) {
            throw rom::RomError(path + " is larger than any compatibility table");
        }
    }
    // Reaching the end of the file sets the fail and end bits but not the bad bit, so only a real
    // read error gets here.
    if (in.bad()) {
        throw rom::RomError("cannot read " + path);
    }
    return text;
}

void exportSheet(const Invocation& invocation, const std::filesystem::path& dataFolder,
                 std::ostream& out)
{
    const OpenedTables opened = openTables(invocation, dataFolder);
    // The format is dereferenced unchecked: the parser has refused a --format that does not parse,
    // and the default in Invocation has to be one that does.
    out << rom::WriteLearnSheet(rom::CompatibilitySheet(opened.tables, &opened.tutors),
                                *rom::ParseSheetFormat(invocation.format));
}

// Returns true only when the save reports bytes changed; a dry run returns false whatever the
// sheet holds.
bool importSheet(const Invocation& invocation, const std::filesystem::path& dataFolder,
                 std::ostream& out)
{
    const std::string& file = invocation.operands.at(1);
    // The sheet is read before the ROM is opened, so a wrong file name is reported first.
    const std::string text = readSheetFile(file);
    OpenedTables opened = openTables(invocation, dataFolder);
    std::vector<rom::SheetChange> changes;
    // A sheet error does not know the file's name, so it is added here and the error is passed on
    // as a RomError. The promise that nothing was written holds because the save comes further
    // down.
    try {
        changes =
            rom::CompareLearnSheet(rom::CompatibilitySheet(opened.tables, &opened.tutors), text);
    } catch (const rom::SheetError& error) {
        throw rom::RomError(file + ", " + error.what() + "; nothing was written");
    }
    // Listed before the save, and for a dry run too. If the save then throws, the lines already
    // printed are the changes that were meant, not changes that were made.
    for (const rom::SheetChange& change : changes) {
        out << rom::DescribeSheetChange(change) << '\n';
    }
    if (invocation.dryRun) {
        out << changes.size() << (changes.size() == 1 ? " cell" : " cells")
            << " would change; nothing was written (--dry-run)\n";
        return false;
    }
    // Called with an empty list too, so a sheet equal to the ROM still ends with an "imported"
    // line, counting 0 cells.
    const std::vector<rom::TableSaveReport> reports =
        rom::SaveSheetChanges(opened.image, opened.tables, &opened.tutors, changes);
    out << "imported " << file << ": " << changes.size()
        << (changes.size() == 1 ? " cell" : " cells") << " changed";
    bool changed = false;
    for (const rom::TableSaveReport& report : reports) {
        out << "; " << report.describe();
        // One report with changes is enough, and later reports without any cannot turn the answer
        // back to false.
        changed = changed || !report.changes.empty();
    }
    out << '\n';
    return changed;
}

// Gathers all findings first and prints them afterwards, so the JSON and the text forms are made
// from the same two lists.
void check(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const OpenedTables opened = openTables(invocation, dataFolder);
    const rom::CompatibilityTable& table = *opened.tables.compatibility();
    const rom::EvolutionFinding evolutions =
        rom::FindEvolutionTable(opened.image, table.speciesCount());
    // The tutors are checked as a table of their own, their columns numbered after the HMs.
    const rom::MachineSet& set = opened.tables.machineSet();
    // Columns run through the machines first and the tutors after them. With 58 machines, columns
    // 0 to 57 are TMs and HMs, and the first tutor is column 58.
    const int machines = opened.tables.maskedMachines();
    std::vector<std::pair<rom::CompatibilityTable, int>> checked = {{table, machines}};
    if (opened.tutors.usable()) {
        // The tutor masks are copied into a table of the same type, so the two searches below run
        // on them unchanged. Without usable tutors the list keeps its single entry.
        checked.emplace_back(rom::CompatibilityTable(std::vector<rom::LearnMask>(
                                 opened.tutors.masks().begin(), opened.tutors.masks().end())),
                             opened.tutors.count());
    }
    std::vector<rom::EvolutionGap> gaps;
    std::vector<rom::NearlyUniversalMachine> nearlyAll;
    int firstColumn = 0;
    for (const auto& [masks, columns] : checked) {
        // Only the gap search needs the evolution table; the nearly-all search runs even when none
        // was found.
        if (evolutions.table) {
            // Taken by value, because the machine number is changed before the gap is stored.
            for (rom::EvolutionGap gap :
                 rom::FindEvolutionGaps(masks, *evolutions.table, columns)) {
                // The search numbers columns from 0 within its own table; adding the columns of
                // the tables before it gives the shared numbering that label expects.
                gap.machine += firstColumn;
                gaps.push_back(gap);
            }
        }
        for (rom::NearlyUniversalMachine machine :
             rom::FindNearlyUniversalMachines(masks, columns)) {
            machine.machine += firstColumn;
            nearlyAll.push_back(std::move(machine));
        }
        // Has to come after both searches, since they need the first column of the table just
        // checked.
        firstColumn += columns;
    }
    // Undoes the shared numbering: with 58 machines, column 60 is given to TutorLabel as 2.
    auto label = [&](int column) {
        return column < machines ? rom::MachineLabel(column, set)
                                 : rom::TutorLabel(column - machines);
    };
    const rom::LearnerTables& tables = opened.tables;
    auto relation = [](const rom::EvolutionGap& gap) {
        return gap.relativeIsEvolution ? "evolution" : "pre-evolution";
    };
    if (invocation.json) {
        out << "{\"evolution_table\": ";
        if (evolutions.table) {
            // The offset is a JSON string in hexadecimal here, not a number as in the JSON of
            // diff.
            out << "{\"offset\": " << JsonString(rom::HexOffset(evolutions.offset))
                << ", \"found\": " << JsonString(evolutions.origin) << "}";
        } else {
            // One string both ends the evolution_table value with null and opens a second key, so
            // evolution_problem exists only when no table was found.
            out << "null, \"evolution_problem\": " << JsonString(evolutions.problem);
        }
        out << ",\n\"gaps\": [";
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            const rom::EvolutionGap& gap = gaps[i];
            out << (i == 0 ? "\n" : ",\n") << "  {\"machine\": " << JsonString(label(gap.machine))
                << ", \"species\": " << gap.species
                << ", \"name\": " << JsonString(tables.speciesLabel(gap.species))
                << ", \"relative\": " << gap.relative
                << ", \"relative_name\": " << JsonString(tables.speciesLabel(gap.relative))
                << ", \"relation\": " << JsonString(relation(gap)) << "}";
        }
        // The closing bracket gets a line of its own only after entries; an empty list prints as
        // [].
        out << (gaps.empty() ? "],\n" : "\n],\n") << "\"nearly_all\": [";
        for (std::size_t i = 0; i < nearlyAll.size(); ++i) {
            const rom::NearlyUniversalMachine& machine = nearlyAll[i];
            out << (i == 0 ? "\n" : ",\n")
                << "  {\"machine\": " << JsonString(label(machine.machine))
                << ", \"learners\": " << machine.learners << ", \"of\": " << machine.of
                << ", \"missing\": [";
            for (std::size_t m = 0; m < machine.missing.size(); ++m) {
                out << (m == 0 ? "" : ", ") << "{\"species\": " << machine.missing[m]
                    << ", \"name\": " << JsonString(tables.speciesLabel(machine.missing[m])) << "}";
            }
            out << "]}";
        }
        out << (nearlyAll.empty() ? "]}\n" : "\n]}\n");
        return;
    }
    if (evolutions.table) {
        out << "evolution table: " << rom::HexOffset(evolutions.offset) << ", found by "
            << evolutions.origin << '\n';
    } else {
        // Says outright that gaps were not checked, so that the 0 gaps in the last line are not
        // taken for a result.
        out << "evolution table: " << evolutions.problem << "; evolution gaps not checked\n";
    }
    for (const rom::EvolutionGap& gap : gaps) {
        out << "gap\t" << label(gap.machine) << '\t' << tables.speciesLabel(gap.species)
            << " learns it, its " << relation(gap) << ' ' << tables.speciesLabel(gap.relative)
            << " does not\n";
    }
    for (const rom::NearlyUniversalMachine& machine : nearlyAll) {
        out << "nearly-all\t" << label(machine.machine) << '\t' << machine.learners << " of "
            << machine.of << " species learn it; not ";
        // The separator goes before each name but the first, which leaves no trailing comma.
        for (std::size_t m = 0; m < machine.missing.size(); ++m) {
            out << (m == 0 ? "" : ", ") << tables.speciesLabel(machine.missing[m]);
        }
        out << '\n';
    }
    // Printed even when nothing was found, so the text report always ends with a tally; 0 takes
    // the plural forms.
    out << gaps.size() << (gaps.size() == 1 ? " evolution gap, " : " evolution gaps, ")
        << nearlyAll.size() << (nearlyAll.size() == 1 ? " machine" : " machines")
        << " nearly every species learns; nothing was changed\n";
}

} // namespace

std::optional<Command> SheetCommandNamed(std::string_view word)
{
    return CommandNamedIn(kSheetCommands, word);
}

// Names the commands one by one instead of walking the table, so a new row needs an entry here and
// a case in RunSheetCommand.
bool IsSheetCommand(Command command)
{
    return command == Command::Export || command == Command::Import || command == Command::Check;
}

Invocation ParseSheetCommandLine(const std::vector<std::string>& args)
{
    Invocation invocation;
    // A first word that is not one of these commands throws std::bad_optional_access, and an empty
    // args throws std::out_of_range; neither is a UsageError, so the caller has to pick the right
    // parser first.
    invocation.command = SheetCommandNamed(args.at(0)).value();
    const SheetCommandInfo& info = infoOf(invocation.command);
    const std::string name(info.name);
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty word are operands, and after "--" so is every word, even one
        // that begins with a dash.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            invocation.operands.push_back(arg);
            continue;
        }
        const OptionWord word = SplitOption(arg);
        const std::string& option = word.name;
        const std::optional<std::string>& value = word.value;
        auto takeValue = [&] { return TakeValue(word, args, i); };
        if (option == "--") {
            optionsEnded = true;
        } else if (option == "--help" || option == "-h") {
            // Stored before the next line overwrites the command; the early return then lets help
            // be asked for without operands.
            invocation.helpFor = invocation.command;
            invocation.command = Command::Help;
            return invocation;
        } else if (option == "--json" && invocation.command == Command::Check && !value) {
            // The test for a value makes "--json=1" an unknown option instead of silently dropping
            // the value; --dry-run below is treated the same way.
            invocation.json = true;
        } else if (option == "--profile") {
            invocation.profile = takeValue();
        } else if (option == "--what" && invocation.command == Command::Export) {
            invocation.what = takeValue();
            // compat is the only value accepted, and exportSheet does not look at it again.
            if (invocation.what != "compat") {
                throw UsageError{"--what wants compat, not '" + invocation.what + "'"};
            }
        } else if (option == "--format" && invocation.command == Command::Export) {
            invocation.format = takeValue();
            // Refused here, before any ROM is opened, and this is what lets exportSheet
            // dereference the parsed format.
            if (!rom::ParseSheetFormat(invocation.format)) {
                throw UsageError{"--format wants csv or json, not '" + invocation.format + "'"};
            }
        } else if (option == "--dry-run" && invocation.command == Command::Import && !value) {
            invocation.dryRun = true;
        } else {
            throw NotAnOptionOf(name, arg);
        }
    }
    // The count has to match exactly, so the commands can rely on operand 0 being the ROM and, for
    // import, operand 1 being the sheet.
    if (invocation.operands.size() != info.operands) {
        throw UsageOf(info.usage);
    }
    return invocation;
}

std::vector<std::string> SheetCommandUsages()
{
    return UsagesOf(kSheetCommands);
}

std::string SheetCommandHelp(Command command)
{
    return HelpOf(infoOf(command));
}

bool RunSheetCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                     std::ostream& out)
{
    // Only import can return true; export and check leave the ROM as it was.
    switch (invocation.command) {
    case Command::Export:
        exportSheet(invocation, dataFolder, out);
        return false;
    case Command::Import:
        return importSheet(invocation, dataFolder, out);
    case Command::Check:
        check(invocation, dataFolder, out);
        return false;
    default:
        return false;
    }
}

} // namespace quillane_tm
