/*
 * Runs a parsed Invocation: RunCommand picks one function by the command, or hands it to the
 * learner, sheet, tutor or share code. The functions here that read a ROM open it with the data
 * folder and write plain text, or JSON where --json was given, to the stream they get. Failures
 * leave as exceptions: RomError for the ROM or an operand's value, UsageError for operands in the
 * wrong order, ProfileProblems for a bad profile. Of the functions here only set changes an
 * existing ROM, and it reads all its operands before it saves.
 */
#include "app/quillane-tm/commands.h"

#include "app/quillane-tm/json_text.h"
#include "app/quillane-tm/learner_commands.h"
#include "app/quillane-tm/machine_rows.h"
#include "app/quillane-tm/open_rom.h"
#include "app/quillane-tm/share_commands.h"
#include "app/quillane-tm/sheet_commands.h"
#include "app/quillane-tm/tutor_commands.h"
#include "platform/ascii.h"
#include "rom/demo/demo_longer_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/machine_item_text.h"
#include "rom/offset_text.h"
#include "rom/profile.h"
#include "rom/profile_locator.h"
#include "rom/profile_warnings.h"
#include "rom/rom_error.h"
#include "rom/rom_image.h"
#include "rom/tmhm_compatibility.h"
#include "rom/written_profile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace quillane_tm {
namespace {

rom::RomImage openRom(const Invocation& invocation, const std::filesystem::path& dataFolder,
                      const std::string& path)
{
    return OpenRom(invocation, dataFolder, path);
}

// An image can open without a usable TM table. list and set call this before they touch machine
// entries; moves, info and locate do without it.
void requireTmTable(const rom::RomImage& image)
{
    if (!image.tmTable()) {
        throw rom::RomError("no usable TM table in " + image.path().string() + ": " +
                            image.tmProblem());
    }
}

bool allDigits(std::string_view text)
{
    // False for an empty text, so a text that passes has at least one digit, no sign and no space,
    // and stoi or stoul can read it if it is short enough.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The number of a TM label "TM<nn>" (any case, one or two digits), or nullopt.
std::optional<int> tmNumber(const std::string& text)
{
    const std::string lower = platform::asciiLower(text);
    const std::string digits = lower.size() > 2 ? lower.substr(2) : std::string();
    // Up to three digits pass, which lets TM100 through and keeps stoi far from overflow. "tm"
    // alone has no digits and is refused; "TM7" and "tm007" both give 7.
    if (!lower.starts_with("tm") || !allDigits(digits) || digits.size() > 3) {
        return std::nullopt;
    }
    return std::stoi(digits);
}

// A TM's number, "TM7" too; what is none of the game's machines is refused naming them.
int parseTm(const std::string& text, const rom::MachineSet& set)
{
    const std::optional<int> tm = tmNumber(text);
    // The result counts from 1, so with 50 TMs both TM0 and TM51 are refused here; set subtracts 1
    // to get the machine's index.
    if (!tm || *tm < 1 || *tm > set.tms) {
        throw rom::RomError("'" + text + "' is not one of " + rom::MachineRange(set));
    }
    return *tm;
}

// Returns 0 for no move, or k + 1 for names[k]. Digits are read as a number before names are
// looked at, so a move whose name is all digits can be given only by its number.
unsigned parseMove(const std::string& text, const std::vector<std::string>& names)
{
    const std::string range = "a move number from 0 (no move) to " + std::to_string(names.size());
    if (text.empty()) {
        throw rom::RomError("no move given: give a move name or " + range);
    }
    if (allDigits(text)) {
        // Leading zeros are dropped so that the length test below counts real digits. "00012"
        // gives first 3 and "12"; "000" has no other digit, so min picks the last zero and leaves
        // "0".
        const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
        const std::string digits = text.substr(first);
        // The length is tested first: five digits stay within 99999, so stoul cannot throw
        // out_of_range for a very long number.
        if (digits.size() > 5 || std::stoul(digits) > names.size()) {
            throw rom::RomError("move " + text + " is beyond the " + std::to_string(names.size()) +
                                " listed moves: give " + range);
        }
        return unsigned(std::stoul(digits));
    }
    // The command line parser lets "-5" through as an operand for this message. A dash with other
    // text goes on to the name search.
    if (text[0] == '-' && allDigits(std::string_view(text).substr(1))) {
        throw rom::RomError("move " + text + " is negative: give " + range);
    }
    const std::string wanted = platform::asciiLower(text);
    // Both sides are lowered with the same function. If two moves share a name, the lower number
    // wins.
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (platform::asciiLower(names[k]) == wanted) {
            return unsigned(k + 1);
        }
    }
    throw rom::RomError("no move named '" + text +
                        "' in the move list (see quillane-tm moves); give a move name or " + range);
}

std::string tableLine(const rom::TableFinding& finding)
{
    if (!finding.place) {
        return "not found";
    }
    const rom::TablePlace& place = *finding.place;
    return std::to_string(place.offset) + " (" + rom::HexOffset(place.offset) + "), found by " +
           std::string(rom::SourceName(place.source())) + ": " + place.origin();
}

// A ROM in a format the program does not know, as info and locate show it: the game its header
// names, what was found, and that nothing is written.
void formatNotKnown(const rom::FormatNotKnownError& error, bool report, std::ostream& out)
{
    // located.game is read without a test, so the error must carry a known game. report picks
    // locate's full report, which ends the output; otherwise info's one line per table and the
    // error's own text follow.
    const rom::LocatedTables& located = error.located();
    out << "game code: " << located.game->gameCode << '\n'
        << "revision: " << located.game->revision << '\n'
        << "title: " << error.title() << '\n'
        << "game: " << located.game->describe() << '\n'
        << "format: not one the program knows; opened for nothing, nothing is written\n";
    if (report) {
        for (const std::string& line : located.report()) {
            out << line << '\n';
        }
        return;
    }
    for (const rom::TableFinding& finding : located.all) {
        out << rom::RulesOf(finding.kind).label() << ": " << tableLine(finding) << '\n';
    }
    out << "note: " << error.what() << '\n';
}

void info(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    // The optional lets the image be made inside the try and used after it. An unknown format is
    // an answer here, not a failure: it is printed and the command ends as usual.
    std::optional<rom::RomImage> opened;
    try {
        opened.emplace(openRom(invocation, dataFolder, invocation.operands[0]));
    } catch (const rom::FormatNotKnownError& error) {
        formatNotKnown(error, false, out);
        return;
    }
    rom::RomImage& image = *opened;
    // Every table is shown, the battle moves too.
    image.locateDeferredTables();
    const rom::RomIdentity& identity = image.identity();
    const rom::LocatedTables& located = image.located();
    // The offsets as profiles and the working fields give them: the record of move 1 and the
    // entry of TM01.
    const std::int64_t nameOffset = image.moveNames().usedBegin();
    std::vector<std::string> notes = rom::ProfileNotes(located);
    for (const rom::TableFinding& finding : located.all) {
        for (const std::string& note : finding.notes) {
            notes.push_back(rom::TableName(finding.kind) + ": " + note);
        }
    }
    if (invocation.json) {
        out << "{\"game_code\": " << JsonString(identity.gameCode)
            << ", \"revision\": " << identity.revision << ", \"game\": "
            << (image.game() ? JsonString(rom::GameName(image.game()->game)) : "null")
            << ", \"language\": "
            << (image.game() ? JsonString(rom::LanguageName(image.game()->language)) : "null")
            << ", \"profile\": "
            << (image.profile().empty() ? "null" : JsonString(image.profile().string()))
            << ", \"name_table\": " << nameOffset << ", \"tm_table\": ";
        // The key is already written, so this gives just its value. Without a TM table the value
        // is null and a tm_problem key follows, which appears in no other case.
        if (image.tmTable()) {
            out << image.tmTable()->offset;
        } else {
            out << "null, \"tm_problem\": " << JsonString(image.tmProblem());
        }
        out << ", \"tables\": [";
        const std::vector<rom::TableFinding>& all = located.all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const rom::TableFinding& finding = all[i];
            out << (i == 0 ? "" : ", ")
                << "{\"table\": " << JsonString(rom::TableName(finding.kind)) << ", \"offset\": "
                << (finding.place ? std::to_string(finding.place->offset) : "null")
                << ", \"found_by\": "
                << (finding.place ? JsonString(rom::SourceName(finding.place->source())) : "null")
                << "}";
        }
        out << "], \"notes\": [";
        for (std::size_t i = 0; i < notes.size(); ++i) {
            out << (i == 0 ? "" : ", ") << JsonString(notes[i]);
        }
        out << "]}\n";
        return;
    }
    out << "game code: " << identity.gameCode << '\n'
        << "revision: " << identity.revision << '\n'
        << "game: " << (image.game() ? image.game()->describe() : "none of the five games") << '\n'
        << "profile: " << (image.profile().empty() ? "none" : image.profile().string())
        << '\n'
        // The places as a profile gives them; the table lines below give each table's record 0.
        << "name offset (record of move 1): " << nameOffset << '\n'
        << "tm offset (entry of TM01): "
        << (image.tmTable() ? std::to_string(image.tmTable()->offset)
                            : "none: " + image.tmProblem())
        << '\n';
    for (const rom::TableFinding& finding : located.all) {
        out << rom::RulesOf(finding.kind).label() << ": " << tableLine(finding) << '\n';
    }
    for (const std::string& note : notes) {
        out << "note: " << note << '\n';
    }
}

