/*
 * Adds the ROM menu to the main window and shows the session's table report as read-only text in a
 * dialog. The text is copied in when the dialog is built, so an open dialog does not follow a ROM
 * opened later.
 */
#include "app/quillane/rom_tables_window.h"

#include "app/quillane/form1_window.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quillane {

RomTablesWindow::RomTablesWindow(const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    setWindowTitle("How the Tables Were Found");
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QString text;
    for (const std::string& line : lines) {
        text += QString::fromStdString(line) + '\n';
    }
    m_text->setPlainText(lines.empty() ? QString("No ROM is open.") : text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(760, 420);
}

// As a child of the main window, the menu object is deleted with it.
RomTablesMenu::RomTablesMenu(QMainWindow& window, quillane::Form1Window& form)
    : QObject(&window), m_mainWindow(window), m_form(form)
{
    m_menu = window.menuBar()->addMenu("&ROM");
    m_tables =
        m_menu->addAction("&Tables...", QKeySequence("Ctrl+I"), this, &RomTablesMenu::showTables);
}

void RomTablesMenu::showTables()
{
    if (m_shown != nullptr) {
        m_shown->close();
        m_shown->deleteLater();
    }
    // A false answer ends the action before the report is read.
    if (!m_form.form().confirmRomOnDisk()) {
        return;
    }
    m_shown = new RomTablesWindow(m_form.session().tableReport(), &m_mainWindow);
    m_shown->show();
}

} // namespace quillane
