#include "qt/qt_picture_loader.h"

#include "platform/hand_cursor.h"
#include "qt/qt_conversions.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <stdexcept>
#include <string>

namespace qtui {

platform::PictureRef QtPictureLoader::load(std::string_view reference) const
{
    if (reference == platform::kHandCursorReference) {
        return platform::handCursorPicture();
    }
    const std::string text(reference);
    QString path = QString::fromStdString(text);
    if (text.rfind("res:", 0) == 0) {
        path = ":/" + path.mid(4);
    } else if (text.rfind("file:", 0) == 0) {
        path = path.mid(5);
    }
    // Only a regular file is read: a FIFO would block the read until another process wrote to it.
    const QFileInfo file(path);
    if (!path.startsWith(":/") && file.exists() && !file.isFile()) {
        throw std::runtime_error("cannot load picture " + text + ": not a regular file");
    }
    QImageReader reader(path, "png");
    const QImage image = reader.read();
    if (image.isNull()) {
        throw std::runtime_error("cannot load picture " + text + ": " +
                                 reader.errorString().toStdString());
    }
    return pictureFromImage(image, text);
}

} // namespace qtui
