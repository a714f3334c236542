#pragma once

#include "button/model/button_painter.h"
#include "button/model/button_state.h"
#include "platform/geometry.h"
#include "qt/widget_button_host.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class Surface;
}

namespace qtui {

// The drawing of one button without pixels of its own. The button draws when
// its record asks it to, as it would into a surface it kept; here it draws into
// the one surface every button of the program shares, and the record of what
// it drew from (its state, the environment, the pen) is kept instead of the
// pixels. A paint presents the shared surface while it still holds the
// button's last drawing, which is the case after a change, and otherwise makes
// that drawing again from the record: the pixels are the ones the last drawing
// made, as a kept surface would show them, whatever the record has become
// since (after DisableRefresh, for one).
//
// Widgets live on the GUI thread, and so does the shared surface.
class ButtonDrawing : public button::ButtonPainter {
public:
    explicit ButtonDrawing(WidgetButtonHost& host);
    ~ButtonDrawing() override;
    ButtonDrawing(const ButtonDrawing&) = delete;
    ButtonDrawing& operator=(const ButtonDrawing&) = delete;

    // What draws: the real painter by default. Null draws nothing and keeps
    // the last drawing. Not owned. Only the real painter's drawings are made
    // again; another painter's shows as lost once another drawing took the
    // shared surface.
    void setPainter(button::ButtonPainter* painter);

    // The button's redraw: draws now and keeps the record.
    void paint(button::FacetButton& button, std::uint8_t state) override;

    // The surface was made anew (another size or scale): what was drawn is
    // gone until the next drawing, and the surface reads as 0 (black).
    void forget();

    // The last drawing at the surface's geometry, in the shared surface,
    // made again from the record when another drawing took the surface.
    // Valid until the next drawing of any button. A drawing that failed when
    // it was made fails again here: the exception comes through, and the
    // surface holds what it drew.
    const platform::Surface& lastDrawing(const button::FacetButton& button);

private:
    struct Record {
        button::ButtonState state;
        std::uint8_t look = 0;
        DrawingEnvironment environment;
        platform::Color penColor = 0;
        platform::Point penPosition;
    };

    platform::Surface& sharedAtGeometry();
    // The part of the shared surface a drawing of the button's record in `state` and
    // `environment` changes, when the surface holds the last drawing and that differs only in
    // the place of caption and picture; none when the drawing must be made whole.
    std::optional<platform::Rect> changedArea(const button::FacetButton& button, std::uint8_t state,
                                              const DrawingEnvironment& environment);
    void drawAgain(const button::FacetButton& button, platform::Surface& target);

    WidgetButtonHost& m_host;
    std::unique_ptr<button::ButtonPainter> m_real;
    button::ButtonPainter* m_painter;
    Record m_record;
    bool m_recorded = false;
    // The shared surface holds this button's last drawing while its mark is this one.
    std::uint64_t m_mark = 0;
    // The pen the button's own surface would keep from one drawing to the next.
    platform::Color m_penColor = 0;
    platform::Point m_penPosition;
};

} // namespace qtui
