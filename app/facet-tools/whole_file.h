#pragma once

// Files the button tools write are written whole or not at all: the bytes go to a temporary file
// beside the target, which replaces it only once every byte was written and flushed. A full disk
// or a folder that cannot be written leaves the target as it was and no temporary behind.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace facet_tools {

// Throws std::runtime_error "cannot write PATH: REASON".
void WriteWholeFile(const QString& path, const QByteArray& bytes);

// `image` as PNG, whole or not at all.
void WriteWholePng(const QString& path, const QImage& image);

} // namespace facet_tools
