/*
 * Turns a button's style, client size, caption and picture into geometry: focus rectangle, window
 * shape, and the places of caption and picture. LayoutCaption works on the shared ButtonState: it
 * measures and centres the caption, then calls PlacePicture, which reads the CaptionRect just
 * written. The client and picture sizes must therefore be in the state before layout. The
 * remaining functions depend on their arguments alone.
 */
#include "button/model/geometry.h"

#include "button/model/button_host.h"
#include "platform/ascii.h"
#include "platform/text_layout.h"

#include <cmath>

namespace button {
namespace {

platform::Region pixel(int x, int y)
{
    return platform::Region::fromRect({x, y, x + 1, y + 1});
}

// Length of the UTF-8 sequence that starts with `lead`; stray bytes count as one.
std::size_t sequenceLength(unsigned char lead)
{
    // The tests run from the highest lead byte down, because a four-byte lead such as 0xF0 would
    // also pass the lower thresholds.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

bool isLatin1Capital(std::string_view ch)
{
    // U+00C0 to U+00DE are encoded as 0xC3 followed by 0x80 to 0x9E. The casts matter where char
    // is signed: 0xC3 would compare as a negative number.
    if (ch.size() != 2 || static_cast<unsigned char>(ch[0]) != 0xC3) {
        return false;
    }
    const auto low = static_cast<unsigned char>(ch[1]);
    return low >= 0x80 && low <= 0x9E && low != 0x97; // U+00D7 is the multiplication sign
}

// `at` must lie inside the caption; a sequence cut off by its end gives a shorter key. U+00C4,
// stored as 0xC3 0x84, becomes 0xC3 0xA4, while letters beyond Latin-1 come back unchanged.
std::string keyAt(std::string_view caption, std::size_t at)
{
    std::string key(caption.substr(at, sequenceLength(static_cast<unsigned char>(caption[at]))));
    if (key.size() == 1) {
        key[0] = platform::asciiLower(key[0]);
    } else if (isLatin1Capital(key)) {
        // Latin-1 capitals lie 0x20 below their small letters.
        key[1] = static_cast<char>(key[1] + 0x20);
    }
    return key;
}

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

platform::Rect FocusRectFor(std::int32_t buttonType, const platform::Rect& client)
{
    if (buttonType >= StyleThinRaised && buttonType <= StyleOval) {
        return {client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
    }
    if (buttonType == StyleFramedGradient) {
        return {client.left + 6, client.top + 6, client.right - 4, client.bottom - 4};
    }
    return {client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
}

platform::Region ShapeRegionFor(std::int32_t buttonType, int w, int h)
{
    platform::Region shape = platform::Region::fromRect({0, 0, w, h});
    switch (buttonType) {
    case StyleOutlinedBevel:
    case StyleFramedGradient:
        for (const auto& p : {platform::Point{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            shape = shape.subtracted(pixel(p.x, p.y));
        }
        break;
    case StyleEtched:
        shape = shape.subtracted(pixel(w - 1, 0)).subtracted(pixel(0, h - 1));
        break;
    case StyleRoundedGradient:
    case StyleRoundedBevel:
        // Each corner loses an L of three pixels: the corner itself and its neighbour along either
        // edge.
        for (const auto& p : {platform::Point{0, 0},
                              {1, 0},
                              {0, 1},
                              {w - 2, 0},
                              {w - 1, 0},
                              {w - 1, 1},
                              {0, h - 1},
                              {1, h - 1},
                              {0, h - 2},
                              {w - 2, h - 1},
                              {w - 1, h - 1},
                              {w - 1, h - 2}}) {
            shape = shape.subtracted(pixel(p.x, p.y));
        }
        break;
    case StyleOval:
        shape = platform::Region::fromEllipse({0, 0, w, h});
        break;
    default:
        break;
    }
    return shape;
}

void LayoutCaption(ButtonState& s, const button::DrawContext& context)
{
    const int w = s.ClientWidth;
    const int h = s.ClientHeight;
    const int pw = s.PictureWidth;
    const int ph = s.PictureHeight;
    // CaptionRectDown serves here as working space for the room left to the caption; its final
    // value is set at the end.
    switch (s.PicturePosition) {
    case PicLeftOfCaption:
        s.CaptionRectDown = {pw + 1, 1, w - 2, h - 2};
        break;
    case PicRightOfCaption:
        s.CaptionRectDown = {1, 1, w - 2 - pw, h - 2};
        break;
    case PicAboveCaption:
        s.CaptionRectDown = {1, ph + 1, w - 2, h - 2};
        break;
    case PicBelowCaption:
        s.CaptionRectDown = {1, 1, w - 2, h - 2 - ph};
        break;
    case PicBehindCaption:
        s.CaptionRectDown = {1, 1, w - 2, h - 2};
        break;
    default:
        // Measured where the previous layout left it.
        break;
    }

    platform::Rect measured = s.CaptionRectDown;
    platform::drawText(&context.surface, context.font, s.Caption, measured,
                       platform::TextCalcRect | platform::TextWordBreak);
    s.CaptionRect = measured;
    s.CaptionWidth = measured.width();
    s.CaptionHeight = measured.height();

    const int r = measured.right;
    const int b = measured.bottom;
    int dx = 0;
    int dy = 0;
    // The offset is half the space beyond the caption's far edge. A picture to the right or below
    // is not yet counted in that edge, so its size and a gap of 4 come off first. With w 100, pw
    // 16 and a caption measured from 1 to 41, PicRightOfCaption gives dx (100 - 41 - 16 - 4) / 2 =
    // 19: the caption spans 20 to 60 and the picture 64 to 80.
    switch (s.PicturePosition) {
    case PicRightOfCaption:
        dx = (w - r - pw - 4) / 2;
        dy = (h - b) / 2;
        break;
    case PicBelowCaption:
        dx = (w - r) / 2;
        dy = (h - b - ph - 4) / 2;
        break;
    case PicLeftOfCaption:
    case PicAboveCaption:
    case PicBehindCaption:
        dx = (w - r) / 2;
        dy = (h - b) / 2;
        break;
    default:
        break;
    }
    s.CaptionRect = s.CaptionRect.translated(dx, dy);
    s.CaptionRectDown = s.CaptionRect.translated(1, 1);
    PlacePicture(s);
}

void PlacePicture(ButtonState& s)
{
    // Without a picture, PictureX and PictureY keep their old values.
    if (!s.PictureNormal && !s.PictureOver) {
        return;
    }
    // With no visible caption there is nothing to stand beside, so the picture is centred whatever
    // its position setting.
    if (isBlank(s.Caption) || s.PicturePosition == PicBehindCaption) {
        s.PictureX = (s.ClientWidth - s.PictureWidth) / 2;
        s.PictureY = (s.ClientHeight - s.PictureHeight) / 2;
        return;
    }
    const platform::Rect& c = s.CaptionRect;
    switch (s.PicturePosition) {
    case PicLeftOfCaption:
        s.PictureX = c.left - s.PictureWidth - 4;
        s.PictureY = (s.ClientHeight - s.PictureHeight) / 2;
        break;
    case PicRightOfCaption:
        s.PictureX = c.right + 4;
        s.PictureY = (s.ClientHeight - s.PictureHeight) / 2;
        break;
    case PicAboveCaption:
        s.PictureX = (s.ClientWidth - s.PictureWidth) / 2;
        s.PictureY = c.top - s.PictureHeight - 2;
        break;
    case PicBelowCaption:
        s.PictureX = (s.ClientWidth - s.PictureWidth) / 2;
        s.PictureY = c.bottom + 2;
        break;
    default:
        break;
    }
}

std::string AccessKeyOf(std::string_view caption)
{
    if (caption.size() <= 1) {
        return {};
    }
    const std::size_t a = caption.find('&');
    if (a == std::string_view::npos || a + 1 >= caption.size()) {
        return {};
    }
    if (caption[a + 1] != '&') {
        return keyAt(caption, a + 1);
    }
    // "Save && E&xit" has its pair at 5 and 6; the search resumes at 7, finds the "&" at 9 and
    // returns "x".
    const std::size_t c = caption.find('&', a + 2);
    if (c == std::string_view::npos || c + 1 >= caption.size() || caption[c + 1] == '&') {
        return {};
    }
    return keyAt(caption, c + 1);
}

int RoundHalfEven(double value)
{
    const double nearest = std::round(value);
    // std::round takes halves away from zero, so an exact half is rounded at half its size and
    // doubled: 2.5 gives 2 * round(1.25) = 2 and 3.5 gives 2 * round(1.75) = 4. The result must
    // fit an int.
    if (std::abs(value - std::trunc(value)) == 0.5) {
        return static_cast<int>(2.0 * std::round(value / 2.0));
    }
    return static_cast<int>(nearest);
}

} // namespace button
