#pragma once

#include "editor/machine_list.h"
#include "editor/teacher.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace quillane {
class WindowDialogs;
} // namespace quillane

namespace quillane {

// The "All TMs" window: every TM and HM, then the move tutors where the game has them, with its
// move and, when the battle-move table was found, the move's type and power; an entry that differs
// from what it held when the ROM was opened is marked; each machine's item text (what the bag
// says of it, "?" with the reason in its tip when it cannot be read); a search box shows only the
// moves that hold its text. A machine's move can be changed here (HMs too, with the warning that an
// HM's field use is tied to its move by the game's code), and its learners opened. Keys: Ctrl+F
// search, F2 or Return change the move, Ctrl+L learners, Esc close.
class AllTmsWindow : public QDialog {
    Q_OBJECT

public:
    using LearnersOpener = std::function<void(editor::Teacher teacher)>;

    // The move chosen, and whether the machine's item is to keep its text.
    struct MoveAnswer {
        MoveAnswer(std::uint16_t chosen, bool keep = false) : move(chosen), keepItemText(keep) {}
        std::uint16_t move;
        bool keepItemText;
    };
    // The move chosen for a machine, or nullopt when the user cancels; the program asks with a
    // list of the moves (and, with offerKeepItemText, the "Keep the item text" check box), tests
    // answer themselves.
    using MoveChooser = std::function<std::optional<MoveAnswer>(
        QWidget* parent, const QString& label, const QStringList& moves, int current,
        bool offerKeepItemText)>;

    // Throws rom::RomError when the session has no ROM open.
    AllTmsWindow(editor::Session& session, quillane::WindowDialogs& dialogs,
                 LearnersOpener learnersOpener, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QLineEdit* search() const { return m_search; }
    QLabel* note() const { return m_note; }
    void setMoveChooser(MoveChooser chooser) { m_chooser = std::move(chooser); }

    // Reads the rows again. A file that is no longer the ROM that was opened is not read: the
    // window closes instead, for the main window to offer to open it again.
    void refresh();
    void setSearch(const QString& text);
    // Asks for a new move for the current row's machine and saves it.
    void changeMove();
    void openLearners();

    static std::optional<MoveAnswer> ChooseMove(QWidget* parent, const QString& label,
                                                const QStringList& moves, int current,
                                                bool offerKeepItemText);

    // What the table's row teaches from; the tutors' rows follow the machines'.
    editor::Teacher teacherOf(int row) const;

private:
    // The current row, or -1 when it is hidden or there is none.
    int currentRow() const;

    editor::Session& m_session;
    editor::MachinesEditor m_machines;
    quillane::WindowDialogs& m_dialogs;
    LearnersOpener m_openLearners;
    MoveChooser m_chooser = &AllTmsWindow::ChooseMove;
    // The machines' rows, then the tutors'.
    std::vector<rom::MachineRow> m_rows;
    std::size_t m_machineRows = 0;
    // Why the ROM can only be read; empty when its moves can be changed.
    QString m_readOnly;
    QLabel* m_note = nullptr;
    QLineEdit* m_search = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace quillane
