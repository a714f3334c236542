#include "app/facet-tools/whole_file.h"

#include <QBuffer>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace facet_tools {

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so that a short write (a full disk, a file size limit) shows at the write
    // itself rather than vanishing in the flush at the end.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
    errno = 0;
    const qint64 written = file.write(bytes);
    // A write the disk took only part of reports no error of its own; the system's reason for
    // the rest is in errno.
    const int shortBy = errno;
    if (written == bytes.size() && file.commit()) {
        return;
    }
    std::string why = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                      : shortBy != 0                       ? std::strerror(shortBy)
                                                           : "the disk took only part of it";
    file.cancelWriting();
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + why);
}

void WriteWholePng(const QString& path, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString() +
                                 ": the picture could not be encoded as PNG");
    }
    WriteWholeFile(path, bytes);
}

} // namespace facet_tools