void locate(const Invocation& invocation, const std::filesystem::path& dataFolder,
            std::ostream& out)
{
    std::optional<rom::RomImage> opened;
    try {
        opened.emplace(openRom(invocation, dataFolder, invocation.operands[0]));
    } catch (const rom::FormatNotKnownError& error) {
        // No profile can be written from an image that did not open, so --write-profile turns the
        // unknown format back into a failure. Without it the report is the answer.
        if (!invocation.writeProfile.empty()) {
            throw;
        }
        out << invocation.operands[0] << ": " << error.located().game->describe() << '\n';
        formatNotKnown(error, true, out);
        return;
    }
    rom::RomImage& image = *opened;
    // The report, and a profile written from it, hold every table, the battle moves too.
    image.locateDeferredTables();
    const rom::LocatedTables& located = image.located();
    out << image.path().string() << ": "
        << (image.game() ? image.game()->describe()
                         : "game code " + image.identity().gameCode + ", none of the five games")
        << '\n';
    out << "profile: " << (image.profile().empty() ? "none" : image.profile().string()) << '\n';
    for (const std::string& note : rom::ProfileNotes(located)) {
        out << "  note: " << note << '\n';
    }
    for (const std::string& line : located.report()) {
        out << line << '\n';
    }
    // Written after the report, so the report is already on the stream if the write throws, and
    // "wrote" appears only after a write that returned.
    if (!invocation.writeProfile.empty()) {
        rom::WriteLocatedProfile(invocation.writeProfile, image);
        out << "wrote " << invocation.writeProfile << '\n';
    }
}

