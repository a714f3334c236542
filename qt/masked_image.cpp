/*
 * Works on a converted copy, so the source picture stays as it was, and compares red, green and
 * blue only, whatever alpha a pixel has.
 */
#include "qt/masked_image.h"

namespace qtui {

QImage MaskedImage(const QImage& picture, QRgb maskColor)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = maskColor | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] | 0xFF000000u) == mask) {
                row[x] = 0;
            }
        }
    }
    return image;
}

} // namespace qtui
