#pragma once

#include "platform/geometry.h"

#include <string_view>

namespace platform {

class Font;
class Surface;

// Format flags, with the values of the classic DrawText call.
enum TextFormat : unsigned {
    TextCenter = 0x1,
    TextVCenter = 0x4,
    TextWordBreak = 0x10,
    TextNoClip = 0x100,
    TextCalcRect = 0x400,
};

// The one text layout routine. With TextCalcRect it only measures: `rect`
// keeps left and top and gets right and bottom so that it just encloses the
// text (surface may be null). Otherwise the text is drawn into `surface` in
// its current text colour, glyphs only, clipped to `rect`. "&" marks the next
// character as underlined and takes no room; "&&" is one "&"; CR/LF break
// lines. Lines are centred with TextCenter, else start at the left; the first
// line is at the top (TextVCenter centres only single-line text, which this
// routine has no flag for, so it never applies). With TextWordBreak lines
// break at blanks within the width and a longer word stands on its own line.
// TextNoClip draws outside `rect` too. Returns the height of the text.
int drawText(Surface* surface, const Font& font, std::string_view text, Rect& rect,
             unsigned format);

} // namespace platform