void moves(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    // Listing names needs no TM table, so a profile without one still lists its moves.
    const rom::RomImage image = openRom(invocation, dataFolder, invocation.operands[0]);
    const std::vector<std::string> names = image.moveNameList();
    if (invocation.json) {
        out << "[\n";
        // k counts from 0 and moves from 1. The last object gets no comma, and an empty list still
        // gives a valid array.
        for (std::size_t k = 0; k < names.size(); ++k) {
            out << "  {\"move\": " << k + 1 << ", \"move_name\": " << JsonString(names[k]) << "}"
                << (k + 1 < names.size() ? ",\n" : "\n");
        }
        out << "]\n";
        return;
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        out << k + 1 << '\t' << OneLine(names[k]) << '\n';
    }
}

// The item's description on one line: its line breaks as spaces.
std::string itemTextLine(const std::string& text)
{
    // Breaks are replaced before OneLine gets the text, so each becomes one space whatever OneLine
    // does with control characters.
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return OneLine(line);
}

// What the set of a machine did to its item's description, in words.
std::string itemTextNote(const rom::MachineSaveReport& report, const std::string& label,
                         const std::vector<std::string>& names)
{
    // report.after counts from 1, so move 3 is names[2]. Move 0 and a number past the list have no
    // name and are shown as "move 0" and the like.
    const std::string move = report.after >= 1 && report.after <= names.size()
                                 ? names[report.after - 1]
                                 : "move " + std::to_string(report.after);
    return rom::DescribeItemText(report, label, move);
}

