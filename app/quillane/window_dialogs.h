#pragma once

#include "editor/editor_view.h"

#include <QString>
#include <QStringList>

#include <string_view>

class QWidget;

namespace quillane {

// The modal dialogs a window shows. The program shows the real ones (ModalDialogs); tests answer
// them themselves.
class WindowDialogs {
public:
    virtual ~WindowDialogs() = default;

    // The chosen file's full path, or the empty text when the user cancels.
    virtual QString openFile(QWidget* parent, const QStringList& nameFilters,
                             const QString& title) = 0;
    // Returns when the user has closed the box.
    virtual void message(QWidget* parent, const editor::EditorMessage& message) = 0;
    // True when the user answers Yes. The default asks with a question box.
    virtual bool ask(QWidget* parent, const QString& title, const QString& question);
    // What becomes of a change not saved. The default asks with Save, Discard and Cancel, Cancel
    // the default button.
    virtual editor::UnsavedChoice askUnsaved(QWidget* parent, const QString& title,
                                             const QString& question);
    // The path of a file to write, or the empty text when the user cancels. The default shows
    // a save dialog, which does not ask about a file that is there: the writer refuses it.
    virtual QString saveFile(QWidget* parent, const QStringList& nameFilters, const QString& title);
};

// Qt's name filters for "description|pattern|description|pattern" (patterns separated by ';'):
// "GBA ROM (*.gba)|*.gba" gives "GBA ROM (*.gba)", "Pictures|*.png;*.bmp" gives
// "Pictures (*.png *.bmp)".
QStringList NameFilters(std::string_view filter);

} // namespace quillane
