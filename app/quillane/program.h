#pragma once

// The editor program: the window built from its compiled-in stored data, with the real dialogs.

#include "app/quillane/form1_window.h"
#include "app/quillane/modal_dialogs.h"
#include "platform/stored_data.h"
#include "qt/qt_picture_loader.h"

#include <memory>

namespace quillane {

// The compiled-in stored data of Form1; pictures are read through loader.
platform::StoredData LoadForm1Data(const platform::PictureLoader* loader);

// Needs a QApplication. Throws std::exception when the window cannot be built.
class Program {
public:
    Program();

    qtui::Form1Window& window() { return *m_window; }

private:
    qtui::QtPictureLoader m_loader;
    qtui::ModalDialogs m_dialogs;
    std::unique_ptr<qtui::Form1Window> m_window;
};

} // namespace quillane
