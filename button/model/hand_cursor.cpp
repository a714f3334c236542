/*
 * Draws a pointing-hand icon from a character map into pixel and alpha arrays and hands out one
 * shared picture of it.
 */
#include "button/model/hand_cursor.h"

#include <array>
#include <string_view>

namespace button {

using platform::Picture;
using platform::PictureRef;

namespace {

constexpr int kSize = 32;
// 32 pixels at 96 pixels per inch, in 0.01 mm.
constexpr int kSizeHimetric = 847;

// 'X' outline, 'o' fill, anything else transparent.
// clang-format off
constexpr std::array<std::string_view, 21> kHand = {
    "      XX",
    "     XooX",
    "     XooX",
    "     XooX",
    "     XooX",
    "     XooXXX",
    "     XooXooXXX",
    "     XooXooXooXX",
    "  XX XooXooXooXoX",
    " XooXXooooooooXoX",
    " XoooXoooooooooooX",
    "  XooXoooooooooooX",
    "   XoXoooooooooooX",
    "   XoooooooooooooX",
    "    XooooooooooooX",
    "    XoooooooooooX",
    "     XooooooooooX",
    "     XoooooooooX",
    "      XooooooooX",
    "      XooooooooX",
    "      XXXXXXXXXX",
};
// clang-format on

PictureRef drawHand()
{
    auto picture = std::make_shared<Picture>();
    picture->kind = Picture::Kind::Icon;
    picture->width = kSize;
    picture->height = kSize;
    picture->himetricWidth = kSizeHimetric;
    picture->himetricHeight = kSizeHimetric;
    // The map is smaller than the icon and its rows vary in length, so whatever it does not reach
    // stays at alpha 0, transparent.
    picture->pixels.assign(kSize * kSize, 0);
    picture->alpha.assign(kSize * kSize, 0);
    picture->source = std::string(kHandCursorReference);
    for (std::size_t y = 0; y < kHand.size(); ++y) {
        for (std::size_t x = 0; x < kHand[y].size(); ++x) {
            const char c = kHand[y][x];
            if (c != 'X' && c != 'o') {
                continue;
            }
            // Row 5, column 6 lands at 5 * 32 + 6 = 166; both arrays share this index.
            const std::size_t at = y * kSize + x;
            picture->pixels[at] = c == 'X' ? 0x000000 : 0xFFFFFF;
            picture->alpha[at] = 255;
        }
    }
    return picture;
}

} // namespace

PictureRef handCursorPicture()
{
    // A local static is initialised once, on the first call, even when several threads arrive
    // together.
    static const PictureRef hand = drawHand();
    return hand;
}

} // namespace button
