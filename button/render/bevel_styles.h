#pragma once

#include "button/render/frame_look.h"

namespace button {

class StyleCanvas;

// Styles 1, 2, 6, 7, 8 and 12: frames made of bevel rings and outlines.
void PaintOutlinedBevel(StyleCanvas& canvas, FrameLook look);
void PaintDoubleBevel(StyleCanvas& canvas, FrameLook look);
void PaintLightBevel(StyleCanvas& canvas, FrameLook look);
// Styles 7, 8 and 12 share one drawing, told apart by ButtonType.
void PaintThinBevel(StyleCanvas& canvas, FrameLook look);

} // namespace button
