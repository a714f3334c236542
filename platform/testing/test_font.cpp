#include "platform/testing/test_font.h"

#include "platform/surface.h"
#include "platform/utf8.h"

#include <algorithm>

namespace platform {

TestFont::TestFont(int advance, int lineHeight, int ascent)
    : m_advance(advance), m_lineHeight(lineHeight), m_ascent(ascent)
{
}

int TestFont::advance(std::string_view run) const
{
    return m_advance * static_cast<int>(utf8CharCount(run));
}

void TestFont::drawRun(Surface& surface, int x, int y, std::string_view run, Color color,
                       const Rect& clip) const
{
    // A block from the line top down to the baseline, one column narrower than
    // the advance so that neighbouring glyphs stay apart.
    const int glyphWidth = std::max(m_advance - 1, 1);
    for (std::size_t pos = 0; pos < run.size(); pos += utf8CharLength(run, pos), x += m_advance) {
        if (run[pos] != ' ') {
            surface.fillRect(Rect{x, y, x + glyphWidth, y + m_ascent}.intersected(clip), color);
        }
    }
}

} // namespace platform
