#include "button/model/facet_button.h"

#include "button/model/geometry.h"

#include <atomic>

namespace button {
namespace {

// Stand-ins for the operating-system handles the state record carries: unique
// and never 0, so "made" and "not made" stay apart.
button::Handle newHandle()
{
    static std::atomic<button::Handle> next{0x1000};
    return next++;
}

} // namespace

void FacetButton::Resize()
{
    if (m_state.ResizeSuppressed != kFalse) {
        return;
    }
    const platform::Rect client = m_host.clientRect();
    m_state.FocusRect = client;
    m_state.ClientHeight = client.bottom;
    m_state.ClientWidth = client.right;
    m_state.FocusRect = FocusRectFor(m_state.ButtonType, m_state.FocusRect);
    LayoutCaption();
    m_shape = ShapeRegionFor(m_state.ButtonType, m_state.ClientWidth, m_state.ClientHeight);
    m_state.ShapeRegion = newHandle();
    // The window keeps its own copy of the region, so ours is never released.
    m_host.setWindowShape(m_shape);
    if (m_state.ClientHeight != 0) {
        redrawUp();
    }
}

void FacetButton::Show()
{
    if (m_state.ButtonType == StyleTransparent) {
        if (m_state.BackgroundDC == 0) {
            createBackgroundSurface();
        }
        CaptureBackground();
    }
    m_state.RefreshEnabled = kTrue;
    DeriveColors();
    redrawUp();
}

void FacetButton::createBackgroundSurface()
{
    // Compatible with the host surface, so that surface must be reachable; of its scale too.
    const int scale = m_host.drawContext().surface.scale();
    m_background =
        std::make_unique<platform::Surface>(m_state.ClientWidth, m_state.ClientHeight, 0, scale);
    m_state.BackgroundDC = newHandle();
    m_state.BackgroundBitmap = newHandle();
    m_state.PriorBitmap = newHandle();
}

void FacetButton::Hide()
{
    m_state.RefreshEnabled = kFalse;
}

void FacetButton::Terminate()
{
    m_state.RefreshEnabled = kFalse;
    if (m_state.BackgroundDC != 0) {
        m_background.reset();
        m_state.BackgroundDC = 0;
        m_state.BackgroundBitmap = 0;
        m_state.PriorBitmap = 0;
    }
}

void FacetButton::CaptureBackground()
{
    // The capture is a best effort that must always finish and put the height back: a host call
    // that fails (HostError, the port's failure) skips only its own step. Anything else is a fault
    // of ours, not of the window system, and reaches the caller.
    const auto step = [](const auto& call) {
        try {
            call();
            return true;
        } catch (const HostError&) {
            return false;
        }
    };
    const platform::Surface* parent = nullptr;
    platform::Rect c;
    platform::Rect p;
    platform::Rect q;
    const bool held = step([&] { parent = &m_host.acquireParentSurface(); });
    m_state.ResizeSuppressed = kTrue;
    step([&] { m_host.setHeight(0); });
    step([&] { m_host.processPendingEvents(); });
    step([&] { c = m_host.windowRect(); });
    step([&] { p = m_host.parentWindowRect(); });
    step([&] { q = m_host.parentClientRect(); });
    const int border = ((p.right - p.left) - q.right) / 2;
    const int x = c.left - p.left - border;
    const int y = c.top - p.top - ((p.bottom - p.top) - q.bottom - border);
    if (held && m_background) {
        m_background->blit(0, 0, m_state.ClientWidth, m_state.ClientHeight, *parent, x, y);
    }
    step([&] {
        m_host.setHeight(m_host.scaleY(m_state.ClientHeight, button::ScaleUnit::Pixels,
                                       button::ScaleUnit::Twips));
    });
    if (held) {
        step([&] { m_host.releaseParentSurface(); });
    }
    m_state.ResizeSuppressed = kFalse;
}

} // namespace button
