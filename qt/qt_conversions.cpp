/*
 * Carries colours, pixels, regions and font descriptions between the platform types and Qt's.
 * Pixels leave a surface either as a view on its memory or as a copy made from that view, while
 * pictures are converted pixel by pixel in both directions, with alpha carried only for icons. No
 * function keeps state between calls.
 */
#include "qt/qt_conversions.h"

#include "platform/region.h"
#include "platform/surface.h"
#include "platform/units.h"

#include <QFontInfo>

namespace qtui {

QColor toQColor(platform::Color color)
{
    return QColor(platform::redOf(color), platform::greenOf(color), platform::blueOf(color));
}

platform::Color fromQColor(const QColor& color)
{
    // A QColor may be held as HSV or another model, so it is brought to RGB first; alpha is
    // dropped.
    const QColor rgb = color.toRgb();
    return platform::rgb(rgb.red(), rgb.green(), rgb.blue());
}

QImage surfaceView(const platform::Surface& surface)
{
    static_assert(platform::Surface::toPixel(platform::rgb(1, 2, 3)) == qRgb(1, 2, 3),
                  "the surface keeps its pixels as Qt's RGB32");
    // The const pointer makes the view read-only: Qt copies the pixels before a write through the
    // image, so the surface is not changed.
    QImage view(reinterpret_cast<const uchar*>(surface.data()), surface.deviceWidth(),
                surface.deviceHeight(), surface.deviceWidth() * 4, QImage::Format_RGB32);
    view.setDevicePixelRatio(surface.scale());
    return view;
}

QImage toQImage(const platform::Surface& surface)
{
    return surfaceView(surface).copy();
}

QImage toQImage(const platform::Picture& picture)
{
    const bool icon = picture.kind == platform::Picture::Kind::Icon;
    QImage image(picture.width, picture.height,
                 icon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            const platform::Color c = picture.pixel(x, y);
            const std::size_t i = static_cast<std::size_t>(y * picture.width + x);
            // An icon whose alpha list is missing or short counts as opaque from there on.
            const int alpha = icon && i < picture.alpha.size() ? picture.alpha[i] : 255;
            line[x] = qRgba(platform::redOf(c), platform::greenOf(c), platform::blueOf(c), alpha);
        }
    }
    return image;
}

platform::PictureRef pictureFromImage(const QImage& image, std::string source)
{
    auto picture = std::make_shared<platform::Picture>();
    // Asked of the original image, since the ARGB32 copy has an alpha channel in every case and
    // would make every picture an icon.
    const bool icon = image.hasAlphaChannel();
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    picture->kind = icon ? platform::Picture::Kind::Icon : platform::Picture::Kind::Bitmap;
    picture->width = argb.width();
    picture->height = argb.height();
    picture->pixels.reserve(static_cast<std::size_t>(argb.width() * argb.height()));
    if (icon) {
        picture->alpha.reserve(picture->pixels.capacity());
    }
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            picture->pixels.push_back(
                platform::rgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
            if (icon) {
                picture->alpha.push_back(static_cast<std::uint8_t>(qAlpha(line[x])));
            }
        }
    }
    picture->himetricWidth = platform::himetricOfPixels(picture->width);
    picture->himetricHeight = platform::himetricOfPixels(picture->height);
    picture->source = std::move(source);
    return picture;
}

QRegion toQRegion(const platform::Region& region)
{
    QRegion out;
    for (const platform::Rect& r : region.rects()) {
        out += QRect(r.left, r.top, r.width(), r.height());
    }
    return out;
}

platform::FontDescription fontDescriptionOf(const QFont& font)
{
    platform::FontDescription d;
    d.face = font.family().toStdString();
    // Qt gives -1 as the point size of a font set in pixels; 16 pixels then become 16 * 72 / 96 =
    // 12 points.
    if (font.pointSizeF() > 0) {
        d.sizePoints = font.pointSizeF();
    } else {
        d.sizePoints = font.pixelSize() * 72.0 / platform::kPixelsPerInch;
    }
    d.weight = font.weight();
    // A semi-bold 600 stays below QFont::Bold, 700, so it keeps its weight but is not flagged
    // bold.
    d.bold = font.weight() >= QFont::Bold;
    d.italic = font.italic();
    d.underline = font.underline();
    d.strikethrough = font.strikeOut();
    return d;
}

} // namespace qtui