void list(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const rom::RomImage image = openRom(invocation, dataFolder, invocation.operands[0]);
    requireTmTable(image);
    // TM01..TM50, then HM01..HM08, which follow TM50 in the list the game reads.
    const std::vector<rom::MachineRow> rows = rom::MachineRows(image, image.moveNameList());
    std::vector<rom::MachineItemText> texts;
    // Without --item-text the vector stays empty, so the item texts are not read and the problem
    // notes at the end print nothing.
    if (invocation.itemText) {
        texts = rom::MachineItemTexts(image);
    }
    // Row i and text i belong to the same machine. A row past the end of texts gets nullptr, which
    // is shown as null or ?, the same as a text that could not be read.
    auto textOf = [&](std::size_t i) -> const rom::MachineItemText* {
        return i < texts.size() ? &texts[i] : nullptr;
    };
    if (invocation.json) {
        out << "[\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string object = MachineRowJson(rows[i]);
            if (invocation.itemText) {
                const rom::MachineItemText* text = textOf(i);
                // MachineRowJson ends with a closing brace: it is taken off, the field added and
                // the brace put back.
                object.pop_back();
                object += ", \"item_text\": " +
                          (text && text->text ? JsonString(*text->text) : std::string("null")) +
                          "}";
            }
            out << "  " << object << (i + 1 < rows.size() ? ",\n" : "\n");
        }
        out << "]\n";
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string line = MachineRowLine(rows[i]);
        if (invocation.itemText) {
            const rom::MachineItemText* text = textOf(i);
            // The line ends in a line break, which moves behind the new column.
            line.pop_back();
            line += '\t' + (text && text->text ? itemTextLine(*text->text) : "?") + '\n';
        }
        out << line;
    }
    // Texts that cannot be read say why once, after the lines.
    std::vector<std::string> problems;
    // Many machines can fail for one reason, so each different problem is kept once, in the order
    // of its first row. JSON output has returned before this and shows only null.
    for (const rom::MachineItemText& text : texts) {
        if (!text.text &&
            std::find(problems.begin(), problems.end(), text.problem) == problems.end()) {
            problems.push_back(text.problem);
        }
    }
    for (const std::string& problem : problems) {
        out << "note: item texts shown as ?: " << problem << '\n';
    }
}

void set(const Invocation& invocation, const std::filesystem::path& dataFolder, std::ostream& out)
{
    const std::string& path = invocation.operands[0];
    // Catches "set TM05 rom.gba ...", the operands swapped. A file that really is named TM05
    // exists and is opened as the ROM; the error_code form of exists keeps a failed lookup from
    // throwing.
    std::error_code ignored;
    if (tmNumber(path) && !std::filesystem::exists(path, ignored)) {
        throw UsageError{"'" + path +
                         "' is no ROM file; the ROM comes first: quillane-tm set ROM TM<nn> MOVE"};
    }
    rom::RomImage image = openRom(invocation, dataFolder, path);
    // Tutors are handled before requireTmTable, so a tutor's move can be set in a ROM without a
    // usable TM table.
    if (NamesTutor(invocation.operands[1])) {
        const std::vector<std::string> names = image.moveNameList();
        SetTutorMove(image, invocation.operands[1], parseMove(invocation.operands[2], names), names,
                     out);
        return;
    }
    // TM01..TM50 and HM01..HM08 alike (TM100 where the game has it): the machine's entry, and an
    // HM's HM move list entry.
    const rom::MachineSet set = image.machineSet();
    const std::optional<int> named = rom::ParseMachineLabel(invocation.operands[1], set);
    // named and machine count from 0, parseTm from 1: TM01 is machine 0. ParseMachineLabel is
    // tried first; parseTm then takes a TM label it did not, or throws.
    const int machine = named ? *named : parseTm(invocation.operands[1], set) - 1;
    requireTmTable(image);
    const std::vector<std::string> names = image.moveNameList();
    // The last operand is read before the save, so a bad move throws here with the ROM still
    // untouched.
    const unsigned move = parseMove(invocation.operands[2], names);
    const rom::MachineSaveReport report =
        image.setMachineMove(machine, std::uint16_t(move), {invocation.keepItemText});
    // The row is built from what the image now holds, not from the move asked for, so the printed
    // line shows the entry after the save.
    const rom::MachineRow row =
        rom::MachineRowOf(machine, image.machineMove(machine), names, nullptr, set);
    std::vector<std::string> notes;
    if (report.hm) {
        notes.push_back(report.describe());
        notes.push_back(row.label +
                        "'s use outside battle belongs to its old move in the game's code, "
                        "whatever it teaches");
    }
    // Asked to keep the item's text, or giving the move it teaches, the user is not told it was
    // left.
    if (!report.itemTextKept && report.before != report.after) {
        notes.push_back(itemTextNote(report, row.label, names));
    }
    if (invocation.json) {
        std::string object = MachineRowJson(row);
        // The brace comes off so that notes can be added as the last key; the array is there even
        // when it is empty, and the closing text below ends both.
        object.pop_back();
        object += ", \"notes\": [";
        for (std::size_t i = 0; i < notes.size(); ++i) {
            object += (i == 0 ? "" : ", ") + JsonString(notes[i]);
        }
        out << object << "]}\n";
        return;
    }
    out << MachineRowLine(row);
    for (const std::string& note : notes) {
        out << "note: " << note << '\n';
    }
}

