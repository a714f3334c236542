#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace quillane {

class Form1Window;
class MainWindow;
class WindowDialogs;

// The Edit menu after File, "Undo" (Ctrl+Z) and "Redo" (Ctrl+Shift+Z) over the journal of saves
// of the open ROM, whichever window or run made them; "Export Patch..." in the File menu; and
// the question, when a ROM opens whose last save was cut off part-way, whether to put it back.
// After each write the ROM is opened again, so every list shows what the file holds.
class HistoryMenus : public QObject {
    Q_OBJECT

public:
    HistoryMenus(MainWindow& window, Form1Window& form, WindowDialogs& dialogs);

    QMenu* menu() const { return m_menu; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* exportPatchAction() const { return m_exportPatch; }

    void undo();
    void redo();
    void exportPatch();

private:
    void step(bool undo);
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
    QString m_path;
    bool m_checking = false;
};

} // namespace quillane
