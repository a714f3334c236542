// Tests that a caption change redrawn only where CaptionChangeArea says, over the drawing before
// the change, gives every pixel a whole drawing after the change gives: for every style, in
// every look, with the picture in each place and every effect; and that a record changed in
// anything else asks for a whole drawing.
#include "button/render/changed_area.h"
#include "button/render/tests/painter_rig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace button::rendertest {
namespace {

// Reads the pixels row by row from the top left, so two results are equal only when the surfaces
// match pixel for pixel.
std::vector<platform::Color> pixelsOf(const platform::Surface& s)
{
    std::vector<platform::Color> out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            out.push_back(s.pixel(x, y));
        }
    }
    return out;
}

enum class Look { Up, Focused, Hovered, HoveredCustom, Down, Disabled };

struct LookCase {
    Look look;
    const char* name;
};

const LookCase kLooks[] = {
    {Look::Up, "up"},           {Look::Focused, "focused"},
    {Look::Hovered, "hovered"}, {Look::HoveredCustom, "hovered, custom colours"},
    {Look::Down, "down"},       {Look::Disabled, "disabled"},
};

// Puts the look into the record and returns the state byte to draw with. Only Down is expressed by
// that byte; the others are changes to the record drawn with StateUp.
std::uint8_t setUp(PainterRig& rig, Look look)
{
    switch (look) {
    case Look::Up:
        break;
    case Look::Focused:
        rig.state().HasFocus = kTrue;
        break;
    case Look::Hovered:
        rig.state().IsOver = kTrue;
        break;
    // Under the custom scheme a hovered button is drawn in BackOver instead of BackColor, so the
    // partial drawing has to arrive at the same borrowed colours as the whole one.
    case Look::HoveredCustom:
        rig.button.setColorScheme(SchemeCustom);
        rig.button.setBackColor(0xD7D7D7);
        rig.button.setBackOver(0x405060);
        rig.state().IsOver = kTrue;
        break;
    case Look::Down:
        return StateDown;
    case Look::Disabled:
        rig.button.setEnabled(false);
        break;
    }
    return StateUp;
}

// A picture of two colours, its mask colour in the top-left quarter, so that the mask, the
// silhouettes and the greyscale all show.
platform::PictureRef twoColourPicture(int size)
{
    // Works on a copy of the icon. For size 12 the 6 by 6 pixels at the top left become 0xC0C0C0
    // and the rest keep 0x2040A0.
    auto p = std::make_shared<platform::Picture>(*squareIcon(size, 0x2040A0));
    p->kind = platform::Picture::Kind::Bitmap;
    p->alpha.clear();
    for (int y = 0; y < size / 2; ++y) {
        for (int x = 0; x < size / 2; ++x) {
            p->pixels[static_cast<std::size_t>(y * size + x)] = 0xC0C0C0;
        }
    }
    return p;
}

struct Change {
    const char* from;
    const char* to;
};

// The caption grows, shrinks, becomes empty and starts from empty, so the area has to cover the
// old text as well as the new one, whichever is longer.
const Change kChanges[] = {
    {"Save", "Saved"},
    {"Saved as", "S"},
    {"Save", ""},
    {"", "&Open"},
    {"Save", "Save all the files"},
};

