#pragma once

#include "platform/folders.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace editor {

// The two single-selection, unsorted list boxes of the editor window.
enum class EditorList {
    List1, // the TMs
    List2, // the moves
};

enum class MessageIcon { Information, Critical };

// What becomes of a change that is not saved.
enum class UnsavedChoice { Save, Discard, Cancel };

// A modal message box with one OK button. detail is shown as the box's detailed text and may be
// empty.
struct EditorMessage {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::Information;
    std::string detail;

    friend bool operator==(const EditorMessage&, const EditorMessage&) = default;
};

// What the editor window's actions need of the window: its lists, the Save button's enabled flag,
// the caption, the open-file dialog, the message and question boxes and the folder the program
// lives in. The Qt
// binding implements it with the real window; tests use a fake that records every call.
//
// The window runs editor::Form1::List1_Click whenever the user makes or changes List1's
// selection, by mouse or keyboard; selections made through this interface raise nothing.
class EditorView {
public:
    virtual ~EditorView() = default;

    virtual void clearList(EditorList list) = 0;
    virtual void appendListItem(EditorList list, std::string_view text) = 0;
    virtual int listItemCount(EditorList list) const = 0;
    // The selected position, -1 when nothing is selected.
    virtual int selectedListItem(EditorList list) const = 0;
    // Selects position (0 to count - 1) and brings it into view; -1 removes the selection.
    // Callers never pass another position.
    virtual void selectListItem(EditorList list, int position) = 0;
    virtual void setListEnabled(EditorList list, bool enabled) = 0;

    virtual void setSaveEnabled(bool enabled) = 0;
    virtual void setCaption(std::string_view caption) = 0;

    // Shows the open-file dialog modally and returns the chosen file's full path, or the empty
    // path when the user cancels. filter holds "description|pattern" pairs separated by "|",
    // e.g. "GBA ROM (*.gba)|*.gba".
    virtual std::filesystem::path showOpenDialog(std::string_view filter,
                                                 std::string_view title) = 0;
    // Shows the message box modally and returns when the user has closed it.
    virtual void showMessage(const EditorMessage& message) = 0;
    // Shows a note in the window's status area in place of the one before, asking nothing of
    // the user; the empty note takes it away.
    virtual void showNote(std::string_view note) = 0;
    // Shows the question modally with Yes and No; true when the user answers Yes.
    virtual bool askQuestion(const EditorMessage& question) = 0;
    // Asks modally what becomes of a change not saved, with Save, Discard and Cancel.
    virtual UnsavedChoice askUnsaved(const EditorMessage& question) = 0;

    // The folder that holds the program, where Data/ lives. May throw std::exception.
    virtual std::filesystem::path applicationFolder() const = 0;
    // The user's own profile folder, searched before Data/; empty for none.
    virtual std::filesystem::path userProfileFolder() const
    {
        return platform::UserProfileFolder();
    }
};

} // namespace editor
