#pragma once

#include <QImage>

namespace qtui {

// The picture with every pixel of the mask colour made transparent, as ARGB32: how a picture
// stored on its mask colour becomes an icon for the window system.
QImage MaskedImage(const QImage& picture, QRgb maskColor);

} // namespace qtui
