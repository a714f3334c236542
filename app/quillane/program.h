#pragma once

// The editor program: the window built from its compiled-in stored data, with the real dialogs,
// in the main window with its menus.

#include "app/quillane/form1_window.h"
#include "app/quillane/main_window.h"
#include "app/quillane/modal_dialogs.h"
#include "platform/stored_data.h"
#include "qt/qt_picture_loader.h"

#include <QString>

#include <memory>

class QSettings;

namespace quillane {

// The compiled-in stored data of Form1; pictures are read through loader.
platform::StoredData LoadForm1Data(const platform::PictureLoader* loader);

// The path of a ROM named on the command line: a relative path is taken from the working folder,
// and a file: URL (as some desktops pass) is turned into its path.
QString RomArgument(const QString& argument);

// Needs a QApplication; settings must outlive it. Throws std::exception when the window cannot
// be built.
class Program {
public:
    explicit Program(QSettings& settings);

    MainWindow& window() { return *m_window; }
    quillane::Form1Window& form() { return m_window->form(); }

private:
    qtui::QtPictureLoader m_loader;
    quillane::ModalDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace quillane
