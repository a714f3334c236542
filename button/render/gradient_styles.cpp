/*
 * Draws two styles whose faces are vertical colour gradients, and supplies the gradient itself to
 * other code. Each style has one function per look, which lays down the face, the caption and the
 * edge lines in an order that decides which pixels win. PaintGradient() gets its row colours from
 * a small per-thread cache, filled through GradientAmount() and ShiftColor(). Most edge shades are
 * shifts from one base colour of the record, so they follow the button's colours, while the
 * rounded style's frame, hover and focus colours are fixed.
 */
#include "button/render/gradient_styles.h"

#include "button/render/style_canvas.h"

#include "button/model/colors.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace button {
namespace {

// Depths are how far the last gradient line is shifted from the start colour, whatever the
// button's height: 25 over 50 rows is half a unit a row.
constexpr int kRoundedDepth = 25;
constexpr int kFramedDepth = 58;

constexpr RgbColor kFrame = 0x733C00;
constexpr RgbColor kFrameCorner = 0x7B4D10;

// The constants below fill these fields by position, so reordering them would silently swap
// colours between edges.
struct EdgeColors {
    RgbColor ring;
    RgbColor bottom;
    RgbColor top;
    RgbColor second;
    RgbColor sides;
};

constexpr EdgeColors kHoverEdges{0x31B2FF, 0x0096E7, 0xCEF3FF, 0x8CDBFF, 0x6BCBFF};
constexpr EdgeColors kFocusEdges{0xE7AE8C, 0xEF826B, 0xFFE7CE, 0xF7D7BD, 0xF0D1B5};

// The four extra pixels sit diagonally inside the frame's corners and make it look rounded. In a
// 20 by 10 client they are (1, 1), (1, 8), (18, 1) and (18, 8).
void frameWithCorners(StyleCanvas& canvas, RgbColor frame, RgbColor corner)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.outline(0, 0, w, h, frame);
    canvas.pixel(1, 1, corner);
    canvas.pixel(1, h - 2, corner);
    canvas.pixel(w - 2, 1, corner);
    canvas.pixel(w - 2, h - 2, corner);
}

// The ring goes first because later lines cover part of it: the second line replaces its top row,
// leaving the ring visible at the left, right and bottom. The side lines run just inside it, in
// columns 2 and w - 3.
void colouredEdges(StyleCanvas& canvas, const EdgeColors& c)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.outline(1, 2, w - 2, h - 4, c.ring);
    canvas.line(2, h - 2, w - 2, h - 2, c.bottom);
    canvas.line(2, 1, w - 2, 1, c.top);
    canvas.line(1, 2, w - 1, 2, c.second);
    canvas.line(2, 3, 2, h - 3, c.sides);
    canvas.line(w - 3, 3, w - 3, h - 3, c.sides);
}

// Shades the inside of the frame from light at the top to dark at the bottom and right. Some lines
// share pixels and the later one wins: (1, 2) is first drawn with shift 10 by the top line, then
// with -5 by the left one.
void plainEdges(StyleCanvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const RgbColor bfc = canvas.state().BrightFaceColor;
    auto shade = [&](int amount) { return canvas.shift(bfc, amount, true); };
    canvas.line(2, h - 2, w - 2, h - 2, shade(-48));
    canvas.line(1, h - 3, w - 2, h - 3, shade(-32));
    canvas.line(w - 2, 2, w - 2, h - 2, shade(-36));
    canvas.line(w - 3, 3, w - 3, h - 3, shade(-24));
    canvas.line(2, 1, w - 2, 1, shade(16));
    canvas.line(1, 2, w - 2, 2, shade(10));
    canvas.line(1, 2, 1, h - 2, shade(-5));
    canvas.line(2, 3, 2, h - 3, shade(-10));
}

