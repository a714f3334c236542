#include "app/facet-gallery/gallery_look.h"

#include "app/facet-gallery/gallery_pictures.h"
#include "button/model/facet_button.h"
#include "qt/facet_button_widget.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace facet_gallery {
namespace {

constexpr std::array<const char*, kStyleCount> kNames = {
    "Outlined bevel", "Double bevel",    "Rounded gradient",
    "Rounded bevel",  "Etched",          "Light bevel",
    "Thin raised",    "Hover thin",      "Hover highlight",
    "Picture only",   "Transparent",     "Hover bevel",
    "Oval",           "Framed gradient",
};

} // namespace

QString StyleName(int style)
{
    if (style < 1 || style > kStyleCount) {
        return QString::number(style);
    }
    return QString("%1 %2").arg(style).arg(kNames[static_cast<std::size_t>(style - 1)]);
}

QString SnapshotFileName(int style)
{
    QString name = QString(kNames[static_cast<std::size_t>(style - 1)]).toLower();
    name.replace(' ', '-');
    return QString("style-%1-%2.png").arg(style, 2, 10, QChar('0')).arg(name);
}

QBrush CheckerBrush()
{
    QPixmap tile(16, 16);
    tile.fill(QColor(200, 214, 200));
    QPainter p(&tile);
    p.fillRect(0, 0, 8, 8, QColor(170, 196, 170));
    p.fillRect(8, 8, 8, 8, QColor(170, 196, 170));
    return QBrush(tile);
}

void ApplyGalleryLook(qtui::FacetButtonWidget& widget, const GalleryPictureLoader& pictures)
{
    button::FacetButton& b = widget.button();
    b.setColorScheme(button::SchemeCustom);
    b.setBackColor(0xBECED6); // 0x00BBGGRR: a warm grey-beige
    b.setBackOver(0xF0D6BE);
    b.setForeColor(0x000000);
    b.setForeOver(0xA02800);
    b.setCaption("&Save");
    b.setPictureNormal(pictures.load("gallery:disc"));
}

} // namespace facet_gallery
