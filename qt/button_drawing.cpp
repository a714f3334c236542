#include "qt/button_drawing.h"

#include "button/model/facet_button.h"
#include "button/render/facet_painter.h"
#include "platform/surface.h"

#include <exception>
#include <utility>

namespace qtui {
namespace {

struct SharedSurface {
    platform::Surface surface;
    // The mark of the drawing the surface holds; 0 for none.
    std::uint64_t holds = 0;
    std::uint64_t next = 1;
};

SharedSurface& shared()
{
    static SharedSurface surface;
    return surface;
}

// The record a drawing made again works on. What that drawing leaves in a
// record (the caption look, colours derived again) the first one already left
// in the button's own, so this copy is dropped afterwards.
button::ButtonState& replayState()
{
    static button::ButtonState state;
    return state;
}

// Ends a drawing however the painter leaves it.
template <typename F>
class AtExit {
public:
    explicit AtExit(F f) : m_f(std::move(f)) {}
    ~AtExit() { m_f(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    F m_f;
};

} // namespace

ButtonDrawing::ButtonDrawing(WidgetButtonHost& host)
    : m_host(host), m_real(std::make_unique<button::FacetPainter>()), m_painter(m_real.get())
{
}

ButtonDrawing::~ButtonDrawing() = default;

void ButtonDrawing::setPainter(button::ButtonPainter* painter)
{
    m_painter = painter;
}

platform::Surface& ButtonDrawing::sharedAtGeometry()
{
    platform::Surface& surface = shared().surface;
    const int width = m_host.surfaceWidth();
    const int height = m_host.surfaceHeight();
    const int scale = m_host.surfaceScale();
    if (surface.width() != width || surface.height() != height || surface.scale() != scale) {
        // Keeps its memory when it shrinks, so buttons of other sizes take turns without
        // allocating.
        surface.resize(width, height, 0, scale);
    }
    return surface;
}

void ButtonDrawing::paint(button::FacetButton& button, std::uint8_t state)
{
    // The redraw a drawing makes inside itself (style 14's font change) draws nothing of its own.
    if (m_painter == nullptr || m_drawing) {
        return;
    }
    m_record.state = button.state();
    m_record.look = state;
    m_record.environment = m_host.environment();
    m_record.penColor = m_penColor;
    m_record.penPosition = m_penPosition;
    m_record.painter = m_painter;
    m_recorded = true;

    SharedSurface& sharedSurface = shared();
    platform::Surface& target = sharedAtGeometry();
    m_mark = sharedSurface.next++;
    sharedSurface.holds = m_mark;
    target.setTextColor(m_penColor);
    target.moveTo(m_penPosition.x, m_penPosition.y);
    m_drawing = true;
    m_host.beginDrawing(target, nullptr);
    const AtExit end([this, &target] {
        m_host.endDrawing();
        m_drawing = false;
        m_penColor = target.textColor();
        m_penPosition = target.currentPosition();
    });
    m_painter->paint(button, state);
}

void ButtonDrawing::forget()
{
    m_recorded = false;
    m_mark = 0;
}

const platform::Surface& ButtonDrawing::lastDrawing(button::FacetButton& button)
{
    SharedSurface& sharedSurface = shared();
    if (m_mark != 0 && sharedSurface.holds == m_mark) {
        return sharedSurface.surface;
    }
    platform::Surface& target = sharedAtGeometry();
    const bool again =
        m_recorded && (m_record.painter == m_painter || m_record.painter == m_real.get());
    if (!again) {
        target.clear(0);
        sharedSurface.holds = 0;
        return target;
    }
    drawAgain(button, target);
    sharedSurface.holds = m_mark;
    return target;
}

void ButtonDrawing::drawAgain(button::FacetButton& button, platform::Surface& target)
{
    button::ButtonState& live = button.state();
    button::ButtonState& recorded = replayState();
    recorded = m_record.state;
    std::swap(live, recorded);
    target.setTextColor(m_record.penColor);
    target.moveTo(m_record.penPosition.x, m_record.penPosition.y);
    m_drawing = true;
    m_host.beginDrawing(target, &m_record.environment);
    const AtExit end([this, &live, &recorded] {
        m_host.endDrawing();
        m_drawing = false;
        std::swap(live, recorded);
    });
    try {
        m_record.painter->paint(button, m_record.look);
    } catch (const std::exception&) {
        // It failed the same way when it was first made, and was reported then; what it drew
        // stands.
    }
}

} // namespace qtui
