#pragma once

#include "app/quillane/window_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include <memory>

class QSettings;

namespace quillane {

// The real dialogs, modal to their parent window. The file dialog is Qt's own rather than the
// desktop's, so that it looks and behaves the same everywhere and can be driven under Xvfb; it
// opens in the folder of the file chosen last, which settings keep between runs when given.
class ModalDialogs : public WindowDialogs {
public:
    explicit ModalDialogs(QSettings* settings = nullptr);

    // The folder the next open dialog starts in; empty for the working folder.
    QString startFolder() const;
    void setStartFolder(const QString& folder);

    QString openFile(QWidget* parent, const QStringList& nameFilters,
                     const QString& title) override;
    void message(QWidget* parent, const editor::EditorMessage& message) override;

    // The dialogs as they are shown, ready for exec().
    static std::unique_ptr<QFileDialog>
    makeOpenDialog(QWidget* parent, const QStringList& nameFilters, const QString& title);
    static std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent,
                                                       const editor::EditorMessage& message);

private:
    QSettings* m_settings;
    QString m_lastFolder;
};

} // namespace quillane