void roundedGradientUp(StyleCanvas& canvas)
{
    const ButtonState& s = canvas.state();
    PaintGradient(canvas, s.BrightFaceColor, kRoundedDepth, true, GradientOrder::Downward);
    canvas.captionUpOrOver();
    frameWithCorners(canvas, kFrame, kFrameCorner);
    // Hover takes precedence over focus, so a focused button under the pointer shows the hover
    // edges alone.
    if (canvas.isOver()) {
        colouredEdges(canvas, kHoverEdges);
        return;
    }
    const bool defaultButton = canvas.displayAsDefault();
    // A default button gets the focus edges even without the focus, but turning ShowFocusRect off
    // removes them in both cases.
    if ((s.HasFocus != kFalse || defaultButton) && s.ShowFocusRect != kFalse) {
        colouredEdges(canvas, kFocusEdges);
    } else {
        plainEdges(canvas);
    }
}

// The pushed face starts from a base 32 darker than the bright face colour and runs upward, so the
// bottom row is lightest and the top darkest, the reverse of the raised look. The edge shades are
// shifts from that darker base, not from the face colour.
void roundedGradientDown(StyleCanvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    const RgbColor bfc = canvas.state().BrightFaceColor;
    const RgbColor base = canvas.shift(bfc, -32, true);
    auto shade = [&](int amount) { return canvas.shift(base, amount, true); };
    PaintGradient(canvas, base, kRoundedDepth, true, GradientOrder::Upward);
    canvas.caption(CaptionDown);
    frameWithCorners(canvas, kFrame, kFrameCorner);
    canvas.line(2, h - 2, w - 2, h - 2, shade(16));
    canvas.line(1, h - 3, w - 2, h - 3, shade(10));
    canvas.line(w - 2, 2, w - 2, h - 2, shade(5));
    canvas.line(w - 3, 3, w - 3, h - 3, bfc);
    canvas.line(2, 1, w - 2, 1, shade(-32));
    canvas.line(1, 2, w - 2, 2, shade(-24));
    canvas.line(1, 2, 1, h - 2, shade(-32));
    canvas.line(2, 2, 2, h - 2, shade(-22));
}

// The disabled face is one flat colour instead of a gradient, and frame and corners are darker
// shifts of the same face colour, not the fixed blue.
void roundedGradientDisabled(StyleCanvas& canvas)
{
    const RgbColor bfc = canvas.state().BrightFaceColor;
    canvas.fill(0, 0, canvas.width(), canvas.height(), canvas.shift(bfc, -24, true));
    canvas.caption(CaptionDisabledTinted);
    frameWithCorners(canvas, canvas.shift(bfc, -84, true), canvas.shift(bfc, -72, true));
}

void framedGradientFrame(StyleCanvas& canvas)
{
    const ButtonState& s = canvas.state();
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.outline(0, 0, w, h, canvas.shift(s.ShadowColor, -50, false));
    canvas.outline(1, 1, w - 2, h - 2, canvas.shift(s.FaceColor, -9, false));
    // These two fills form a highlight two pixels thick along the top and left. The second starts
    // at row 4, right below the first, and ends at row h - 3, just inside the inner outline.
    canvas.fill(2, 2, w - 4, 2, s.HighlightColor);
    canvas.fill(2, 4, 2, h - 6, s.HighlightColor);
}

void framedGradientUp(StyleCanvas& canvas)
{
    const ButtonState& s = canvas.state();
    // Hover replaces the gradient with a flat light face.
    if (canvas.isOver()) {
        canvas.fill(0, 0, canvas.width(), canvas.height(), s.LightColor);
    } else {
        PaintGradient(canvas, s.HighlightColor, kFramedDepth, false, GradientOrder::Downward);
    }
    if (canvas.displayAsDefault()) {
        canvas.captionUpOrOverInBold();
    } else {
        canvas.captionUpOrOver();
    }
    framedGradientFrame(canvas);
    canvas.focusMark();
}

void framedGradientDown(StyleCanvas& canvas)
{
    const ButtonState& s = canvas.state();
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fill(1, 1, w, h, canvas.shift(s.FaceColor, -9, false));
    // The outline must follow the fill, whose size of w by h from (1, 1) also covers the last row
    // and column.
    canvas.outline(0, 0, w, h, canvas.shift(s.ShadowColor, -48, false));
    canvas.line(2, h - 2, w - 2, h - 2, s.HighlightColor);
    // Ending at h - 1 makes this line include (w - 2, h - 2), the corner the bottom line leaves
    // out.
    canvas.line(w - 2, 2, w - 2, h - 1, s.HighlightColor);
    canvas.caption(CaptionDownShadowed);
    canvas.focusMark();
}

