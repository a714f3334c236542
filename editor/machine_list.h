#pragma once

// The All TMs window's state, a view of the session: the machines' rows (rom/machine_rows.h) as
// the ROM holds them now, then the move tutors' where the game has them, marked where they changed
// since the open, a search by part of a move's name, and giving a machine or a tutor another move
// through the ROM object, with one message.

#include "editor/session.h"
#include "rom/machine_item_text.h"
#include "rom/machine_rows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct MachineSaveResult {
    // Whether the machine teaches the move asked for now (false too when it already did).
    bool saved = false;
    // Whether the save failed; a save that had nothing to change did not.
    bool failed = false;
    std::string message;
};

class MachinesEditor {
public:
    // Throws rom::RomError when the session has no ROM open.
    explicit MachinesEditor(Session& session);

    // Every machine's row, read afresh; types and powers where the battle moves are known.
    std::vector<rom::MachineRow> rows() const;
    // The move tutors' rows after the machines' (row.machine is the tutor's number from 0, its
    // label TUTOR01..); empty in a game without tutors, with the reason in tutorsProblem().
    std::vector<rom::MachineRow> tutorRows() const;
    std::string tutorsProblem() const;
    // Why types and powers are not shown; empty when they are.
    std::string battleMovesProblem() const;
    // What the bag says of each machine, read afresh (rom/machine_item_text.h), one for each
    // machine; those that cannot be read say why.
    std::vector<rom::MachineItemText> itemTexts() const;
    // Whether a row's move name holds the text, without regard to ASCII case (the empty text
    // matches).
    static bool matches(const rom::MachineRow& row, std::string_view text);
    // Makes the machine teach move (RomImage::setMachineMove: an HM's HM move list entry with
    // it, and the machine's item description unless options keep it). One message names the old
    // and new moves and says what was written, then what became of the item's description, or
    // why nothing was: a machine that already teaches the move is left as it is.
    MachineSaveResult save(int machine, std::uint16_t move, rom::MachineSaveOptions options = {});
    // Makes the tutor teach move, writing its two bytes of the tutor move list.
    MachineSaveResult saveTutor(int tutor, std::uint16_t move);

    // moveNames[k] names move k + 1, as the ROM was opened.
    const std::vector<std::string>& moveNames() const { return m_moveNames; }

private:
    // "THUNDER (move 87)"; "move 0" for none.
    std::string moveLabel(std::uint16_t move) const;

    Session& m_session;
    std::vector<std::string> m_moveNames;
};

} // namespace editor
