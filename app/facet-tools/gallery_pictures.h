#pragma once

#include "platform/picture_loader.h"
#include "qt/qt_picture_loader.h"

#include <QString>
#include <QStringList>

namespace facet_tools {

// The gallery's own pictures, drawn in code and stored as "gallery:NAME":
// "disc" and "disc-over", 32 x 32 bitmaps on the default mask colour, and
// "star", a 32 x 32 icon with transparency. Every other reference goes to
// the Qt loader (PNG files and resources).
class GalleryPictureLoader : public platform::PictureLoader {
public:
    platform::PictureRef load(std::string_view reference) const override;

    // The references of the drawn pictures, with a name for a menu.
    static QStringList references();
    static QString displayName(const QString& reference);

private:
    qtui::QtPictureLoader m_files;
};

} // namespace facet_tools
