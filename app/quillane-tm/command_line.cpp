/*
 * Turns the words of a command line into an Invocation, and makes the help texts. ParseCommandLine
 * looks for the first word in the four command families, which parse their own lines, and then in
 * the table here, whose entry decides how many operands the command takes and whether --json fits.
 * HelpText asks the same families in the same order and builds the rest from the same table, so a
 * usage error and the help show one text.
 */
#include "app/quillane-tm/command_line.h"

#include "app/quillane-tm/command_table.h"
#include "app/quillane-tm/learner_commands.h"
#include "app/quillane-tm/share_commands.h"
#include "app/quillane-tm/sheet_commands.h"
#include "app/quillane-tm/tutor_commands.h"
#include "rom/profile_locator.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace quillane_tm {
namespace {

struct CommandInfo {
    Command command;
    std::string_view name;
    // The exact number of operands, neither a minimum nor a maximum: set wants 3, a ROM, a machine
    // and a move.
    std::size_t operands;
    bool takesJson;
    // Shown after "quillane-tm" in the help and in the error for a wrong operand count, so it
    // starts with the command's name.
    std::string_view usage;
    // Holds its own line breaks; HelpText adds only the last one.
    std::string_view summary;
};

// The general help lists the commands in this order. The array's size must grow with a new entry:
// one entry too many does not compile, while a size too large leaves an entry with an empty name,
// which an empty first word would match.
constexpr std::array<CommandInfo, 7> kCommands = {{
    {Command::Info, "info", 1, true, "info ROM [--json] [--profile FILE]",
     "Shows the game, its language and revision, the profile, and where each table lies and\n"
     "how it was found (a profile, the game's own pointer, a scan)."},
    {Command::Moves, "moves", 1, true, "moves ROM [--json] [--profile FILE]",
     "Lists every move as <number><TAB><name>, from 1."},
    {Command::List, "list", 1, true, "list ROM [--item-text] [--json] [--profile FILE]",
     "Lists TM01..TM50 and then HM01..HM08 as TM<nn> or HM<nn><TAB><move number><TAB><name>;\n"
     "an HM's move is ? (null with --json) when the HM entries fail their check. --item-text\n"
     "adds a fourth column (--json: \"item_text\"), the description the machine's item shows in\n"
     "the bag, its line breaks as spaces (? or null when it cannot be read)."},
    {Command::Set, "set", 3, true,
     "set ROM TM<nn> MOVE [--keep-item-text] [--json] [--profile FILE]",
     "Makes TM<nn> teach MOVE, a move number (0 for none) or a move name matched without case;\n"
     "writes the two bytes of the entry, flushes them to disk, reads them back and prints the new\n"
     "list line (--json: its object, with the notes). Exit status 3: the ROM was saved but this "
     "line could not be written; 4: the\n"
     "save failed part-way and the ROM may hold a half-written entry (the message gives its old\n"
     "and new bytes). HM01..HM08 are set the same way (a move, not 0), and in FireRed and\n"
     "LeafGreen the HM move list with them, where it is found; an HM's use outside battle stays\n"
     "with its old move in the game's code. In the same save the machine's item is pointed at\n"
     "the new move's description (4 bytes), where the item table and the move descriptions are\n"
     "found through the game's code; the old text stays where it is. --keep-item-text leaves\n"
     "the item's description as it is."},
    {Command::Locate, "locate", 1, false, "locate ROM [--write-profile FILE] [--profile FILE]",
     "Prints, per table, its offset, how it was found and the checks it passed, with every way\n"
     "tried; --write-profile writes a profile of these places, which the editor and this\n"
     "program then accept (put it in ~/.local/share/quillane-pro/Data/ as <code>.ini)."},
    {Command::CheckProfile, "check-profile", 1, false, "check-profile FILE",
     "Prints the values an offset profile gives, with their line numbers, or every problem in it\n"
     "with its line number (exit status 1)."},
    {Command::MakeDemo, "make-demo", 1, false,
     "make-demo OUT.gba [--version CODE[R]] [--language L] [--moved-tables] [--size MIB] "
     "[--evolution-gaps] [--longer-tables] [--decoy] [--unknown-format]",
     "Writes a synthetic ROM laid out like the version CODE (default BPRE) of revision R\n"
     "(default 0; --game CODE and --revision R say the same apart), its tables where the version "
     "keeps them and the game's pointers at their\n"
     "slots; --language replaces the code's last letter (J, E, F, D, S, I; T for Emerald's\n"
     "translation); --moved-tables makes\n"
     "the layout of a hack that moved the move names and TM/HM list to free space; --size 32\n"
     "makes a 32 MiB image; --evolution-gaps makes a few species learn a machine their\n"
     "evolution or pre-evolution does not, and TM10 learned by all but three species, for check;\n"
     "--longer-tables makes a 32 MiB Emerald (BPEE) hack base, whatever the version, with longer "
     "tables in the retail formats\n"
     "(754 moves, 1206 species, TM01..TM100 and HM01..HM08), the game's routines reading them;\n"
     "--decoy adds a table of the compatibility table's shape that only data refers to;\n"
     "--unknown-format leaves none of its tables in the retail formats.\n"
     "Never overwrites an existing file."},
}};

// Returns a reference into kCommands, so it stays valid for the whole run. A command that is not
// in the table, Help among them, gets the first entry, info's, rather than an error.
const CommandInfo& infoOf(Command command)
{
    for (const CommandInfo& info : kCommands) {
        if (info.command == command) {
            return info;
        }
    }
    return kCommands.front();
}

int parseRevision(std::string_view text)
{
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading space or plus sign and stops at the first character that is no
    // digit, so the test of end refuses "1x". An empty text gives an error code, and "-1" is read
    // as a number and refused by the range.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 255) {
        throw UsageError{"--revision wants a number from 0 to 255, not '" + std::string(text) +
                         "'"};
    }
    return value;
}

} // namespace

