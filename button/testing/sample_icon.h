#pragma once

#include "platform/picture.h"

#include <cstdlib>
#include <memory>

namespace button {

// A 32 x 32 icon drawn in code: a blue disk-like body with a white label, a
// grey shutter, a dark rim and transparent surroundings and cut corner, so
// that mask, silhouette and greyscale looks all show something.
inline platform::PictureRef sampleIcon()
{
    constexpr int kSize = 32;
    auto icon = std::make_shared<platform::Picture>();
    icon->kind = platform::Picture::Kind::Icon;
    icon->width = kSize;
    icon->height = kSize;
    icon->himetricWidth = 847; // 32 pixels at 96 per inch
    icon->himetricHeight = 847;
    icon->pixels.assign(kSize * kSize, 0);
    icon->alpha.assign(kSize * kSize, 0);
    for (int y = 2; y < 30; ++y) {
        for (int x = 2; x < 30; ++x) {
            if (x + (29 - y) > 52 && y < 8) {
                continue; // the cut top-right corner
            }
            platform::Color c = platform::rgb(40, 80, 200);
            if (x == 2 || y == 29 || x == 29 || y == 2 || x + (29 - y) == 52) {
                c = platform::rgb(10, 20, 70);
            } else if (y >= 17 && y <= 26 && x >= 7 && x <= 24) {
                c = (y == 19 || y == 22) ? platform::rgb(150, 150, 160)
                                         : platform::rgb(250, 250, 250);
            } else if (y >= 4 && y <= 10 && x >= 9 && x <= 21) {
                c = (x >= 17 && x <= 19) ? platform::rgb(40, 40, 50) : platform::rgb(190, 195, 205);
            }
            icon->pixels[y * kSize + x] = c;
            icon->alpha[y * kSize + x] = 255;
        }
    }
    return icon;
}

} // namespace button
