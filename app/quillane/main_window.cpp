/*
 * Wraps the editor's form in a main window and keeps the two in step through signals: the form
 * reports its title, icon, notes and opened ROMs, and the menu actions call back into it. A recent
 * file and a drop both end in openRom, which hands the path to the form. The form's romOpened then
 * leads to remember, which updates the recent list and the dialog's start folder. Code here that
 * changes the stored settings calls checkSettingsSaved afterwards, so a failed write is noticed at
 * once.
 */
#include "app/quillane/main_window.h"

#include "app/quillane/form1_window.h"
#include "app/quillane/history_menus.h"
#include "app/quillane/learner_menus.h"
#include "app/quillane/modal_dialogs.h"
#include "app/quillane/program_settings.h"
#include "app/quillane/rom_tables_window.h"
#include "app/quillane/window_dialogs.h"
#include "qt/facet_button_widget.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

namespace quillane {
namespace {

// A menu entry's text shows a path as it is: an "&" in it is not an access key.
QString menuText(int number, const QString& path)
{
    // The number goes in first, so a "%1" in the path is left alone. Number 1 with "/a/R&B.gba"
    // gives "&1 /a/R&&B.gba", shown as "1 /a/R&B.gba" with 1 as the access key.
    return QString("&%1 %2").arg(number).arg(QString(path).replace('&', "&&"));
}

} // namespace

MainWindow::MainWindow(quillane::Form1Window* form, quillane::WindowDialogs& dialogs,
                       QSettings& settings, quillane::ModalDialogs* startFolders, QWidget* parent)
    : QMainWindow(parent), m_form(form), m_dialogs(dialogs), m_settings(settings),
      m_startFolders(startFolders), m_recent(settings)
{
    setObjectName("MainWindow");
    // The window owns the form from here on and deletes it with itself.
    setCentralWidget(m_form);
    // The change signals report later changes only, so the present title and icon are copied
    // first.
    setWindowTitle(m_form->windowTitle());
    setWindowIcon(m_form->windowIcon());
    connect(m_form, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(m_form, &QWidget::windowIconChanged, this, &QWidget::setWindowIcon);
    connect(m_form, &quillane::Form1Window::romOpened, this, &MainWindow::remember);
    connect(m_form, &quillane::Form1Window::noteChanged, this, &MainWindow::showNote);
    buildMenus();
    setAcceptDrops(true);

    const QByteArray geometry = m_settings.value(kWindowGeometryKey).toByteArray();
    // Data that restoreGeometry rejects is treated like a first start. The menus must exist by
    // now, or the size hint would leave out the menu bar.
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        // The form's own size below the menu bar.
        resize(sizeHint());
    }
}

void MainWindow::buildMenus()
{
    m_fileMenu = menuBar()->addMenu("&File");
    m_open = m_fileMenu->addAction("&Open...", QKeySequence("Ctrl+O"), m_form,
                                   &quillane::Form1Window::open);
    m_recentMenu = m_fileMenu->addMenu("Open &Recent");
    // Refilled at each opening, since files can disappear while the program runs.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::refreshRecentMenu);
    m_save = m_fileMenu->addAction("&Save", QKeySequence("Ctrl+S"), m_form,
                                   &quillane::Form1Window::save);
    // Takes the form's present state; the signal connected next covers only the changes after it.
    m_save->setEnabled(m_form->cmdSave()->Enabled());
    connect(m_form, &quillane::Form1Window::saveEnabledChanged, m_save, &QAction::setEnabled);
    m_fileMenu->addSeparator();
    m_quit = m_fileMenu->addAction("&Quit", QKeySequence("Ctrl+Q"), this, &QWidget::close);
    refreshRecentMenu();
    // These helpers receive this window, so they come after the File menu and its actions, which
    // they can reach through its accessors.
    m_historyMenus = new HistoryMenus(*this, *m_form, m_dialogs);
    m_learnerMenus = new LearnerMenus(*this, *m_form, m_dialogs);
    m_romTables = new RomTablesMenu(*this, *m_form);
}

bool MainWindow::openRom(const QString& path)
{
    return m_form->openRom(path);
}

void MainWindow::showNote(const QString& note)
{
    // The status bar is made for the first note only, so that a window without one keeps the
    // form's size below the menu bar.
    if (note.isEmpty() && m_status == nullptr) {
        return;
    }
    if (m_status == nullptr) {
        m_status = statusBar();
    }
    // The tooltip holds the whole note even where the bar is too narrow for it; an empty note
    // clears both.
    m_status->setToolTip(note);
    if (note.isEmpty()) {
        m_status->clearMessage();
    } else {
        m_status->showMessage(note);
    }
}

void MainWindow::remember(const QString& path)
{
    m_recent.add(path);
    if (m_startFolders != nullptr) {
        // Recent files and drops bypass the open dialog, so the folder is passed on here:
        // "/roms/a.gba" gives "/roms".
        m_startFolders->setStartFolder(QFileInfo(path).absolutePath());
    }
    checkSettingsSaved();
}

void MainWindow::checkSettingsSaved()
{
    // QSettings writes later by itself; syncing now makes status() tell how this write went.
    m_settings.sync();
    if (m_settings.status() == QSettings::NoError || m_settingsFailureShown) {
        return;
    }
    // Once: a full disk or an unwritable folder fails every later write the same way.
    m_settingsFailureShown = true;
    const QString file = m_settings.fileName();
    const QFileInfo folder(QFileInfo(file).absolutePath());
    // The sync has already tried to make the folder, so one still absent could not be made.
    // Something there that is not a folder is the second case, and any other failure is put down
    // to the file itself.
    const QString why = !folder.exists()  ? "its folder cannot be made"
                        : !folder.isDir() ? "its folder's place holds a file"
                                          : "it cannot be written (a full disk, or no permission)";
    m_dialogs.message(this, {"The recent files and the window's place cannot be saved in " +
                                 file.toStdString() + ": " + why.toStdString() +
                                 ". They are kept until the program ends.",
                             "Quillane Pro",
                             editor::MessageIcon::Information,
                             {}});
}

void MainWindow::refreshRecentMenu()
{
    m_recentMenu->clear();
    // Must come before paths(), so that the list read next holds only files still there.
    const QStringList missing = m_recent.dropMissing();
    const QStringList paths = m_recent.paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        // The path is captured by value, as the local list is gone by the time the entry is
        // clicked.
        m_recentMenu->addAction(menuText(i + 1, path), this, [this, path] { openRecent(path); });
    }
    if (paths.isEmpty()) {
        m_recentMenu->addAction("No recent files")->setEnabled(false);
    }
    if (!missing.isEmpty()) {
        m_recentMenu->addSeparator();
        for (const QString& path : missing) {
            QString note = "Not found, removed: " + path;
            m_recentMenu->addAction(note.replace('&', "&&"))->setEnabled(false);
        }
    }
    m_recentMenu->addSeparator();
    QAction* clear = m_recentMenu->addAction("&Clear Recent Files", this, [this] {
        m_recent.clear();
        refreshRecentMenu();
        checkSettingsSaved();
    });
    clear->setEnabled(!paths.isEmpty());
}

