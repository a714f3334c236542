#pragma once

#include "editor/learners_editor.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace rom {
class LearnerTables;
class RomImage;
} // namespace rom

namespace quillane {
class WindowDialogs;
} // namespace quillane

namespace quillane {

class LearnersModel;

// The "Learners" window of one machine or move tutor: a grid of the species (411 in the retail
// games, as many as the game's table has in a hack base) with a check box each, a filter, select
// all and none (of the species the filter shows), the number checked, and its own Save, which
// writes every change at once and reports one result; closing it with changes not saved asks
// first. A machine whose bit in the masks is not known is shown read-only, without checks, with
// the reason. Modal to the main window, so the ROM cannot change under it. Every action
// has a key: Ctrl+F filter, Space toggles the species under the cursor, Ctrl+Shift+A all,
// Ctrl+Shift+N none, Ctrl+S save, Esc close.
class LearnersWindow : public QDialog {
    Q_OBJECT

public:
    // session and dialogs must outlive the window. Throws rom::RomError without a
    // compatibility table.
    LearnersWindow(editor::Session& session, editor::Teacher teacher,
                   quillane::WindowDialogs& dialogs, QWidget* parent = nullptr);
    LearnersWindow(editor::Session& session, int machine, quillane::WindowDialogs& dialogs,
                   QWidget* parent = nullptr)
        : LearnersWindow(session, editor::Teacher::Machine(machine), dialogs, parent)
    {
    }
    ~LearnersWindow() override;

    editor::LearnersEditor& editor() { return m_editor; }
    QListView* grid() const { return m_grid; }
    QLineEdit* filter() const { return m_filter; }
    QLabel* count() const { return m_count; }
    QLabel* warning() const { return m_warning; }
    QPushButton* saveButton() const { return m_save; }
    QAction* exportAction() const { return m_export; }
    QAction* importAction() const { return m_import; }
    QCheckBox* checkFilter() const { return m_checkOnly; }
    QLabel* checkNote() const { return m_checkNote; }

    // Closes the window; with changes not saved, only after the user agrees to drop them.
    void reject() override;

    void setFilter(const QString& text);
    // Checks (or clears) every species the filter shows.
    void checkShown(bool checked);
    void save();
    // Asks for a file and writes the whole sheet to it.
    void exportSheet();
    // Asks for a sheet, shows what it would change and, once the user agrees, saves it.
    void importSheet();
    // Shows only the species the consistency check lists for the machine, or every species.
    void setCheckFilter(bool on);

private:
    void refreshCount();
    void refreshRows();
    void message(const std::string& text, bool failed);

    editor::Session& m_session;
    quillane::WindowDialogs& m_dialogs;
    editor::LearnersEditor m_editor;
    std::unique_ptr<LearnersModel> m_model;
    QLineEdit* m_filter = nullptr;
    QListView* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_save = nullptr;
    QAction* m_export = nullptr;
    QAction* m_import = nullptr;
    QCheckBox* m_checkOnly = nullptr;
    QLabel* m_checkNote = nullptr;
    // Whether the check was made; row r's reason, empty when the check does not list it.
    bool m_checkMade = false;
    std::vector<QString> m_checkReasons;
};

} // namespace quillane
