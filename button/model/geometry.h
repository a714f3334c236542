#pragma once

#include "button/model/button_state.h"
#include "platform/geometry.h"
#include "platform/region.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace button {

struct DrawContext;

// `client` inset by 3 (styles 7 to 13), by 5 and moved (1, 1) (style 14), or
// by 4 pixels.
platform::Rect FocusRectFor(std::int32_t buttonType, const platform::Rect& client);

// The window shape of a width x height control of the given style.
platform::Region ShapeRegionFor(std::int32_t buttonType, int width, int height);

// Measures the caption in the room its picture leaves and centres it: sets
// CaptionRect, CaptionRectDown, CaptionWidth, CaptionHeight, then places the
// picture.
void LayoutCaption(ButtonState& state, const button::DrawContext& context);

// PictureX and PictureY from CaptionRect and the picture size.
void PlacePicture(ButtonState& state);

// The lower-case access-key character that an "&" marks in `caption`, or
// empty. One doubled "&&" is skipped; a second one ends the search.
std::string AccessKeyOf(std::string_view caption);

// Nearest integer, halves to even.
int RoundHalfEven(double value);

} // namespace button
