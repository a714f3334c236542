#pragma once

#include "button/model/button_state.h"
#include "platform/geometry.h"

#include <optional>

namespace button {

// Where the drawings of the records `before` and `after` can differ when both are drawn in one
// look (state byte) with the same host answers and they differ in nothing but where the caption
// and the picture go: the caption text, its rectangles and the picture's place, all a caption
// change moves. The area holds every pixel the caption, its effect copies, the frame some styles
// draw around it and every copy of the picture put on either drawing, within the client area;
// outside it both drawings are the same pixels, so a redraw of `after` over the drawing of
// `before` need draw only there. None when the records differ in anything else, or the style
// lays out or draws what it draws from more than the record (the captured background, the bold
// caption of a default button).
std::optional<platform::Rect> CaptionChangeArea(const ButtonState& before,
                                                const ButtonState& after);

} // namespace button
