#include "button/render/changed_area.h"

#include <algorithm>
#include <cstdint>

namespace button {
namespace {

// The caption's effect copies lie one pixel off its rectangles and the etched style's frame two
// left and right and one above and below; a picture's copies lie up to two pixels off its place.
constexpr std::int64_t kRoom = 2;

// The fields a caption change writes.
void takeCaptionPlace(ButtonState& to, const ButtonState& from)
{
    to.Caption = from.Caption;
    to.LastCaption = from.LastCaption;
    to.CaptionRect = from.CaptionRect;
    to.CaptionRectDown = from.CaptionRectDown;
    to.CaptionWidth = from.CaptionWidth;
    to.CaptionHeight = from.CaptionHeight;
    to.PictureX = from.PictureX;
    to.PictureY = from.PictureY;
}

struct Area {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;

    bool isEmpty() const { return right <= left || bottom <= top; }
};

Area grown(const platform::Rect& r)
{
    return {r.left - kRoom, r.top - kRoom, std::int64_t{r.right} + kRoom,
            std::int64_t{r.bottom} + kRoom};
}

void unite(Area& into, const Area& more)
{
    if (more.isEmpty()) {
        return;
    }
    if (into.isEmpty()) {
        into = more;
        return;
    }
    into = {std::min(into.left, more.left), std::min(into.top, more.top),
            std::max(into.right, more.right), std::max(into.bottom, more.bottom)};
}

void addDrawnPlaces(Area& area, const ButtonState& s)
{
    unite(area, grown(s.CaptionRect));
    unite(area, grown(s.CaptionRectDown));
    if (s.PictureNormal) {
        const std::int64_t x = s.PictureX;
        const std::int64_t y = s.PictureY;
        unite(area,
              {x - kRoom, y - kRoom, x + s.PictureWidth + kRoom, y + s.PictureHeight + kRoom});
    }
}

} // namespace

std::optional<platform::Rect> CaptionChangeArea(const ButtonState& before, const ButtonState& after)
{
    // The transparent style draws over a background captured apart from the record, and a
    // default button of the framed style lays its bold caption out anew.
    if (after.ButtonType == StyleTransparent || after.ButtonType == StyleFramedGradient) {
        return std::nullopt;
    }
    // A picture of no size of its own is drawn at the picture's size, which the record lacks.
    if (after.PictureWidth < 0 || after.PictureHeight < 0) {
        return std::nullopt;
    }
    ButtonState rest = after;
    takeCaptionPlace(rest, before);
    if (!(rest == before)) {
        return std::nullopt;
    }
    Area area{0, 0, 0, 0};
    addDrawnPlaces(area, before);
    addDrawnPlaces(area, after);
    const Area client{0, 0, std::max(after.ClientWidth, 0), std::max(after.ClientHeight, 0)};
    const Area inside{std::max(area.left, client.left), std::max(area.top, client.top),
                      std::min(area.right, client.right), std::min(area.bottom, client.bottom)};
    if (inside.isEmpty()) {
        return platform::Rect{};
    }
    return platform::Rect{static_cast<int>(inside.left), static_cast<int>(inside.top),
                          static_cast<int>(inside.right), static_cast<int>(inside.bottom)};
}

} // namespace button
