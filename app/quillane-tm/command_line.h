#pragma once

// The command line of quillane-tm, parsed but not yet run.

#include <optional>
#include <string>
#include <vector>

namespace quillane_tm {

enum class Command {
    Help,
    Info,
    Moves,
    List,
    Set,
    Locate,
    CheckProfile,
    MakeDemo,
    // app/quillane-tm/learner_commands.h
    Learners,
    Can,
    Teach,
    Forget,
    // app/quillane-tm/sheet_commands.h
    Export,
    Import,
    Check,
    // app/quillane-tm/share_commands.h
    Patch,
    Apply,
    Diff,
    History,
    Undo,
    Redo,
    Repair,
    // app/quillane-tm/tutor_commands.h
    Tutors,
};

struct Invocation {
    Command command = Command::Help;
    // The command whose help was asked for; nullopt for the general help.
    std::optional<Command> helpFor;
    std::vector<std::string> operands;
    bool json = false;
    std::string game = "BPRE";
    int revision = 0;
    // teach and forget: --all, --none.
    bool allSpecies = false;
    bool noSpecies = false;
    // --language for make-demo: the last letter of the game code.
    std::optional<char> language;
    bool movedTables = false;
    bool evolutionGaps = false;
    // make-demo: a hack base's longer tables, and a decoy of the compatibility table's shape.
    bool longerTables = false;
    bool decoy = false;
    bool unknownFormat = false;
    int sizeMiB = 16;
    // --profile: a profile the user names, whose places win over the game's pointers.
    std::string profile;
    // --write-profile for locate.
    std::string writeProfile;
    // export: --what and --format; import: --dry-run.
    std::string what = "compat";
    std::string format = "csv";
    bool dryRun = false;
    // set: --keep-item-text leaves the machine's item description as it is; list: --item-text
    // adds each machine's item description.
    bool keepItemText = false;
    bool itemText = false;
    // patch and apply: --format and -o.
    std::string patchFormat;
    std::string output;
};

// Thrown for a command line that does not fit the usage; exit status 2.
struct UsageError {
    std::string message;
};

Invocation ParseCommandLine(const std::vector<std::string>& args);

// The help text of one command, or the general help.
std::string HelpText(std::optional<Command> command);

} // namespace quillane_tm
