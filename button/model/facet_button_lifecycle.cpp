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
    // Compatible with the host surface, so that surface must be reachable.
    m_host.drawContext();
    m_background = std::make_unique<platform::Surface>(m_state.ClientWidth, m_state.ClientHeight);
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
    // Every step runs even when an earlier one failed; the capture never fails.
    const platform::Surface* parent = nullptr;
    platform::Rect c;
    platform::Rect p;
    platform::Rect q;
    try {
        parent = &m_host.acquireParentSurface();
    } catch (...) {
    }
    m_state.ResizeSuppressed = kTrue;
    try {
        m_host.setHeight(0);
    } catch (...) {
    }
    try {
        m_host.processPendingEvents();
    } catch (...) {
    }
    try {
        c = m_host.windowRect();
    } catch (...) {
    }
    try {
        p = m_host.parentWindowRect();
    } catch (...) {
    }
    try {
        q = m_host.parentClientRect();
    } catch (...) {
    }
    const int border = ((p.right - p.left) - q.right) / 2;
    const int x = c.left - p.left - border;
    const int y = c.top - p.top - ((p.bottom - p.top) - q.bottom - border);
    if (parent != nullptr && m_background) {
        m_background->blit(0, 0, m_state.ClientWidth, m_state.ClientHeight, *parent, x, y);
    }
    try {
        m_host.setHeight(m_host.scaleY(m_state.ClientHeight, button::ScaleUnit::Pixels,
                                       button::ScaleUnit::Twips));
    } catch (...) {
    }
    if (parent != nullptr) {
        try {
            m_host.releaseParentSurface();
        } catch (...) {
        }
    }
    m_state.ResizeSuppressed = kFalse;
}

} // namespace button
