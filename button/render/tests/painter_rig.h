#pragma once

#include "button/model/colors.h"
#include "button/model/facet_button.h"
#include "button/render/facet_painter.h"
#include "button/testing/fake_button_host.h"
#include "platform/units.h"

#include <cstdint>
#include <memory>

namespace button::rendertest {

// The classic grey set, so that every expected colour is exact.
constexpr RgbColor kFace = 0xC0C0C0;
constexpr RgbColor kLight = 0xDFDFDF;
constexpr RgbColor kHighlight = 0xFFFFFF;
constexpr RgbColor kShadow = 0x808080;
constexpr RgbColor kDark = 0x000000;
constexpr RgbColor kBrightFace = 0xF0F0F0;
constexpr RgbColor kFrameColor = 0x800000;
constexpr RgbColor kFillColor = 0xD1ADAD;

inline RgbColor shifted(RgbColor color, int amount, bool proportionalBlue = false)
{
    return ShiftColor(color, amount, proportionalBlue, false);
}

// A square icon of one opaque colour.
inline platform::PictureRef squareIcon(int size, RgbColor color)
{
    auto p = std::make_shared<platform::Picture>();
    p->kind = platform::Picture::Kind::Icon;
    p->width = size;
    p->height = size;
    p->pixels.assign(static_cast<std::size_t>(size * size), color);
    p->alpha.assign(static_cast<std::size_t>(size * size), 255);
    p->himetricWidth = platform::himetricOfPixels(size);
    p->himetricHeight = p->himetricWidth;
    return p;
}

// A button on the fake host with the real painter: classic scheme, caption
// "Save", shown and drawn up.
class PainterRig {
public:
    explicit PainterRig(std::int32_t buttonType, int width = 60, int height = 30, bool show = true)
        : button(host)
    {
        host.setClientSize(width, height);
        button.setPainter(&painter);
        button.InitProperties();
        // The host sizes the control before anything else, as a container does.
        button.Resize();
        button.setColorScheme(SchemeClassic);
        button.setCaption("Save");
        button.setButtonType(buttonType);
        if (show) {
            button.Show();
        }
    }

    ButtonState& state() { return button.state(); }
    int width() const { return button.state().ClientWidth; }
    int height() const { return button.state().ClientHeight; }

    void draw(std::uint8_t redrawState) { button.Redraw(redrawState, true); }

    // Negative coordinates count from the right or bottom edge: -1 is W-1 or H-1.
    platform::Color pixel(int x, int y) const
    {
        const platform::Surface& s = host.surface();
        return s.pixel(x < 0 ? s.width() + x : x, y < 0 ? s.height() + y : y);
    }

    button::FakeButtonHost host;
    FacetPainter painter;
    FacetButton button;
};

} // namespace button::rendertest
