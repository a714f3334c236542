#include "app/quillane/program.h"

#include <QFile>

#include <stdexcept>

namespace quillane {

platform::StoredData LoadForm1Data(const platform::PictureLoader* loader)
{
    QFile file(":/quillane/form1.txt");
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the window's stored data is missing from the program");
    }
    const QByteArray text = file.readAll();
    return platform::StoredData::parse(std::string_view(text.constData(), text.size()), loader);
}

Program::Program()
    : m_window(std::make_unique<qtui::Form1Window>(LoadForm1Data(&m_loader), m_dialogs))
{
}

} // namespace quillane
