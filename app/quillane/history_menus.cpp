/*
 * Adds the menu actions that undo and redo saves of the open ROM, show their history and export a
 * patch. The undo, redo and repair paths change the ROM through the rom functions and then reopen
 * it by the path kept in m_path. The form's romOpened signal leads back into romOpened here, which
 * enables the actions and looks for an interrupted save. m_checking keeps that look from repeating
 * while a repair reopens the ROM.
 */
#include "app/quillane/history_menus.h"

#include "app/patching/patch_files.h"
#include "app/patching/patch_format.h"
#include "app/quillane/form1_window.h"
#include "app/quillane/history_window.h"
#include "app/quillane/main_window.h"
#include "app/quillane/window_dialogs.h"
#include "rom/save_history.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace quillane {
namespace {

constexpr const char* kTitle = "Quillane Pro";

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

HistoryMenus::HistoryMenus(MainWindow& window, Form1Window& form, WindowDialogs& dialogs)
    : QObject(&window), m_window(window), m_form(form), m_dialogs(dialogs)
{
    m_menu = window.menuBar()->addMenu("&Edit");
    m_undo = m_menu->addAction("&Undo", QKeySequence("Ctrl+Z"), this, &HistoryMenus::undo);
    m_redo = m_menu->addAction("&Redo", QKeySequence("Ctrl+Shift+Z"), this, &HistoryMenus::redo);
    m_menu->addSeparator();
    m_history =
        m_menu->addAction("&History...", QKeySequence("Ctrl+H"), this, &HistoryMenus::showHistory);
    m_exportPatch = new QAction("&Export Patch...", this);
    connect(m_exportPatch, &QAction::triggered, this, &HistoryMenus::exportPatch);
    QMenu* file = window.fileMenu();
    // Both go in before Quit, in this order, which gives Export Patch, a separator, Quit.
    file->insertAction(window.quitAction(), m_exportPatch);
    file->insertSeparator(window.quitAction());
    // Off until a ROM opens; History stays on, since its window can say that none is open.
    for (QAction* action : {m_undo, m_redo, m_exportPatch}) {
        action->setEnabled(false);
    }
    connect(&form, &Form1Window::romOpened, this, &HistoryMenus::romOpened);
}

void HistoryMenus::inform(const std::string& text, bool failure)
{
    m_dialogs.message(&m_window,
                      {text,
                       kTitle,
                       failure ? editor::MessageIcon::Critical : editor::MessageIcon::Information,
                       {}});
}

void HistoryMenus::reopen()
{
    m_window.openRom(m_path);
}

void HistoryMenus::romOpened(const QString& path)
{
    // Kept before anything else, because the repair below reopens the ROM through it.
    m_path = path;
    const bool open = m_form.session().rom() != nullptr;
    for (QAction* action : {m_undo, m_redo, m_exportPatch}) {
        action->setEnabled(open);
    }
    // Reopening after a repair opens again: it asks nothing then.
    if (!open || m_checking) {
        return;
    }
    rom::RomImage& image = *m_form.session().rom();
    std::optional<rom::InterruptedSave> interrupted;
    try {
        interrupted = rom::CheckInterruptedSave(image);
    } catch (const std::exception& error) {
        inform(std::string("The journal of saves could not be read: ") + error.what(), true);
        return;
    }
    if (!interrupted) {
        return;
    }
    const QString question = fromUtf8(interrupted->describe()) + "; put it back?";
    if (!m_dialogs.ask(&m_window, kTitle, question)) {
        return;
    }
    try {
        const rom::TableSaveReport report = rom::RepairInterruptedSave(image, *interrupted);
        // Reopening can bring romOpened back into this method; the flag makes that inner call
        // return before it checks again. The catch block clears it too, since an exception may
        // come out of reopen.
        m_checking = true;
        // image is not used from here on, as opening again may replace it.
        reopen();
        m_checking = false;
        inform("Put back: " + report.describe(), false);
    } catch (const std::exception& error) {
        m_checking = false;
        inform(error.what(), true);
    }
}

void HistoryMenus::undo()
{
    steps(true, 1);
}

void HistoryMenus::redo()
{
    steps(false, 1);
}

void HistoryMenus::steps(bool undo, int count)
{
    rom::RomImage* image = m_form.session().rom();
    if (image == nullptr || count <= 0) {
        return;
    }
    std::string done;
    int made = 0;
    try {
        // made counts the finished steps and outlives the loop for the catch block. With count 3
        // and a failure in the third step, made is 2: the ROM is reopened, and the message lists
        // two steps and then the error. A failure in the first step reopens nothing.
        for (; made < count; ++made) {
            const rom::HistoryStep step =
                undo ? rom::UndoLastSave(*image) : rom::RedoLastUndo(*image);
            done += (done.empty() ? "" : "\n") + step.describe();
        }
    } catch (const std::exception& error) {
        if (made > 0) {
            reopen();
        }
        inform(done + (done.empty() ? "" : "\n") + error.what(), true);
        return;
    }
    // One reopen serves all the steps, and it comes before the message so that the lists are
    // current while the message shows.
    reopen();
    inform(done, false);
}

void HistoryMenus::showHistory()
{
    // Made on first use and kept; the refresh brings a window that was closed or left open up to
    // date.
    if (m_historyWindow == nullptr) {
        m_historyWindow = new HistoryWindow(*this, m_form, &m_window);
    }
    m_historyWindow->refresh();
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

void HistoryMenus::exportPatch()
{
    rom::RomImage* image = m_form.session().rom();
    if (image == nullptr) {
        return;
    }
    try {
        const std::filesystem::path edited = image->path();
        // Read from the file at the ROM's path, so edits not yet written there are not in the
        // patch.
        const patching::Bytes target = patching::ReadWholeFile(edited, "the ROM");
        patching::Bytes source;
        std::string against;
        if (m_dialogs.ask(&m_window, kTitle,
                          "Make the patch against the ROM as it was before its first save in the "
                          "journal? (No: choose the original file.)")) {
            // Derives the earlier bytes from the journal and the current ones, so the user need
            // not have the original file.
            source = rom::BytesBeforeJournal(rom::ReadHistory(*image), target);
            against = "the ROM as it was before its first save in the journal";
        } else {
            const QString original = m_dialogs.openFile(
                &m_window, NameFilters("GBA ROM (*.gba)|*.gba|All files|*"), "Original ROM");
            if (original.isEmpty()) {
                return;
            }
            source = patching::ReadWholeFile(original.toStdString(), "the original");
            against = original.toStdString();
        }
        QString out = m_dialogs.saveFile(
            &m_window, NameFilters("BPS patch|*.bps|UPS patch|*.ups|IPS patch|*.ips"),
            "Export Patch");
        if (out.isEmpty()) {
            return;
        }
        // The suffix of the chosen name picks the format. A name whose suffix is missing or not
        // recognised gets .bps added, so "edit" becomes "edit.bps".
        std::optional<patching::PatchFormat> format =
            patching::FormatNamed(QFileInfo(out).suffix().toStdString());
        if (!format) {
            out += ".bps";
            format = patching::PatchFormat::Bps;
        }
        const patching::Bytes patch = patching::MakePatch(*format, source, target);
        patching::WriteNewFile(out.toStdString(), patch);
        inform("Wrote " + out.toStdString() + ", a " + std::string(patching::FormatName(*format)) +
                   " patch of " + std::to_string(patch.size()) + " bytes from " + against + " to " +
                   edited.string() + ".",
               false);
    } catch (const std::exception& error) {
        inform(error.what(), true);
    }
}

} // namespace quillane
