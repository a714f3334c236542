#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace quillane {

class Form1Window;
class HistoryWindow;
class MainWindow;
class WindowDialogs;

// The Edit menu after File, "Undo" (Ctrl+Z) and "Redo" (Ctrl+Shift+Z) over the journal of saves
// of the open ROM, whichever window or run made them, and "History..." (Ctrl+H), the window of
// its entries (app/quillane/history_window.h); "Export Patch..." in the File menu; and the
// question, when a ROM opens whose last save was cut off part-way, whether to put it back.
// After each write the ROM is opened again, so every list shows what the file holds.
class HistoryMenus : public QObject {
    Q_OBJECT

public:
    HistoryMenus(MainWindow& window, Form1Window& form, WindowDialogs& dialogs);

    QMenu* menu() const { return m_menu; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* exportPatchAction() const { return m_exportPatch; }
    QAction* historyAction() const { return m_history; }
    // The window shows non-modally; tests reach it here.
    HistoryWindow* historyWindow() const { return m_historyWindow; }

    void undo();
    void redo();
    void exportPatch();
    void showHistory();
    // Count undos (or redos) one after another, as many Undo (Redo) commands would make them,
    // then the ROM opened again and one message saying what each put back, or where they
    // stopped and why.
    void steps(bool undo, int count);

private:
    void romOpened(const QString& path);
    void inform(const std::string& text, bool failure);
    void reopen();

    MainWindow& m_window;
    Form1Window& m_form;
    WindowDialogs& m_dialogs;
    QMenu* m_menu = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_exportPatch = nullptr;
    QAction* m_history = nullptr;
    HistoryWindow* m_historyWindow = nullptr;
    QString m_path;
    bool m_checking = false;
};

} // namespace quillane
