#pragma once

#include "button/model/button_state.h"

namespace platform {
class Font;
class Surface;
} // namespace platform

namespace button {

class FacetButton;

// What one style drawing works with: the button's record and the primitives,
// each of which fetches the host's drawing context anew.
class StyleCanvas {
public:
    explicit StyleCanvas(FacetButton& button);

    ButtonState& state() { return m_state; }
    int width() const { return m_state.ClientWidth; }
    int height() const { return m_state.ClientHeight; }
    bool isOver() const { return m_state.IsOver != kFalse; }

    RgbColor shift(RgbColor color, int amount, bool proportionalBlue) const;
    RgbColor blendToWhite(RgbColor color, int amount) const;

    void fill(int x, int y, int w, int h, RgbColor color);
    void outline(int x, int y, int w, int h, RgbColor color);
    void line(int x1, int y1, int x2, int y2, RgbColor color);
    void pixel(int x, int y, RgbColor color);
    void bevel(RgbColor a, RgbColor b, RgbColor c, RgbColor d, int inset);
    void bevelOuter(RgbColor a, RgbColor b, int inset);
    void ellipse(RgbColor outlineColor, RgbColor fillColor);
    void focusMark();

    void caption(std::uint8_t look);
    // CaptionOver while the pointer is over the button, else CaptionUp.
    void captionUpOrOver();
    // The caption text alone, in `color` at `rect`, without effects or look.
    void captionText(RgbColor color, const platform::Rect& rect);

    // The host's display-as-default ambient value, asked anew.
    bool displayAsDefault();
    bool fontBold();
    void setFontBold(bool bold);
    // Plain copy of the captured parent background, if there is one.
    void copyBackground();

private:
    platform::Surface& surface();

    FacetButton& m_button;
    ButtonState& m_state;
};

} // namespace button
