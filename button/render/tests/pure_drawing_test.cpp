// Tests that a drawing is a function of a record: drawn from a const copy of
// the button's record, every style in every look gives the pixels the
// button's own redraw gave, the same each time, and neither changes the
// host's font nor tells the host of a change.
#include "button/render/tests/painter_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace button::rendertest {
namespace {

enum class Variant { Plain, DefaultButton, Disabled, Down, HoverCustom, PictureBehind };

struct VariantCase {
    Variant variant;
    const char* name;
};

const VariantCase kVariants[] = {
    {Variant::Plain, "plain"},
    {Variant::DefaultButton, "default button"},
    {Variant::Disabled, "disabled"},
    {Variant::Down, "down"},
    {Variant::HoverCustom, "hovered, custom colours"},
    {Variant::PictureBehind, "picture behind the caption, embossed"},
};

std::vector<platform::Color> pixelsOf(const platform::Surface& s)
{
    return {s.data(), s.data() + static_cast<std::ptrdiff_t>(s.width()) * s.height()};
}

// A look-changing setup per variant; returns the state byte to draw.
std::uint8_t setUp(PainterRig& rig, Variant variant)
{
    rig.button.setSpecialEffect(EffectShadowed);
    rig.state().HasFocus = kTrue;
    switch (variant) {
    case Variant::Plain:
        break;
    case Variant::DefaultButton:
        rig.host.setDisplayAsDefault(true);
        break;
    case Variant::Disabled:
        rig.button.setEnabled(false);
        break;
    case Variant::Down:
        return StateDown;
    case Variant::HoverCustom:
        rig.button.setColorScheme(SchemeCustom);
        rig.button.setBackColor(0xD7D7D7);
        rig.button.setBackOver(0x405060);
        rig.state().IsOver = kTrue;
        break;
    case Variant::PictureBehind:
        rig.button.setSpecialEffect(EffectEmbossed);
        rig.button.setPictureNormal(squareIcon(12, 0x2040A0));
        rig.button.setPicturePosition(PicBehindCaption);
        break;
    }
    return StateUp;
}

TEST(PureDrawing, DrawingFromAConstRecordIsTheButtonsOwnDrawing)
{
    for (std::int32_t style = 1; style <= 15; ++style) {
        for (const VariantCase& c : kVariants) {
            const std::string what = "style " + std::to_string(style) + ", " + c.name;
            PainterRig rig(style, 90, 34);
            const std::uint8_t look = setUp(rig, c.variant);
            // The look a caption was last drawn in is handed through to a drawing that
            // draws none of its own (a picture behind the caption draws it in that look).
            rig.state().CaptionState = CaptionOver;
            rig.draw(look);
            const std::vector<platform::Color> own = pixelsOf(rig.host.surface());
            const std::int32_t ownCaptionLook = rig.state().CaptionState;

            // The record as the redraw handed it over: the caption look as it was before.
            ButtonState copy = rig.state();
            copy.CaptionState = CaptionOver;
            const ButtonState& record = copy;
            rig.host.clearCalls();
            for (int time = 1; time <= 2; ++time) {
                rig.host.surface().clear(0x123456);
                std::int32_t captionLook = record.CaptionState;
                FacetPainter::draw(record, look, rig.host, rig.button.backgroundSurface(),
                                   captionLook);
                EXPECT_EQ(pixelsOf(rig.host.surface()), own) << what << ", drawing " << time;
                EXPECT_EQ(captionLook, ownCaptionLook) << what;
            }
            EXPECT_EQ(record.CaptionState, CaptionOver) << what;
            EXPECT_EQ(record.BackColor, rig.state().BackColor) << what;
            EXPECT_TRUE(rig.host.calls({"setFont", "propertyChanged", "raiseEvent"}).empty())
                << what;
        }
    }
}

} // namespace
} // namespace button::rendertest
