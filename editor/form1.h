#pragma once

// The editor window's state and its actions: open a ROM and list its moves, show a TM's move,
// save it. The window itself is an EditorView; the ROM is the session's, of which Form1 is the
// first view: its working fields are the window's text form of the session's tables.

#include "editor/editor_view.h"
#include "editor/session.h"
#include "editor/working_fields.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class Form1 {
public:
    // Does not touch the view, which may not be built yet.
    Form1(editor::EditorView& view, Session& session);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Gives the view the window's start state: TM01..TM50 and 44 "N/A", both lists and Save
    // disabled, the caption "Quillane Professional". An open ROM's TMs are listed as its game
    // counts them (TM01..TM100 in a hack base with 100); closed, TM01..TM50 again.
    void showStartState();

    // cmdOpen's Click: choose a ROM in the open-file dialog and open it with openRom. Returns
    // whether a ROM was opened, as openRom does. A cancelled dialog changes nothing.
    bool cmdOpen_Click();
    // Everything cmdOpen_Click does after its dialog, for a ROM chosen another way (the command
    // line, a drop, a recent file). An empty path acts as a cancelled dialog. Returns whether the
    // ROM was identified and its moves listed; a failure has shown the load failure message.
    // A move chosen for the TM shown but not saved is first saved, dropped or kept, as the user
    // answers; kept (Cancel, or a save that failed), the ROM before stays open as it was and
    // nothing else happens. Otherwise, whatever the outcome, no TM stays selected and Save is
    // disabled until a TM is chosen for this ROM; a cancelled or failed open also puts the
    // caption back to the plain title.
    bool openRom(const std::filesystem::path& path);
    // cmdAdd's Click: lists the move names of the ROM. Throws on failure (FieldError or
    // std::exception); whoever calls it reports.
    void cmdAdd_Click();
    // Runs whenever List1's selection is made or changed: selects the TM's move in List2. A move
    // chosen for the TM shown before but not saved is first saved, dropped or kept (List1 back
    // on that TM), as the user answers; a file that is no longer the ROM that was opened is
    // not read (confirmRomOnDisk).
    void List1_Click();
    // cmdSave's Click: writes the move selected in List2 into the selected TM's entry. With no
    // move selected it writes nothing and says why; the message of a save says what changed.
    void cmdSave_Click();
    // Whether the open ROM's file is still the ROM that was opened; true when no ROM is open.
    // When it is not, the window says so, naming the file, and offers to open it again;
    // declined, the ROM is closed, so that nothing of another file is shown as this ROM's.
    bool confirmRomOnDisk();
    // The change dialog's OK: makes the TM selected in List1 teach the move at List2 position
    // (selected there), saved as cmdSave_Click saves, except that with keepItemText the TM's
    // item keeps describing what it described. cmdSave_Click and the saves the unsaved-move
    // question makes point the item at the new move's description in the same save. Returns
    // whether the TM teaches the move now; a failure has been said.
    bool changeMove(int position, bool keepItemText);

    const std::filesystem::path& romPath() const { return m_romPath; }
    // Whether the open ROM can only be read (rom::RomImage::readOnlyReason): then nothing that
    // would edit it is enabled.
    bool readOnly() const
    {
        return m_session.unknownFormat() != nullptr ||
               (m_session.rom() != nullptr && !m_session.rom()->readOnlyReason().empty());
    }
    const std::string& gameCode() const { return m_gameCode; }
    // The profile the last open loaded its offsets from; empty when it loaded none.
    const std::filesystem::path& profilePath() const { return m_profile; }
    // The session whose ROM the last open opened; it holds none before the first open and after
    // a cancelled or failed one.
    Session& session() { return m_session; }
    const Session& session() const { return m_session; }
    WorkingFields& workingFields() { return m_fields; }
    const WorkingFields& workingFields() const { return m_fields; }

private:
    // Fills List1 with TM01 up to the count, when it holds another number of TMs.
    void listTms(int count);
    void openChosen();
    void forgetRom();
    bool loadRom(const std::filesystem::path& path);
    // Whether the move chosen at List2 position chosen for the TM shown is settled before the
    // window does goingTo ("going to TM04"): nothing unsaved, or saved or dropped as the user
    // answered. The overload for a TM puts List1 back on the TM shown when it is not settled.
    bool settleChosenMove(int tm);
    bool settleChosenMove(const std::string& goingTo, int chosen);
    bool saveMove(std::int16_t t, int position, bool keepItemText = false);
    void showFailedOpen(const std::string& reason);
    void showUnknownFormat(const rom::FormatNotKnownError& error);
    void showProfileNote();
    std::optional<std::int32_t> readTmValue() const;
    std::int16_t selected(editor::EditorList list) const;
    std::string moveLabel(unsigned moveNumber) const;
    std::string reasonFor(const std::exception& failure) const;
    void showFailure(std::string_view text, std::string detail);

    editor::EditorView& m_view;
    std::filesystem::path m_romPath;
    std::string m_gameCode;
    std::filesystem::path m_profile;
    // Whether the status area shows a note of the open ROM's profile.
    bool m_noteShown = false;
    Session& m_session;
    // The names the fill listed, List2 position p being element p.
    std::vector<std::string> m_moveNames;
    // The TM List1_Click last showed, and the List2 position of the move it showed for it (-1
    // for none): a different move chosen since is not saved.
    int m_shownTm = -1;
    int m_shownMove = -1;
    WorkingFields m_fields;
};

} // namespace editor
