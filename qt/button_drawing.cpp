#include "qt/button_drawing.h"

#include "button/model/facet_button.h"
#include "button/render/changed_area.h"
#include "button/render/facet_painter.h"
#include "platform/surface.h"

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

std::optional<platform::Rect> ButtonDrawing::changedArea(const button::FacetButton& button,
                                                         std::uint8_t state,
                                                         const DrawingEnvironment& environment)
{
    const SharedSurface& sharedSurface = shared();
    const platform::Surface& surface = sharedSurface.surface;
    if (!m_recorded || m_painter != m_real.get() || m_mark == 0 || sharedSurface.holds != m_mark ||
        surface.width() != m_host.surfaceWidth() || surface.height() != m_host.surfaceHeight() ||
        surface.scale() != m_host.surfaceScale()) {
        return std::nullopt;
    }
    const DrawingEnvironment& was = m_record.environment;
    if (state != m_record.look || m_penColor != m_record.penColor ||
        !(m_penPosition == m_record.penPosition) || environment.font != was.font ||
        environment.displayAsDefault != was.displayAsDefault ||
        environment.application != was.application || environment.widget != was.widget ||
        environment.parent != was.parent) {
        return std::nullopt;
    }
    return button::CaptionChangeArea(m_record.state, button.state());
}

void ButtonDrawing::paint(button::FacetButton& button, std::uint8_t state)
{
    if (m_painter == nullptr) {
        return;
    }
    // A drawing that differs from the last one, still in the shared surface, only where its
    // caption and picture go is drawn there alone: the rest of the surface already shows it.
    DrawingEnvironment environment = m_host.environment();
    const std::optional<platform::Rect> changed = changedArea(button, state, environment);
    // Only the real painter's drawing is a function of the record alone, so only it is made
    // again; another painter's shows as lost once the shared surface is taken.
    m_recorded = m_painter == m_real.get();
    if (m_recorded) {
        m_record.state = button.state();
        m_record.look = state;
        m_record.environment = std::move(environment);
        m_record.penColor = m_penColor;
        m_record.penPosition = m_penPosition;
    }

    SharedSurface& sharedSurface = shared();
    platform::Surface& target = sharedAtGeometry();
    m_mark = sharedSurface.next++;
    sharedSurface.holds = m_mark;
    target.setTextColor(m_penColor);
    target.moveTo(m_penPosition.x, m_penPosition.y);
    if (changed) {
        target.setClip(*changed);
    }
    m_host.beginDrawing(target, nullptr);
    const AtExit end([this, &target] {
        m_host.endDrawing();
        target.resetClip();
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

const platform::Surface& ButtonDrawing::lastDrawing(const button::FacetButton& button)
{
    SharedSurface& sharedSurface = shared();
    if (m_mark != 0 && sharedSurface.holds == m_mark) {
        return sharedSurface.surface;
    }
    platform::Surface& target = sharedAtGeometry();
    if (!m_recorded) {
        target.clear(0);
        sharedSurface.holds = 0;
        return target;
    }
    // The surface holds this drawing from here on, as far as it got: one that fails fails the
    // same way each time, so it is not made again at every paint.
    sharedSurface.holds = m_mark;
    drawAgain(button, target);
    return target;
}

void ButtonDrawing::drawAgain(const button::FacetButton& button, platform::Surface& target)
{
    target.setTextColor(m_record.penColor);
    target.moveTo(m_record.penPosition.x, m_record.penPosition.y);
    m_host.beginDrawing(target, &m_record.environment);
    const AtExit end([this] { m_host.endDrawing(); });
    // What the drawing reports of its caption the first drawing already kept in the button.
    std::int32_t captionLook = m_record.state.CaptionState;
    button::FacetPainter::draw(m_record.state, m_record.look, m_host, button.backgroundSurface(),
                               captionLook);
}

} // namespace qtui
