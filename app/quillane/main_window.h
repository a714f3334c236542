#pragma once

#include "app/quillane/recent_files.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QUrl>

class QAction;
class QMenu;
class QSettings;
class QStatusBar;

namespace quillane {
class Form1Window;
class ModalDialogs;
class WindowDialogs;
} // namespace quillane

namespace quillane {

class HistoryMenus;
class LearnerMenus;
class RomTablesMenu;

// The program's window: the menu bar above the editor's Form1Window, which keeps its controls'
// places and sizes below it. It takes a dropped .gba file, keeps the recent files, and opens at
// the size and place it was left at (the first time at the form's size plus the menu bar).
// The File menu leaves room for menus of their own after it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Takes form; settings and dialogs must outlive the window. startFolders, when given, learns
    // the folder of every ROM opened, so the open dialog starts there.
    MainWindow(quillane::Form1Window* form, quillane::WindowDialogs& dialogs, QSettings& settings,
               quillane::ModalDialogs* startFolders = nullptr, QWidget* parent = nullptr);

    quillane::Form1Window& form() const { return *m_form; }
    RecentFiles& recentFiles() { return m_recent; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* recentMenu() const { return m_recentMenu; }
    QAction* openAction() const { return m_open; }
    QAction* saveAction() const { return m_save; }
    QAction* quitAction() const { return m_quit; }
    // The TMs menu: learners and all TMs (app/quillane/learner_menus.h).
    LearnerMenus& learnerMenus() const { return *m_learnerMenus; }
    RomTablesMenu& romTables() const { return *m_romTables; }
    // The Edit menu, undo and redo, and File > Export Patch... (app/quillane/history_menus.h).
    HistoryMenus& historyMenus() const { return *m_historyMenus; }

    // Opens a ROM by its path, as a recent file or a drop does; false when it did not open.
    bool openRom(const QString& path);
    // Lists the recent files in Open Recent, dropping (with a note) those no longer there. Runs
    // each time the menu opens.
    void refreshRecentMenu();
    // The first .gba file among a drop's URLs; empty when there is none.
    static QString droppedRom(const QList<QUrl>& urls);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void openRecent(const QString& path);
    void remember(const QString& path);
    void showNote(const QString& note);
    // Says, the first time only, that the settings (the recent files, the window's place, the
    // open dialog's folder) could not be written.
    void checkSettingsSaved();

    quillane::Form1Window* m_form;
    quillane::WindowDialogs& m_dialogs;
    QSettings& m_settings;
    quillane::ModalDialogs* m_startFolders;
    RecentFiles m_recent;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QAction* m_open = nullptr;
    QAction* m_save = nullptr;
    QAction* m_quit = nullptr;
    HistoryMenus* m_historyMenus = nullptr;
    LearnerMenus* m_learnerMenus = nullptr;
    RomTablesMenu* m_romTables = nullptr;
    QStatusBar* m_status = nullptr;
    bool m_settingsFailureShown = false;
};

} // namespace quillane
