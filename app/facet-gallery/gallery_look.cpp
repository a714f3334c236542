/*
 * Supplies what the gallery shows around and on its buttons: style texts, the checkered wall
 * brush, a dark palette and the settings a button starts with. The text functions take a style
 * number counted from one and look it up in a shared table. Nothing here keeps state between
 * calls, so the functions can run in any order, but the brush and the palette have to be built
 * anew for each switch between light and dark.
 */
#include "app/facet-gallery/gallery_look.h"

#include "app/facet-tools/gallery_pictures.h"
#include "button/model/facet_button.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace facet_gallery {
namespace {

// Style n is entry n - 1. A shorter list would still compile and leave null pointers at the end,
// so it has to grow together with kStyleCount.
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
    // A number outside the table becomes plain text, so 15 gives "15", and the table is not read.
    if (style < 1 || style > kStyleCount) {
        return QString::number(style);
    }
    return QString("%1 %2").arg(style).arg(kNames[static_cast<std::size_t>(style - 1)]);
}

QString SnapshotFileName(int style)
{
    // The style indexes the table directly here, so it has to be 1 to kStyleCount.
    QString name = QString(kNames[static_cast<std::size_t>(style - 1)]).toLower();
    name.replace(' ', '-');
    // Two digits keep the files in style order when sorted by name: style-02 comes before
    // style-10.
    return QString("style-%1-%2.png").arg(style, 2, 10, QChar('0')).arg(name);
}

QBrush CheckerBrush(bool dark)
{
    const QColor light = dark ? QColor(52, 66, 52) : QColor(200, 214, 200);
    const QColor deep = dark ? QColor(36, 50, 36) : QColor(170, 196, 170);
    QPixmap tile(16, 16);
    tile.fill(light);
    QPainter p(&tile);
    // Two 8-pixel squares on the diagonal of a 16-pixel tile continue the pattern across its edges
    // when the brush repeats it.
    p.fillRect(0, 0, 8, 8, deep);
    p.fillRect(8, 8, 8, 8, deep);
    return QBrush(tile);
}

QPalette DarkPalette()
{
    const QColor window(45, 45, 48);
    const QColor text(230, 230, 230);
    // Qt derives a full palette from this one colour; the lines below replace the roles that need
    // an exact shade.
    QPalette palette(window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::AlternateBase, QColor(40, 40, 43));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(58, 58, 64));
    palette.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    palette.setColor(QPalette::Light, QColor(90, 90, 98));
    palette.setColor(QPalette::Midlight, QColor(74, 74, 80));
    palette.setColor(QPalette::Mid, QColor(48, 48, 52));
    palette.setColor(QPalette::Dark, QColor(32, 32, 36));
    palette.setColor(QPalette::Shadow, QColor(8, 8, 8));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(58, 58, 64));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    palette.setColor(QPalette::Link, QColor(110, 170, 240));
    // The calls without a colour group wrote the disabled group too, so the grey for disabled text
    // has to be set after them.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    }
    return palette;
}

void ApplyGalleryLook(qtui::FacetButtonWidget& widget,
                      const facet_tools::GalleryPictureLoader& pictures)
{
    button::FacetButton& b = qtui::buttonOf(widget);
    b.setColorScheme(button::SchemeCustom);
    b.setBackColor(0xBECED6); // 0x00BBGGRR: a warm grey-beige
    // Red is the low byte: 0xF0D6BE is red 190, green 214, blue 240, a pale blue.
    b.setBackOver(0xF0D6BE);
    b.setForeColor(0x000000);
    b.setForeOver(0xA02800);
    b.setCaption("&Save");
    b.setPictureNormal(pictures.load("gallery:disc"));
}

} // namespace facet_gallery
