#include "app/quillane/modal_dialogs.h"

#include <QFileInfo>

namespace qtui {
namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString ModalDialogs::openFile(QWidget* parent, const QStringList& nameFilters,
                               const QString& title)
{
    const std::unique_ptr<QFileDialog> dialog = makeOpenDialog(parent, nameFilters, title);
    if (!m_lastFolder.isEmpty()) {
        dialog->setDirectory(m_lastFolder);
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = dialog->selectedFiles().first();
    m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

void ModalDialogs::message(QWidget* parent, const editor::EditorMessage& message)
{
    makeMessageBox(parent, message)->exec();
}

std::unique_ptr<QFileDialog>
ModalDialogs::makeOpenDialog(QWidget* parent, const QStringList& nameFilters, const QString& title)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    return dialog;
}

std::unique_ptr<QMessageBox> ModalDialogs::makeMessageBox(QWidget* parent,
                                                          const editor::EditorMessage& message)
{
    const QMessageBox::Icon icon = message.icon == editor::MessageIcon::Critical
                                       ? QMessageBox::Critical
                                       : QMessageBox::Information;
    auto box = std::make_unique<QMessageBox>(icon, fromUtf8(message.title), fromUtf8(message.text),
                                             QMessageBox::Ok, parent);
    box->setDetailedText(fromUtf8(message.detail));
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

} // namespace qtui
