#pragma once

#include "button/render/frame_look.h"

namespace button {

class StyleCanvas;

// Style 4: rounded corners drawn pixel by pixel, a deep three-ring pushed look.
void PaintRoundedBevel(StyleCanvas& canvas, FrameLook look);
// Style 5: etched frame; marks focus with its own frame around the caption.
void PaintEtched(StyleCanvas& canvas, FrameLook look);
// Style 13: an ellipse.
void PaintOval(StyleCanvas& canvas, FrameLook look);

} // namespace button
