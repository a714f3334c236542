#pragma once

// Edit > History... (Ctrl+H): the open ROM's journal of saves in a window of its own, an entry
// a row (when, what it was, which table, the bytes it changed, how it ended) with its report
// below, and "Undo to Here" and "Redo to Here", which take back or make again every edit down
// to the one chosen, one undo or redo at a time as Edit > Undo and Redo make them. It follows
// the ROM: after each step, and whenever a ROM opens, it shows the history as the file holds it.

#include <QDialog>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace quillane {

class Form1Window;
class HistoryMenus;

class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    HistoryWindow(HistoryMenus& menus, Form1Window& form, QWidget* parent);

    QTreeWidget* entries() const { return m_entries; }
    QPlainTextEdit* report() const { return m_report; }
    QLabel* note() const { return m_note; }
    QPushButton* undoButton() const { return m_undo; }
    QPushButton* redoButton() const { return m_redo; }

    // Reads the open ROM's history afresh, keeping the entry chosen where it is still listed.
    void refresh();
    // Takes back every edit from the last down to the chosen entry's, or makes again every edit
    // undone down to it.
    void undoToChosen();
    void redoToChosen();

private:
    void chosenChanged();
    // How many undos (or redos) reach the chosen entry's edit; 0 when none does.
    int stepsToChosen(bool undo) const;

    HistoryMenus& m_menus;
    Form1Window& m_form;
    QLabel* m_note;
    QTreeWidget* m_entries;
    QPlainTextEdit* m_report;
    QPushButton* m_undo;
    QPushButton* m_redo;
    // The edit of each row, and the stacks of the history shown.
    std::vector<int> m_edits;
    std::vector<int> m_applied;
    std::vector<int> m_undone;
    std::vector<QString> m_reports;
};

} // namespace quillane