// For the commands of this table, options may stand before, between or after the operands, since
// operands are gathered as they come and counted only at the end. When an option is given twice,
// the last value wins.
Invocation ParseCommandLine(const std::vector<std::string>& args)
{
    Invocation invocation;
    if (args.empty()) {
        throw UsageError{"no command given (see quillane-tm --help)"};
    }
    // A default Invocation is Command::Help with no helpFor, which prints the general help. Words
    // after it are not read, so "help set" gives the general help too; "set --help" gives set's.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        return invocation;
    }
    if (LearnerCommandNamed(args[0])) {
        return ParseLearnerCommandLine(args);
    }
    if (SheetCommandNamed(args[0])) {
        return ParseSheetCommandLine(args);
    }
    if (TutorCommandNamed(args[0])) {
        return ParseTutorCommandLine(args);
    }
    if (ShareCommandNamed(args[0])) {
        return ParseShareCommandLine(args);
    }
    const CommandInfo* found = nullptr;
    for (const CommandInfo& info : kCommands) {
        if (info.name == args[0]) {
            found = &info;
        }
    }
    if (found == nullptr) {
        throw UsageError{"unknown command '" + args[0] + "' (see quillane-tm --help)"};
    }
    invocation.command = found->command;

    // Set by a bare "--": every later word is an operand, so a file named -x.gba can be given.
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A negative number is an operand (a move), which set refuses with its reason.
        const bool negativeNumber =
            arg.size() >= 2 && arg[0] == '-' && arg.find_first_not_of("0123456789", 1) == arg.npos;
        // The empty word and a lone "-" count as operands as well. "-5" does too, but "-5x" goes
        // on as an option and is refused below.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || negativeNumber) {
            invocation.operands.push_back(arg);
            continue;
        }
        // A value may follow its option as the next word or after "=".
        const OptionWord option = SplitOption(arg);
        const std::string& name = option.name;
        const std::optional<std::string>& value = option.value;
        // Called only inside the branch that accepts the option. It moves i onto a value given as
        // the next word, so the loop does not read that word again; the word is taken even when it
        // begins with a dash.
        auto takeValue = [&] { return TakeValue(option, args, i); };
        if (name == "--") {
            optionsEnded = true;
        } else if (name == "--help" || name == "-h") {
            // Help returns at once, before the operands are counted, so "set --help" needs no ROM.
            // A mistake in an earlier word is still reported first.
            invocation.helpFor = found->command;
            invocation.command = Command::Help;
            return invocation;
        } else if (name == "--json" && found->takesJson && !value) {
            // Options without a value test !value: "--json=1" fails every branch and ends in the
            // error at the bottom.
            invocation.json = true;
        } else if (name == "--game" && found->command == Command::MakeDemo) {
            invocation.game = takeValue();
            if (!rom::IsValidGameCode(invocation.game)) {
                throw UsageError{"--game wants a game code of four letters or digits, not '" +
                                 invocation.game + "'"};
            }
        } else if (name == "--revision" && found->command == Command::MakeDemo) {
            invocation.revision = parseRevision(takeValue());
        } else if (name == "--version" && found->command == Command::MakeDemo) {
            const std::string version = takeValue();
            // "BPRE1" gives game BPRE and revision 1, "BPRE" alone revision 0. Both fields are
            // set, so this replaces an earlier --game or --revision, and a later one replaces its
            // part.
            invocation.game = version.substr(0, 4);
            invocation.revision = version.size() > 4 ? parseRevision(version.substr(4)) : 0;
            if (!rom::IsValidGameCode(invocation.game)) {
                throw UsageError{"--version wants a game code and a revision (BPRE1), not '" +
                                 version + "'"};
            }
        } else if (name == "--language" && found->command == Command::MakeDemo) {
            const std::string letter = takeValue();
            // The length is tested first, so letter[0] is read only from a one-character word and
            // "--language=" is refused.
            if (letter.size() != 1 ||
                std::string_view("JEFDSIT").find(letter[0]) == std::string_view::npos) {
                throw UsageError{"--language wants one of J, E, F, D, S, I, T, not '" + letter +
                                 "'"};
            }
            invocation.language = letter[0];
        } else if (name == "--moved-tables" && found->command == Command::MakeDemo && !value) {
            invocation.movedTables = true;
        } else if (name == "--evolution-gaps" && found->command == Command::MakeDemo && !value) {
            invocation.evolutionGaps = true;
        } else if (name == "--longer-tables" && found->command == Command::MakeDemo && !value) {
            invocation.longerTables = true;
        } else if (name == "--unknown-format" && found->command == Command::MakeDemo && !value) {
            // makeDemo looks at unknownFormat and decoy only on its longer-tables path, so each of
            // these two options must turn that on as well.
            invocation.longerTables = true;
            invocation.unknownFormat = true;
        } else if (name == "--decoy" && found->command == Command::MakeDemo && !value) {
            invocation.longerTables = true;
            invocation.decoy = true;
        } else if (name == "--size" && found->command == Command::MakeDemo) {
            const std::string size = takeValue();
            // Compared as text, so stoi below gets one of four known words and cannot throw; "08"
            // is refused.
            if (size != "4" && size != "8" && size != "16" && size != "32") {
                throw UsageError{"--size wants 4, 8, 16 or 32 (MiB), not '" + size + "'"};
            }
            invocation.sizeMiB = std::stoi(size);
        } else if (name == "--profile" && found->command != Command::MakeDemo &&
                   found->command != Command::CheckProfile) {
            invocation.profile = takeValue();
        } else if (name == "--keep-item-text" && found->command == Command::Set && !value) {
            invocation.keepItemText = true;
        } else if (name == "--item-text" && found->command == Command::List && !value) {
            invocation.itemText = true;
        } else if (name == "--write-profile" && found->command == Command::Locate) {
            invocation.writeProfile = takeValue();
        } else {
            // Reached by an unknown option, by one that belongs to another command, and by a flag
            // given a value.
            throw UsageError{"'" + arg + "' is not an option of " + std::string(found->name) +
                             " (see quillane-tm " + std::string(found->name) + " --help)"};
        }
    }
    if (invocation.operands.size() != found->operands) {
        throw UsageError{"usage: quillane-tm " + std::string(found->usage)};
    }
    return invocation;
}

