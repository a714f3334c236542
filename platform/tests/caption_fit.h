#pragma once

// The property that ties measuring and drawing together: a caption drawn
// into the rectangle measured for it changes no pixel outside it, and without
// the clip its glyphs go no further than their own ink overhangs their
// advance (not at all for the test font). Shared by the core and Qt tests.

#include "platform/font.h"
#include "platform/surface.h"
#include "platform/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform::fit {

struct Outcome {
    Rect measured;
    int changed = 0;            // pixels the drawing changed
    int outside = 0;            // of those, pixels outside `measured`
    Point firstOutside;         // the first of them, row by row
    int reach = 0;              // how far past `measured` the unclipped drawing goes
    bool clipCutNothing = true; // clipped drawing == unclipped drawing
};

inline Outcome check(const Font& font, const std::string& caption, int width)
{
    constexpr Color kBackground = 0x808080;
    const int margin = 2 * font.lineHeight() + 8;
    Outcome out;
    out.measured = {margin, margin, margin + width, margin + 1};
    drawText(nullptr, font, caption, out.measured, TextCalcRect | TextWordBreak);
    const Rect& m = out.measured;

    const int w = m.left + std::max(m.width(), width) + margin;
    const int h = m.bottom + margin;
    constexpr unsigned kCaption = TextWordBreak | TextCenter | TextVCenter;
    Surface clipped(w, h, kBackground);
    Surface free(w, h, kBackground);
    for (Surface* s : {&clipped, &free}) {
        s->setTextColor(0);
    }
    Rect rect = m;
    drawText(&clipped, font, caption, rect, kCaption);
    rect = m;
    drawText(&free, font, caption, rect, kCaption | TextNoClip);

    // A row that neither drawing touched adds nothing, and is passed over whole: most rows are
    // margin, and there are thousands of captions and widths.
    const std::vector<Surface::Pixel> untouched(std::size_t(w), Surface::toPixel(kBackground));
    const std::size_t rowBytes = untouched.size() * sizeof(Surface::Pixel);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(w);
        if (std::memcmp(free.data() + row, untouched.data(), rowBytes) == 0 &&
            std::memcmp(clipped.data() + row, untouched.data(), rowBytes) == 0) {
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const Color drawn = free.pixel(x, y);
            const Color kept = clipped.pixel(x, y);
            if (drawn != kept) {
                out.clipCutNothing = false;
            }
            if (drawn != kBackground) {
                out.reach = std::max(
                    {out.reach, m.left - x, x - (m.right - 1), m.top - y, y - (m.bottom - 1)});
            }
            if (kept == kBackground) {
                continue;
            }
            ++out.changed;
            if (!m.contains(x, y) && out.outside++ == 0) {
                out.firstOutside = {x, y};
            }
        }
    }
    return out;
}

// Deterministic captions: button-like words, access keys, doubled
// ampersands, long words, several blanks, line breaks, non-ASCII letters.
inline std::vector<std::string> captions(int count)
{
    static const char* const kWords[] = {"Open",    "&Save",  "Add",  "Fish", "&&",
                                         "Chips",   "TM01",   "W",    "iiii", "MMMMMMMMMMMMMMMM",
                                         "Grün",    "Été",    "R&&D", "&x",   "quill,",
                                         "Pokémon", "(move)", "a",    "j",    "Wy",
                                         "ROM...",  "A&&B&c", "%",    "mw"};
    constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<std::string> out{"", "&Open", "Fish && Chips", "Save", " ", "&"};
    while (static_cast<int>(out.size()) < count) {
        std::string caption;
        const std::uint32_t words = 1 + next(6);
        for (std::uint32_t i = 0; i < words; ++i) {
            if (i > 0) {
                const std::uint32_t gap = next(12);
                caption += gap == 0 ? "\r\n" : gap == 1 ? "\n" : gap == 2 ? "  " : " ";
            }
            caption += kWords[next(kWordCount)];
        }
        out.push_back(caption);
    }
    return out;
}

inline std::vector<int> widths()
{
    return {0, 1, 7, 13, 24, 37, 60, 101, 158, 300};
}

} // namespace platform::fit
