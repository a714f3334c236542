/*
 * Paints small pictures in code and serves them by fixed references, leaving other references to
 * the file loader. Each load of a drawn picture paints it afresh and passes it on with its
 * reference. The reference strings are repeated in the list, the display names and the loader, so
 * a new picture has to be added to all three.
 */
#include "app/facet-tools/gallery_pictures.h"

#include "qt/qt_conversions.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>
#include <string>

namespace facet_tools {
namespace {

constexpr int kSize = 32;
// The button's default MaskColor, which the bitmaps leave around their shape.
const QColor kMaskColour(0xC0, 0xC0, 0xC0);

// RGB32 has no alpha, so the mask colour marks what lies outside the disc.
QImage disc(const QColor& body, const QColor& rim)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kMaskColour);
    QPainter p(&image);
    // Smoothed edges would blend into the mask colour, and those mixed pixels would no longer
    // match it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(rim, 2));
    p.setBrush(body);
    p.drawEllipse(QRect(3, 3, 25, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(9, 8, 7, 6));
    return image;
}

QImage star()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPolygonF points;
    // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The first
    // points straight up, at (16, 1.5).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 15.0 : 6.5;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points << QPointF(16 + radius * std::cos(angle), 16.5 + radius * std::sin(angle));
    }
    QPainter p(&image);
    // Smoothing works here because edge pixels can be partly transparent.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(150, 90, 0), 1.5));
    p.setBrush(QColor(255, 200, 40));
    p.drawPolygon(points);
    return image;
}

} // namespace

QStringList GalleryPictureLoader::references()
{
    return {"gallery:disc", "gallery:disc-over", "gallery:star"};
}

QString GalleryPictureLoader::displayName(const QString& reference)
{
    if (reference == "gallery:disc") {
        return "Blue disc (bitmap)";
    }
    if (reference == "gallery:disc-over") {
        return "Orange disc (bitmap)";
    }
    if (reference == "gallery:star") {
        return "Star (icon)";
    }
    // An unknown reference is shown as it is.
    return reference;
}

platform::PictureRef GalleryPictureLoader::load(std::string_view reference) const
{
    const std::string text(reference);
    if (text == "gallery:disc") {
        return qtui::pictureFromImage(disc(QColor(40, 90, 210), QColor(10, 30, 90)), text);
    }
    if (text == "gallery:disc-over") {
        return qtui::pictureFromImage(disc(QColor(240, 130, 20), QColor(110, 50, 0)), text);
    }
    if (text == "gallery:star") {
        return qtui::pictureFromImage(star(), text);
    }
    return m_files.load(reference);
}

} // namespace facet_tools
