#pragma once

#include <QBrush>
#include <QPalette>
#include <QString>

namespace facet {
class FacetButtonWidget;
} // namespace facet

namespace qtui {
using facet::FacetButtonWidget;
}

namespace facet_tools {
class GalleryPictureLoader;
}

namespace facet_gallery {

constexpr int kStyleCount = 14;
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 40;

// "1 Outlined bevel" .. "14 Framed gradient".
QString StyleName(int style);
// "style-03-rounded-gradient.png"
QString SnapshotFileName(int style);

// A green checkerboard for the buttons' parent, so that the see-through
// style shows what it sees through; light, or dark for the dark palette.
QBrush CheckerBrush(bool dark = false);

// The palette of a dark desktop, for the gallery's light/dark switch.
QPalette DarkPalette();

// The look the gallery starts with: the custom scheme with a warm face that
// turns blue under the pointer, the disc left of "&Save".
void ApplyGalleryLook(qtui::FacetButtonWidget& button,
                      const facet_tools::GalleryPictureLoader& pictures);

} // namespace facet_gallery