// The families are asked first because infoOf answers a command it does not know with info's
// entry; a family's command that got that far would show the wrong help.
std::string HelpText(std::optional<Command> command)
{
    if (command && IsLearnerCommand(*command)) {
        return LearnerCommandHelp(*command);
    }
    if (command && IsSheetCommand(*command)) {
        return SheetCommandHelp(*command);
    }
    if (command && IsTutorCommand(*command)) {
        return TutorCommandHelp(*command);
    }
    if (command && IsShareCommand(*command)) {
        return ShareCommandHelp(*command);
    }
    if (command) {
        const CommandInfo& info = infoOf(*command);
        return "usage: quillane-tm " + std::string(info.usage) + "\n\n" +
               std::string(info.summary) + "\n";
    }
    std::string text =
        "usage: quillane-tm <command> [arguments]\n\n"
        "Reads and edits the TM table of a Pokemon Advance ROM image. Its tables\n"
        "are found from a profile (~/.local/share/quillane-pro/Data/, then the Data\n"
        "folder beside this program), the game's own pointers or a scan, and each\n"
        "is verified before it is read or written.\n\ncommands:\n";
    // Usages come from the tables, so a new command shows up here once its table has an entry.
    for (const CommandInfo& info : kCommands) {
        text += "  " + std::string(info.usage) + "\n";
    }
    for (const std::string& usage : LearnerCommandUsages()) {
        text += "  " + usage + "\n";
    }
    for (const std::string& usage : SheetCommandUsages()) {
        text += "  " + usage + "\n";
    }
    for (const std::string& usage : TutorCommandUsages()) {
        text += "  " + usage + "\n";
    }
    for (const std::string& usage : ShareCommandUsages()) {
        text += "  " + usage + "\n";
    }
    // The summary of set tells statuses 3 and 4 as well, so a change here must be made there too.
    text += "\n'quillane-tm <command> --help' describes one command.\n"
            "Exit status: 0 on success, 1 on a failure (the ROM as it was), 2 on a usage error,\n"
            "3 when a save succeeded but its report could not be written, 4 when a failed save\n"
            "may have left a half-written entry.\n";
    return text;
}

} // namespace quillane_tm