// Draws each combination three times: the old caption, the new caption in full as the reference,
// and the new caption clipped to the area over the old pixels. The last two must agree in every
// pixel and in the caption look they report.
TEST(CaptionChangeArea, DrawingOnlyTheAreaGivesTheWholeDrawing)
{
    int partial = 0;
    for (std::int32_t style = 1; style <= 15; ++style) {
        for (const LookCase& l : kLooks) {
            for (std::int32_t place = PicLeftOfCaption; place <= PicBehindCaption; ++place) {
                for (std::int32_t effect = EffectNone; effect <= EffectShadowed; ++effect) {
                    for (const Change& change : kChanges) {
                        const std::string what = "style " + std::to_string(style) + ", " + l.name +
                                                 ", picture " + std::to_string(place) +
                                                 ", effect " + std::to_string(effect) + ", \"" +
                                                 change.from + "\" to \"" + change.to + "\"";
                        PainterRig rig(style, 90, 40);
                        const std::uint8_t look = setUp(rig, l.look);
                        rig.button.setPictureNormal(twoColourPicture(12));
                        rig.button.setPicturePosition(place);
                        rig.button.setSpecialEffect(effect);
                        rig.button.setCaption(change.from);
                        rig.draw(look);
                        const ButtonState before = rig.state();
                        const platform::Surface drawnBefore = rig.host.surface();

                        // With the painter taken off, Redraw brings the record up to date for the
                        // new caption but paints nothing. The drawings below are then made
                        // directly from the copied record, without a painter call in between.
                        rig.button.setPainter(nullptr);
                        rig.button.setCaption(change.to);
                        rig.button.Redraw(look, true);
                        const ButtonState after = rig.state();
                        std::int32_t captionLook = after.CaptionState;
                        FacetPainter::draw(after, look, rig.host, nullptr, captionLook);
                        const std::vector<platform::Color> whole = pixelsOf(rig.host.surface());

                        const std::optional<platform::Rect> area = CaptionChangeArea(before, after);
                        // These two styles give no area for a caption change and ask for the whole
                        // drawing instead, so there is no partial drawing to compare.
                        if (style == StyleTransparent || style == StyleFramedGradient) {
                            EXPECT_FALSE(area) << what;
                            continue;
                        }
                        // Has to stop the test on failure, because the area is dereferenced just
                        // below.
                        ASSERT_TRUE(area) << what;
                        // The old pixels go back before the clip is set, and the reference was
                        // read out above before they overwrote it. A pixel that the change affects
                        // outside the area keeps its old colour and so fails the comparison.
                        rig.host.surface() = drawnBefore;
                        rig.host.surface().setClip(*area);
                        std::int32_t partLook = after.CaptionState;
                        FacetPainter::draw(after, look, rig.host, nullptr, partLook);
                        rig.host.surface().resetClip();
                        EXPECT_EQ(pixelsOf(rig.host.surface()), whole) << what;
                        EXPECT_EQ(partLook, captionLook) << what;
                        // Counts areas smaller than the 90 by 40 client. Without this count, an
                        // area that was the whole client each time would pass the test too.
                        partial += area->width() * area->height() < 90 * 40 ? 1 : 0;
                    }
                }
            }
        }
    }
    // Most changes leave part of the button alone.
    EXPECT_GT(partial, 1000);
}

// Passing the same record twice leaves only the fixed extent of caption and picture, so the
// rectangle can be checked exactly.
TEST(CaptionChangeArea, TheSameRecordChangesNothingOutsideItsCaptionAndPicture)
{
    PainterRig rig(StyleRoundedGradient, 120, 40);
    rig.button.setPictureNormal(twoColourPicture(16));
    rig.draw(StateUp);
    const ButtonState& s = rig.state();
    const std::optional<platform::Rect> area = CaptionChangeArea(s, s);
    ASSERT_TRUE(area);
    // The picture, 16 high, stands above and below the caption.
    ASSERT_LT(s.PictureY, s.CaptionRect.top);
    // Two pixels are added on each side. The picture sets the left, top and bottom, the bottom
    // being PictureY + 18 for a picture 16 high, while the right comes from the caption's pushed
    // place.
    EXPECT_EQ(*area, (platform::Rect{s.PictureX - 2, s.PictureY - 2, s.CaptionRectDown.right + 2,
                                     s.PictureY + 16 + 2}));
}

struct OtherChange {
    const char* name;
    void (*change)(ButtonState&);
};

const OtherChange kOtherChanges[] = {
    {"hover", [](ButtonState& s) { s.IsOver = kTrue; }},
    {"focus", [](ButtonState& s) { s.HasFocus = kTrue; }},
    {"face colour", [](ButtonState& s) { s.FaceColor = 0x123456; }},
    {"text colour", [](ButtonState& s) { s.TextColor = 0x123456; }},
    {"size", [](ButtonState& s) { s.ClientWidth += 1; }},
    {"picture size", [](ButtonState& s) { s.PictureWidth += 1; }},
    {"picture", [](ButtonState& s) { s.PictureNormal = squareIcon(16, 0x102030); }},
    {"effect", [](ButtonState& s) { s.SpecialEffect = EffectEmbossed; }},
    {"caption look", [](ButtonState& s) { s.CaptionState = CaptionOver; }},
    {"enabled", [](ButtonState& s) { s.Enabled = kFalse; }},
    {"style", [](ButtonState& s) { s.ButtonType = StyleEtched; }},
    {"focus rectangle", [](ButtonState& s) { s.FocusRect.left += 1; }},
};

TEST(CaptionChangeArea, AnyOtherChangeAsksForTheWholeDrawing)
{
    PainterRig rig(StyleRoundedGradient, 120, 40);
    rig.button.setPictureNormal(twoColourPicture(16));
    rig.draw(StateUp);
    const ButtonState before = rig.state();
    // Each case starts from a fresh copy and changes the caption too, so a missing area is due to
    // the one other field and not to a leftover from an earlier case.
    for (const OtherChange& c : kOtherChanges) {
        ButtonState after = before;
        after.Caption = "Saved";
        c.change(after);
        EXPECT_FALSE(CaptionChangeArea(before, after)) << c.name;
    }
}

} // namespace
} // namespace button::rendertest