void checkProfile(const Invocation& invocation, std::ostream& out)
{
    const std::filesystem::path file = invocation.operands[0];
    // Problems come back inside values, so what could be read is printed first and the problems
    // are thrown at the end.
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
            out << " (" << rom::HexOffset(number->value) << ")";
        }
        out << ", line " << number->line << '\n';
    };
    show("[Nameoffset] offset", values.nameOffset, true);
    show("[Dataoffset] offset", values.tmOffset, true);
    show("[Rom] revision", values.revision, false);
    // The optional keys, where given.
    const std::pair<const char*, const std::optional<rom::ProfileNumber>*> optional[] = {
        {"[Nameoffset] length", &values.nameLength},
        {"[Nameoffset] count", &values.nameCount},
        {"[Dataoffset] count", &values.tmCount},
        {"[Compatibility] offset", &values.compatibilityOffset},
        {"[Speciesnames] offset", &values.speciesOffset},
        {"[Speciesnames] length", &values.speciesLength},
        {"[Speciesnames] count", &values.speciesCount},
        {"[Battlemoves] offset", &values.battleMovesOffset},
        {"[Items] offset", &values.itemsOffset},
        {"[Movedescriptions] offset", &values.moveDescriptionsOffset},
    };
    // number points to an optional, so *number asks whether the key was given. The label's own
    // ending decides the hex form: a new label for an offset must end in "offset".
    for (const auto& [label, number] : optional) {
        if (*number) {
            show(label, *number, std::string_view(label).ends_with("offset"));
        }
    }
    if (values.preferProfile) {
        out << "[Rom] prefer: profile\n";
    }

    ProfileProblems problems;
    for (const std::string& problem : values.problems) {
        problems.lines.push_back(file.string() + ": " + problem);
    }
    // Only asked when nothing else is wrong, so a profile whose one offset could not be read is
    // not also told that it has none.
    if (!values.nameOffset && !values.tmOffset && !values.compatibilityOffset &&
        !values.speciesOffset && !values.battleMovesOffset && values.problems.empty()) {
        problems.lines.push_back(file.string() + ": gives the place of no table");
    }
    // All problems travel in one exception, so the user sees them together rather than one a run.
    if (!problems.lines.empty()) {
        throw problems;
    }
}

