/*
 * Builds the editor window from the stored data compiled into the program and hands it to the main
 * window, with one set of dialogs for both.
 */
#include "app/quillane/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <stdexcept>

namespace quillane {

platform::StoredData LoadForm1Data(const platform::PictureLoader* loader)
{
    QFile file(":/quillane/form1.txt");
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the window's stored data is missing from the program");
    }
    const QByteArray text = file.readAll();
    // The view only points into text's buffer, so text must stay alive until parse returns.
    return platform::StoredData::parse(std::string_view(text.constData(), text.size()), loader);
}

QString RomArgument(const QString& argument)
{
    const QUrl url(argument);
    // A plain path is not a local file URL and goes on unchanged.
    const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

Program::Program(QSettings& settings) : m_dialogs(&settings)
{
    auto form = std::make_unique<quillane::Form1Window>(LoadForm1Data(&m_loader), m_dialogs);
    m_window = std::make_unique<MainWindow>(form.release(), m_dialogs, settings, &m_dialogs);
}

} // namespace quillane
