/*
 * Turns the program's filter strings into Qt's form and gives WindowDialogs its default question,
 * unsaved-change and save dialogs. Each dialog blocks until it is answered and hands back just the
 * answer. Dismissing one counts as the choice that changes nothing: false, Cancel or an empty
 * path.
 */
#include "app/quillane/window_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quillane {

QStringList NameFilters(std::string_view filter)
{
    const QStringList parts =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList filters;
    // Parts are taken in pairs, and a description left without a pattern is dropped: "ROM" alone
    // gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        // Qt takes the patterns from the parentheses, so a description that already ends with
        // them is used as it stands.
        const QString suffix = " (" + patterns + ")";
        filters.append(description.endsWith(suffix) ? description : description + suffix);
    }
    return filters;
}

bool WindowDialogs::ask(QWidget* parent, const QString& title, const QString& question)
{
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

editor::UnsavedChoice WindowDialogs::askUnsaved(QWidget* parent, const QString& title,
                                                const QString& question)
{
    QMessageBox box(QMessageBox::Question, title, question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName("unsavedChange");
    // Enter pressed without reading then neither saves nor discards the change.
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return editor::UnsavedChoice::Save;
    case QMessageBox::Discard:
        return editor::UnsavedChoice::Discard;
    // Escape and closing the box arrive here too, as Cancel.
    default:
        return editor::UnsavedChoice::Cancel;
    }
}

QString WindowDialogs::saveFile(QWidget* parent, const QStringList& nameFilters,
                                const QString& title)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(nameFilters);
    // The list is checked as well, because first() must not be called on an empty one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

} // namespace quillane
