#pragma once

#include "button/model/button_state.h"
#include "button/render/frame_look.h"

namespace button {

class StyleCanvas;

enum class GradientOrder { Downward, Upward };

// One line per client row, from `start` shifted by nothing down to -depth.
void PaintGradient(StyleCanvas& canvas, RgbColor start, int depth, bool proportionalBlue,
                   GradientOrder order);

// The shift amount of gradient line i (1 to height); the step is single
// precision on purpose, which decides the rounding near halves.
int GradientAmount(int depth, int height, int i);

// Style 3: gradient face, fixed dark-blue frame, coloured edges for hover and focus.
void PaintRoundedGradient(StyleCanvas& canvas, FrameLook look);
// Style 14: gradient face with a thick highlight, bold caption for the default button.
void PaintFramedGradient(StyleCanvas& canvas, FrameLook look);

} // namespace button
