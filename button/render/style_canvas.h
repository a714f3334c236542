#pragma once

#include "button/model/button_state.h"

#include <vector>

namespace platform {
class Font;
class Surface;
} // namespace platform

namespace button {

class ButtonHost;

// What one style drawing works with: the button's record, read only, the
// host's drawing context (fetched anew by each primitive), and the look the
// caption was last drawn in, which the drawing reports back.
class StyleCanvas {
public:
    // `captionLook` starts as the record's CaptionState and is set to each
    // caption look drawn; `background` is the captured parent background, if any.
    StyleCanvas(const ButtonState& state, ButtonHost& host, const platform::Surface* background,
                std::int32_t& captionLook);

    const ButtonState& state() const { return m_state; }
    ButtonHost& host() { return m_host; }
    int width() const { return m_state.ClientWidth; }
    int height() const { return m_state.ClientHeight; }
    bool isOver() const { return m_state.IsOver != kFalse; }
    std::int32_t captionLook() const { return m_captionLook; }

    RgbColor shift(RgbColor color, int amount, bool proportionalBlue) const;
    RgbColor blendToWhite(RgbColor color, int amount) const;

    void fill(int x, int y, int w, int h, RgbColor color);
    void outline(int x, int y, int w, int h, RgbColor color);
    void line(int x1, int y1, int x2, int y2, RgbColor color);
    // line(0, y, width(), y, colours[i]) for each colour i, y = first + i * step, all on the
    // context fetched once.
    void rowLines(int first, int step, const std::vector<RgbColor>& colours);
    void pixel(int x, int y, RgbColor color);
    void bevel(RgbColor a, RgbColor b, RgbColor c, RgbColor d, int inset);
    void bevelOuter(RgbColor a, RgbColor b, int inset);
    void ellipse(RgbColor outlineColor, RgbColor fillColor);
    void focusMark();

    void caption(std::uint8_t look);
    // The caption with its effect copies based on `brightFace` instead of
    // BrightFaceColor.
    void caption(std::uint8_t look, RgbColor brightFace);
    // CaptionOver while the pointer is over the button, else CaptionUp.
    void captionUpOrOver();
    // captionUpOrOver() in the bold face of the font, laid out for it.
    void captionUpOrOverInBold();
    // The caption text alone, in `color` at `rect`, without effects or look.
    void captionText(RgbColor color, const platform::Rect& rect);

    // The host's display-as-default ambient value, asked anew.
    bool displayAsDefault();
    // Plain copy of the captured parent background, if there is one.
    void copyBackground();

private:
    platform::Surface& surface();

    const ButtonState& m_state;
    ButtonHost& m_host;
    const platform::Surface* m_background;
    std::int32_t& m_captionLook;
};

} // namespace button
