#pragma once

#include "platform/font.h"

namespace platform {

// A deterministic font for tests: every character advances by the same width
// and is drawn as a solid block (a space draws nothing), so layout and pixel
// results are exact and need no display.
class TestFont : public Font {
public:
    explicit TestFont(int advance = 6, int lineHeight = 13, int ascent = 10);

    int lineHeight() const override { return m_lineHeight; }
    int ascent() const override { return m_ascent; }
    int advance(std::string_view run) const override;
    void drawRun(Surface& surface, int x, int y, std::string_view run, Color color,
                 const Rect& clip) const override;
    int underlinePosition() const override { return m_ascent + 1; }
    int underlineThickness() const override { return 1; }

private:
    int m_advance;
    int m_lineHeight;
    int m_ascent;
};

} // namespace platform
