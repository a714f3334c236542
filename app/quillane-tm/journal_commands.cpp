/*
 * Carries out the journal commands: each opens the ROM named by the first operand, has the rom
 * library read or act on that ROM's journal of saves, and prints the outcome. Showing the history
 * only reads; undo, redo and repair work on a mutable image because they write to the ROM. Their
 * bool result tells the caller whether the ROM changed, while a failure leaves as an exception
 * instead of as false.
 */
#include "app/quillane-tm/journal_commands.h"

#include "app/quillane-tm/json_text.h"
#include "app/quillane-tm/open_rom.h"
#include "rom/rom_image.h"
#include "rom/save_history.h"

#include <iostream>

namespace quillane_tm {
namespace {

// Indexes the first operand unchecked, so the parser must already have made sure that a ROM was
// named.
rom::RomImage openRom(const Invocation& invocation, const std::filesystem::path& dataFolder)
{
    return OpenRom(invocation, dataFolder, invocation.operands[0]);
}

} // namespace

void ShowHistory(const Invocation& invocation, const std::filesystem::path& dataFolder,
                 std::ostream& out)
{
    const rom::RomImage image = openRom(invocation, dataFolder);
    const rom::JournalHistory history = rom::ReadHistory(image);
    // The warning goes to standard error and the listing still follows, so JSON read from out
    // stays well formed.
    if (const std::optional<std::string> outside = rom::ChangedOutside(image, history)) {
        std::cerr << "quillane-tm: " << *outside << '\n';
    }
    if (invocation.json) {
        out << "[";
        // The separator is written before each entry, with a comma from the second on, so no
        // trailing comma breaks the JSON. A refersTo of 0 means no other entry and is printed as
        // null.
        for (std::size_t i = 0; i < history.entries.size(); ++i) {
            const rom::JournalEntry& e = history.entries[i];
            out << (i == 0 ? "\n" : ",\n") << "  {\"entry\": " << e.id
                << ", \"time\": " << JsonString(e.time)
                << ", \"kind\": " << JsonString(rom::JournalKindName(e.kind))
                << ", \"refers_to\": " << (e.refersTo == 0 ? "null" : std::to_string(e.refersTo))
                << ", \"state\": " << JsonString(rom::DescribeState(history, e))
                << ", \"table\": " << JsonString(e.table) << ", \"rom\": " << JsonString(e.path)
                << ", \"changes\": [";
            for (std::size_t k = 0; k < e.changes.size(); ++k) {
                // The unsigned casts force numbers, since a stream prints a uint8_t as a raw
                // character.
                out << (k == 0 ? "" : ", ") << "{\"offset\": " << e.changes[k].offset
                    << ", \"before\": " << unsigned(e.changes[k].before)
                    << ", \"after\": " << unsigned(e.changes[k].after) << "}";
            }
            out << "], \"report\": " << JsonString(e.report) << "}";
        }
        out << (history.entries.empty() ? "]\n" : "\n]\n");
        return;
    }
    for (const rom::JournalEntry& e : history.entries) {
        out << e.id << '\t' << e.time << '\t' << rom::DescribeKind(e) << '\t'
            << rom::DescribeState(history, e) << '\t' << e.table << '\t' << e.changes.size()
            << (e.changes.size() == 1 ? " byte" : " bytes") << '\t' << e.report << '\n';
    }
}

bool UndoOrRedo(const Invocation& invocation, const std::filesystem::path& dataFolder,
                std::ostream& out)
{
    rom::RomImage image = openRom(invocation, dataFolder);
    // Every command but Undo is taken as a redo, so the caller must send only these two here.
    const bool undo = invocation.command == Command::Undo;
    const rom::HistoryStep step = undo ? rom::UndoLastSave(image) : rom::RedoLastUndo(image);
    out << step.describe() << '\n';
    return true;
}

bool RepairSave(const Invocation& invocation, const std::filesystem::path& dataFolder,
                std::ostream& out)
{
    rom::RomImage image = openRom(invocation, dataFolder);
    const std::optional<rom::InterruptedSave> interrupted = rom::CheckInterruptedSave(image);
    if (!interrupted) {
        out << "nothing to repair: every save to " << invocation.operands[0]
            << " in the journal ended whole or not at all\n";
        return false;
    }
    // Since C++17 the operands of << are evaluated left to right, so the damage is described
    // before the repair runs and changes the ROM.
    out << interrupted->describe()
        << "; put it back: " << rom::RepairInterruptedSave(image, *interrupted).describe() << '\n';
    return true;
}

} // namespace quillane_tm
