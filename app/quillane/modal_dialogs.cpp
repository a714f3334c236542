/*
 * Shows the open dialog and message boxes, and remembers the folder of the last file chosen. That
 * folder lives in the settings when they were given, otherwise in a member that lasts as long as
 * this object. openFile builds a dialog, points it at the remembered folder, runs it and stores
 * the chosen file's folder for next time.
 */
#include "app/quillane/modal_dialogs.h"

#include "app/quillane/program_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quillane {
namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A report's "D2 -> 52" wraps as a whole: a word joiner keeps the line from breaking after the
// hyphen.
QString unbrokenArrows(QString text)
{
    // "->" becomes a hyphen, an invisible U+2060 and ">", so a search of the shown text for plain
    // "->" finds nothing.
    return text.replace("->", QString("-") + QChar(0x2060) + ">");
}

} // namespace

ModalDialogs::ModalDialogs(QSettings* settings) : m_settings(settings)
{
}

QString ModalDialogs::startFolder() const
{
    const QString folder = m_settings != nullptr
                               ? m_settings->value(quillane::kLastFolderKey).toString()
                               : m_lastFolder;
    // A folder removed since falls back to the working folder rather than an empty listing.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void ModalDialogs::setStartFolder(const QString& folder)
{
    // Stored in one tidy form: "/roms/hacks/../" becomes "/roms".
    const QString clean = QDir::cleanPath(folder);
    if (m_settings != nullptr) {
        m_settings->setValue(quillane::kLastFolderKey, clean);
    } else {
        m_lastFolder = clean;
    }
}

QString ModalDialogs::openFile(QWidget* parent, const QStringList& nameFilters,
                               const QString& title)
{
    const std::unique_ptr<QFileDialog> dialog = makeOpenDialog(parent, nameFilters, title);
    const QString folder = startFolder();
    if (!folder.isEmpty()) {
        dialog->setDirectory(folder);
    }
    // Cancelling returns an empty string and leaves the remembered folder as it was.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = dialog->selectedFiles().first();
    setStartFolder(QFileInfo(chosen).absolutePath());
    return chosen;
}

void ModalDialogs::message(QWidget* parent, const editor::EditorMessage& message)
{
    // The temporary owner lives to the end of the statement, so the box is destroyed only after
    // exec() returns.
    makeMessageBox(parent, message)->exec();
}

std::unique_ptr<QFileDialog>
ModalDialogs::makeOpenDialog(QWidget* parent, const QStringList& nameFilters, const QString& title)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Allows a single file that exists, which is why openFile needs only the first selected one.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    return dialog;
}

std::unique_ptr<QMessageBox> ModalDialogs::makeMessageBox(QWidget* parent,
                                                          const editor::EditorMessage& message)
{
    // Any icon other than Critical is shown as Information.
    const QMessageBox::Icon icon = message.icon == editor::MessageIcon::Critical
                                       ? QMessageBox::Critical
                                       : QMessageBox::Information;
    auto box = std::make_unique<QMessageBox>(icon, fromUtf8(message.title),
                                             unbrokenArrows(fromUtf8(message.text)),
                                             QMessageBox::Ok, parent);
    // With an empty detail, Qt adds no details button.
    box->setDetailedText(unbrokenArrows(fromUtf8(message.detail)));
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

} // namespace quillane
