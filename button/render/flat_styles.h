#pragma once

#include "button/render/frame_look.h"

namespace button {

class StyleCanvas;

// Style 9: flat until the pointer lights it up.
void PaintHoverHighlight(StyleCanvas& canvas, FrameLook look);
// Style 11: the captured parent background under the caption.
void PaintTransparent(StyleCanvas& canvas, FrameLook look);

} // namespace button