void makeDemo(const Invocation& invocation, std::ostream& out)
{
    if (invocation.longerTables) {
        // The hack bases with longer tables are built from Emerald.
        const rom::demo::DemoRomLayout layout =
            invocation.unknownFormat ? rom::demo::UnknownFormatLayout()
                                     : rom::demo::LongerTablesLayout(invocation.decoy);
        // 16 is the default size and cannot be told from one the user gave, so it passes; the
        // image is 32 MiB either way. --game is not looked at, but a revision other than 0 is
        // refused.
        if (invocation.revision != 0 || invocation.language || invocation.movedTables ||
            invocation.evolutionGaps || (invocation.sizeMiB != 16 && invocation.sizeMiB != 32)) {
            throw rom::RomError("--longer-tables makes a 32 MiB image of " + layout.gameCode +
                                " revision 0 alone, with no other layout option");
        }
        const std::filesystem::path target = invocation.operands[0];
        rom::demo::WriteDemoRom(target, layout);
        out << "wrote " << target.string() << ": "
            << rom::IdentifyGame(layout.gameCode, layout.revision)->describe() << ", 32 MiB, "
            << (invocation.unknownFormat ? "a hack base whose tables are in no retail format ("
                                         : "a hack base's longer tables (")
            << rom::demo::kLongerMoves << " moves, " << rom::demo::kLongerSpecies << " species, "
            << "TM01.." << rom::MachineLabel(rom::demo::kLongerTms - 1, rom::demo::kLongerMachines)
            << " and HM01..HM08)"
            << (invocation.decoy ? " and a decoy of the compatibility table's shape at " +
                                       rom::HexOffset(rom::demo::kLongerPlaces.decoy)
                                 : "")
            << '\n';
        return;
    }
    std::string code = invocation.game;
    // Applied here, not while parsing, so --language works before or after --game. BPRE with D
    // becomes BPRD; index 3 needs a code of four characters, which the default is and the parser
    // asks for.
    if (invocation.language) {
        code[3] = *invocation.language;
    }
    // True when the code and revision name a game and facts exist for its layout; the first test
    // guards the dereference in the second.
    const auto made = [&invocation](const std::string& gameCode) {
        const std::optional<rom::GameIdentity> game =
            rom::IdentifyGame(gameCode, invocation.revision);
        return game && rom::FindVersionFacts(gameCode, game->layoutRevision) != nullptr;
    };
    // Checked here only for --language, to offer letters that work; without it the code goes to
    // DemoLayoutOf as given.
    if (invocation.language && !made(code)) {
        // Not every game was made in every language: say which it can be made in.
        std::string letters;
        for (const char letter : std::string_view("JEFDSIT")) {
            if (made(code.substr(0, 3) + letter)) {
                letters += letter;
            }
        }
        std::string offered;
        // Joins the letters as a sentence does: "EFD" becomes "E, F or D", "EF" becomes "E or F",
        // and a single letter stands alone.
        for (std::size_t i = 0; i < letters.size(); ++i) {
            offered += (i == 0                    ? ""
                        : i + 1 == letters.size() ? " or "
                                                  : ", ") +
                       std::string(1, letters[i]);
        }
        throw rom::RomError(
            "no facts for game code " + code + " revision " + std::to_string(invocation.revision) +
            ": " + code.substr(0, 3) + " revision " + std::to_string(invocation.revision) +
            (letters.empty() ? " is made in no language" : " is made with --language " + offered));
    }
    rom::demo::DemoRomLayout layout = rom::demo::DemoLayoutOf(code, invocation.revision);
    layout.movedTables = invocation.movedTables;
    layout.evolutionGaps = invocation.evolutionGaps;
    layout.size = std::int64_t(invocation.sizeMiB) * 1024 * 1024;
    const std::filesystem::path target = invocation.operands[0];
    rom::demo::WriteDemoRom(target, layout);
    out << "wrote " << target.string() << ": "
        << rom::IdentifyGame(layout.gameCode, layout.revision)->describe() << ", "
        << invocation.sizeMiB << " MiB, "
        << (layout.movedTables ? "the move names and TM/HM list moved as a hack moves them"
                               : "the tables where the version keeps them")
        << '\n';
}

} // namespace

// The result is true for set, false for the other commands run here and for tutors, and whatever
// the learner, sheet and share code return for theirs. An exception passes through, so a failed
// set returns nothing.
bool RunCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                std::ostream& out)
{
    // There is no default: a command added to the enum without a case here prints nothing and
    // returns false.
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
    case Command::Locate:
        locate(invocation, dataFolder, out);
        break;
    case Command::CheckProfile:
        checkProfile(invocation, out);
        break;
    case Command::MakeDemo:
        makeDemo(invocation, out);
        break;
    case Command::Learners:
    case Command::Can:
    case Command::Teach:
    case Command::Forget:
        return RunLearnerCommand(invocation, dataFolder, out);
    case Command::Export:
    case Command::Import:
    case Command::Check:
        return RunSheetCommand(invocation, dataFolder, out);
    case Command::Tutors:
        RunTutorCommand(invocation, dataFolder, out);
        break;
    case Command::Patch:
    case Command::Apply:
    case Command::Diff:
    case Command::History:
    case Command::Undo:
    case Command::Redo:
    case Command::Repair:
        return RunShareCommand(invocation, dataFolder, out);
    }
    return false;
}

} // namespace quillane_tm
