/*
 * Parses and runs the tutors command, and supplies the tutor side of set, learners, teach and
 * forget. Each operation reads the tutor tables from the open image through RequireTutors, and
 * those that take a label turn it into an index with ParseTutor before doing anything else.
 * Listings are then formatted from the tables, while changes go back through saveMove or
 * saveMasks. Refusals are thrown as exceptions, and those raised here come before the save.
 */
#include "app/quillane-tm/tutor_commands.h"

#include "app/quillane-tm/command_table.h"
#include "app/quillane-tm/json_text.h"
#include "app/quillane-tm/machine_rows.h"
#include "app/quillane-tm/open_rom.h"
#include "rom/table_locator.h"
#include "rom/tmhm_compatibility.h"

namespace quillane_tm {
namespace {

constexpr std::string_view kUsage = "tutors ROM [--json] [--profile FILE]";
constexpr std::string_view kSummary =
    "Lists the move tutors of FireRed and LeafGreen (15) and Emerald (30) as\n"
    "TUTOR<nn><TAB><move number><TAB><name>, from the game's tutor move list, found through the\n"
    "routine that reads it. set, learners, can, teach and forget take TUTOR01.. as they take\n"
    "TM and HM names. Ruby and Sapphire have no tutors, which this says (exit status 1).";

// Move numbers start at 1, so move 58 is entry 57. Move 0 or a number past the list gives an empty
// name instead of an error, so a ROM with an odd move number can still be listed.
std::string moveName(unsigned move, const std::vector<std::string>& moveNames)
{
    return move >= 1 && move <= moveNames.size() ? moveNames[move - 1] : std::string();
}

} // namespace

bool IsTutorCommand(Command command)
{
    return command == Command::Tutors;
}

std::optional<Command> TutorCommandNamed(std::string_view word)
{
    return word == "tutors" ? std::optional(Command::Tutors) : std::nullopt;
}

// Reading starts at 1 because args[0] is the command word itself. A help option returns at once,
// so it works without a ROM and whatever follows it is not examined.
Invocation ParseTutorCommandLine(const std::vector<std::string>& args)
{
    Invocation invocation;
    invocation.command = Command::Tutors;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            invocation.helpFor = Command::Tutors;
            invocation.command = Command::Help;
            return invocation;
        }
        if (arg == "--json") {
            invocation.json = true;
        } else if (arg == "--profile" && i + 1 < args.size()) {
            invocation.profile = args[++i];
        } else if (arg.starts_with("--profile=")) {
            invocation.profile = arg.substr(10);
        } else if (arg.size() >= 2 && arg[0] == '-') {
            // A --profile with no word after it also ends here, because the branch above needs a
            // value. A lone "-" is too short for this test and counts as an operand.
            throw NotAnOptionOf("tutors", arg);
        } else {
            invocation.operands.push_back(arg);
        }
    }
    // RunTutorCommand reads operands[0] without a check of its own and relies on this one.
    if (invocation.operands.size() != 1) {
        throw UsageOf(kUsage);
    }
    return invocation;
}

std::vector<std::string> TutorCommandUsages()
{
    return {std::string(kUsage)};
}

std::string TutorCommandHelp(Command)
{
    return HelpOf(kUsage, kSummary);
}

// Looks only at the text, before any ROM is involved. Whether the open game has that tutor is
// settled later by ParseTutor, which passes the table's count.
bool NamesTutor(std::string_view text)
{
    return rom::ParseTutorLabel(text).has_value();
}

// The one way in to the tables for the functions below, so they need not test usable() again. For
// a game without tutors it throws, with the file's path in front of the reason.
rom::TutorTables RequireTutors(const rom::RomImage& image)
{
    rom::TutorTables tutors = rom::TutorTables::Read(image, int(image.moveNameList().size()));
    if (!tutors.usable()) {
        throw rom::RomError(image.path().string() + ": " + tutors.problem());
    }
    return tutors;
}

// Returns an index counted from 0, so TUTOR05 gives 4. With 15 tutors the error names
// TUTOR01..TUTOR15, the last label being made from index 14.
int ParseTutor(const rom::TutorTables& tutors, const std::string& text)
{
    const std::optional<int> tutor = rom::ParseTutorLabel(text, tutors.count());
    if (!tutor) {
        throw rom::RomError("'" + text + "' is not one of TUTOR01.." +
                            rom::TutorLabel(tutors.count() - 1));
    }
    return *tutor;
}

std::string TutorLine(int tutor, unsigned move, const std::vector<std::string>& moveNames)
{
    return rom::TutorLabel(tutor) + "\t" + std::to_string(move) + "\t" +
           OneLine(moveName(move, moveNames)) + "\n";
}

// The caller picks the key under which the label appears. The key is written between quotes as it
// is, without JsonString, so it must need no escaping.
std::string TutorJson(int tutor, unsigned move, const std::vector<std::string>& moveNames,
                      std::string_view labelKey)
{
    return "{\"" + std::string(labelKey) + "\": " + JsonString(rom::TutorLabel(tutor)) +
           ", \"move\": " + std::to_string(move) +
           ", \"move_name\": " + JsonString(moveName(move, moveNames)) + "}";
}

void RunTutorCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                     std::ostream& out)
{
    const rom::RomImage image = OpenRom(invocation, dataFolder, invocation.operands[0]);
    const rom::TutorTables tutors = RequireTutors(image);
    const std::vector<std::string> names = image.moveNameList();
    if (invocation.json) {
        out << "[";
        for (int tutor = 0; tutor < tutors.count(); ++tutor) {
            // The separator goes before each entry, so no comma follows the last one.
            out << (tutor == 0 ? "\n  " : ",\n  ")
                << TutorJson(tutor, tutors.moves()[std::size_t(tutor)], names, "machine");
        }
        out << "\n]\n";
        return;
    }
    for (int tutor = 0; tutor < tutors.count(); ++tutor) {
        out << TutorLine(tutor, tutors.moves()[std::size_t(tutor)], names);
    }
}

void SetTutorMove(rom::RomImage& image, const std::string& label, unsigned move,
                  const std::vector<std::string>& moveNames, std::ostream& out)
{
    rom::TutorTables tutors = RequireTutors(image);
    const int tutor = ParseTutor(tutors, label);
    // Checked before the cast to 16 bits, which would otherwise turn 65537 into move 1 and write
    // that. The error states that the ROM is unchanged, which holds because nothing has been saved
    // yet.
    if (move > 0xFFFF) {
        throw rom::SaveError(rom::SaveError::Outcome::Unchanged,
                             "move " + std::to_string(move) + " is no move number");
    }
    tutors.saveMove(image, tutor, std::uint16_t(move));
    // Printed from the tables after the save, not from the argument.
    out << TutorLine(tutor, tutors.moves()[std::size_t(tutor)], moveNames);
}

// The learners come from the tutor masks; the TM and HM tables passed in serve only to name the
// species.
void TutorLearners(const rom::RomImage& image, const rom::LearnerTables& tables,
                   const std::string& label, bool json, const std::vector<std::string>& moveNames,
                   std::ostream& out)
{
    const rom::TutorTables tutors = RequireTutors(image);
    const int tutor = ParseTutor(tutors, label);
    const std::vector<int> species = tutors.learners(tutor);
    if (json) {
        const unsigned move = tutors.moves()[std::size_t(tutor)];
        out << "{\"machine\": " << JsonString(rom::TutorLabel(tutor)) << ", \"move\": " << move
            << ", \"move_name\": " << JsonString(moveName(move, moveNames)) << ", \"learners\": [";
        for (std::size_t i = 0; i < species.size(); ++i) {
            out << (i == 0 ? "\n" : ",\n") << "  {\"species\": " << species[i]
                << ", \"name\": " << JsonString(tables.speciesLabel(species[i])) << "}";
        }
        // With no learners the list closes on the same line, as []. Otherwise the bracket goes on
        // a line of its own after the last entry.
        out << (species.empty() ? "]}\n" : "\n]}\n");
        return;
    }
    for (const int s : species) {
        out << s << '\t' << tables.speciesLabel(s) << '\n';
    }
}

// Any command other than Teach is handled as forget, so callers must send only those two. The
// result tells whether the save changed anything: it is false when each chosen species already was
// as asked.
bool TeachOrForgetTutor(rom::RomImage& image, const rom::LearnerTables& tables,
                        const Invocation& invocation, std::ostream& out)
{
    const bool learn = invocation.command == Command::Teach;
    rom::TutorTables tutors = RequireTutors(image);
    const int tutor = ParseTutor(tutors, invocation.operands[1]);
    std::vector<int> species;
    if (invocation.allSpecies) {
        // Starts at 1 to leave out the placeholder species 0, and skips unused numbers, so that
        // --all neither changes nor counts them.
        for (int s = 1; s < int(tutors.masks().size()); ++s) {
            if (!rom::IsUnusedSpecies(s)) {
                species.push_back(s);
            }
        }
    }
    const int records = int(tutors.masks().size());
    // Operand 0 is the ROM and operand 1 the tutor, so species begin at 2. All of them are looked
    // up before any mask changes, and one bad name therefore stops the whole command.
    for (std::size_t i = 2; i < invocation.operands.size(); ++i) {
        const int s = tables.findSpecies(invocation.operands[i]);
        // A species the tutor table has no record of has no mask to change: it is refused, never
        // written past the table.
        if (s >= records) {
            throw rom::RomError("species " + std::to_string(s) + " (" + tables.speciesLabel(s) +
                                ") has no record in the tutor compatibility table, which holds "
                                "species 1.." +
                                std::to_string(records - 1) + "; nothing was written");
        }
        species.push_back(s);
    }
    // The changes are made in a copy and saved in one call.
    std::vector<rom::TutorMask> wanted = tutors.masks();
    // Tutor index 4 gives 1 << 4 = 16. The shift is done in the mask's own type, which has room
    // for the highest tutor.
    const rom::TutorMask bit = rom::TutorMask(1) << tutor;
    int changed = 0;
    for (const int s : species) {
        const rom::TutorMask before = wanted[std::size_t(s)];
        wanted[std::size_t(s)] = learn ? before | bit : before & ~bit;
        // Counts a species only when its mask really changes. A species named twice adds one here
        // but two to species.size(), so the report can read "1 of 2".
        changed += wanted[std::size_t(s)] != before;
    }
    const rom::TableSaveReport report = tutors.saveMasks(image, wanted);
    // The words teach and forget of a TM print.
    const std::string label = rom::TutorLabel(tutor);
    out << (learn ? "taught " + label : label + " forgotten") << ": " << changed << " of "
        << species.size() << " species changed; " << report.describe() << '\n';
    return !report.changes.empty();
}

} // namespace quillane_tm
