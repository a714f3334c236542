#include "qt/qt_picture_loader.h"

#include "button/model/hand_cursor.h"
#include "qt/qt_conversions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <stdexcept>
#include <string>
#include <vector>

namespace qtui {

platform::PictureRef QtPictureLoader::load(std::string_view reference) const
{
    if (reference == button::kHandCursorReference) {
        return button::handCursorPicture();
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
    // Buttons that show one picture share it while any of them holds it; a
    // file changed since is read again.
    struct Loaded {
        std::string reference;
        QDateTime modified;
        qint64 size;
        std::weak_ptr<const platform::Picture> picture;
    };
    static std::vector<Loaded> loaded;
    std::erase_if(loaded, [](const Loaded& entry) { return entry.picture.expired(); });
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    for (const Loaded& entry : loaded) {
        if (entry.reference == text && entry.modified == modified && entry.size == size) {
            return entry.picture.lock();
        }
    }
    QImageReader reader(path, "png");
    const QImage image = reader.read();
    if (image.isNull()) {
        throw std::runtime_error("cannot load picture " + text + ": " +
                                 reader.errorString().toStdString());
    }
    platform::PictureRef picture = pictureFromImage(image, text);
    loaded.push_back({text, modified, size, picture});
    return picture;
}

} // namespace qtui