void framedGradientDisabled(StyleCanvas& canvas)
{
    PaintGradient(canvas, canvas.state().HighlightColor, kFramedDepth, false,
                  GradientOrder::Downward);
    framedGradientFrame(canvas);
    canvas.caption(CaptionDisabledCarved);
}

// The colour of every line of one gradient, line 1 first. A button draws the same gradient at
// each redraw, and working its colours out costs more than drawing its lines; the few last
// worked out are kept.
struct GradientKey {
    RgbColor start;
    int depth;
    int height;
    bool proportionalBlue;
    // SoftBevel changes what ShiftColor() returns, so it belongs to the key; without it a button
    // could get rows worked out for the other setting.
    bool softBevel;
    friend bool operator==(const GradientKey&, const GradientKey&) = default;
};

struct GradientRows {
    GradientKey key;
    std::vector<RgbColor> colours;
};

// Returns the cached rows for the key, working them out on a miss. The reference is good until the
// next call on the same thread, which may drop that entry, so use it at once and don't store it.
// Each thread has its own cache, so no lock is needed.
const GradientRows& gradientRows(const GradientKey& key)
{
    constexpr std::size_t kKept = 8;
    thread_local std::deque<GradientRows> kept; // most recent first
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const GradientRows& r) { return r.key == key; });
    if (found != kept.end()) {
        if (found != kept.begin()) {
            // Moves the hit to the front and keeps the order of the rest: A, B, C with a hit on C
            // becomes C, A, B.
            std::rotate(kept.begin(), found, found + 1);
        }
        return kept.front();
    }
    GradientRows rows{key, {}};
    // A negative height would turn into a huge size in the cast; with zero or less the loop
    // doesn't run and the list stays empty.
    rows.colours.reserve(static_cast<std::size_t>(std::max(key.height, 0)));
    for (int i = 1; i <= key.height; ++i) {
        rows.colours.push_back(ShiftColor(key.start, GradientAmount(key.depth, key.height, i),
                                          key.proportionalBlue, key.softBevel));
    }
    kept.push_front(std::move(rows));
    // The entry just added is at the front, so the one dropped is the least recently used.
    if (kept.size() > kKept) {
        kept.pop_back();
    }
    return kept.front();
}

} // namespace

int GradientAmount(int depth, int height, int i)
{
    // The step is held in single precision; the product with the row number
    // is exact in double precision and only then rounded, halves to even.
    const float step = static_cast<float>(depth) / static_cast<float>(height);
    const double amount = -(static_cast<double>(step) * i);
    return static_cast<int>(std::nearbyint(amount));
}

void PaintGradient(StyleCanvas& canvas, RgbColor start, int depth, bool proportionalBlue,
                   GradientOrder order)
{
    // Line i (1 to height) goes to row i downward, to row height - i upward.
    const int h = canvas.height();
    const GradientRows& rows =
        gradientRows({start, depth, h, proportionalBlue, canvas.state().SoftBevel != kFalse});
    // Downward leaves row 0 untouched and puts the last line at row h, below the client; both
    // styles cover row 0 with their outline. Upward fills rows h - 1 to 0 exactly.
    if (order == GradientOrder::Downward) {
        canvas.rowLines(1, 1, rows.colours);
    } else {
        canvas.rowLines(h - 1, -1, rows.colours);
    }
}

void PaintRoundedGradient(StyleCanvas& canvas, FrameLook look)
{
    switch (look) {
    case FrameLook::Up:
        roundedGradientUp(canvas);
        break;
    case FrameLook::Down:
        roundedGradientDown(canvas);
        break;
    case FrameLook::Disabled:
        roundedGradientDisabled(canvas);
        break;
    }
}

void PaintFramedGradient(StyleCanvas& canvas, FrameLook look)
{
    switch (look) {
    case FrameLook::Up:
        framedGradientUp(canvas);
        break;
    case FrameLook::Down:
        framedGradientDown(canvas);
        break;
    case FrameLook::Disabled:
        framedGradientDisabled(canvas);
        break;
    }
}

} // namespace button