void MainWindow::openRecent(const QString& path)
{
    // The file may have gone between the menu's opening and the click. List, menu and settings are
    // brought up to date before the modal message.
    if (!QFileInfo(path).isFile()) {
        m_recent.remove(path);
        refreshRecentMenu();
        checkSettingsSaved();
        m_dialogs.message(this, {"The ROM " + path.toStdString() +
                                     " is no longer there; it was removed from Open Recent.",
                                 "Quillane Pro",
                                 editor::MessageIcon::Information,
                                 {}});
        return;
    }
    openRom(path);
}

QString MainWindow::droppedRom(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        // Web addresses and other file types are passed over: for "notes.txt" then "B.GBA" the
        // result is the path of B.GBA.
        if (url.isLocalFile() && url.toLocalFile().endsWith(".gba", Qt::CaseInsensitive)) {
            return url.toLocalFile();
        }
    }
    return {};
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag not accepted here is refused, and Qt then sends it no move or drop events.
    if (event->mimeData()->hasUrls() && !droppedRom(event->mimeData()->urls()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    // Only a drag accepted on entry gets here, so its files are not looked at again.
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedRom(event->mimeData()->urls());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // After the drop has been answered: the open may show a modal message box, which must not
    // keep the drag source waiting.
    QMetaObject::invokeMethod(
        this, [this, path] { openRom(path); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Stored under the key the constructor reads, while the window is still open.
    m_settings.setValue(kWindowGeometryKey, saveGeometry());
    checkSettingsSaved();
    QMainWindow::closeEvent(event);
}

} // namespace quillane
