#pragma once

#include "platform/color.h"
#include "platform/font_description.h"
#include "platform/picture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>

namespace platform {
class Region;
class Surface;
} // namespace platform

// Conversions between the platform types (colours 0x00BBGGRR, surfaces,
// regions, pictures) and Qt's.
namespace qtui {

QColor toQColor(platform::Color color);
platform::Color fromQColor(const QColor& color);

// The surface's own pixels as an RGB32 image, without a copy or a
// conversion: its device pixels, with the surface's scale as its device pixel
// ratio. Valid while the surface keeps its size.
QImage surfaceView(const platform::Surface& surface);
// An independent copy in Qt's RGB32.
QImage toQImage(const platform::Surface& surface);
// Icons keep their transparency.
QImage toQImage(const platform::Picture& picture);
// A picture of the image's pixels; an image with an alpha channel becomes an
// icon, any other a bitmap. HIMETRIC sizes are those of 96 pixels per inch.
platform::PictureRef pictureFromImage(const QImage& image, std::string source);

QRegion toQRegion(const platform::Region& region);

// The description of a QFont, its size in points at 96 pixels per inch.
platform::FontDescription fontDescriptionOf(const QFont& font);

} // namespace qtui
