#pragma once

#include "button/input/input_host.h"
#include "button/model/button_host.h"
#include "platform/surface.h"

#include <QPointer>

class QWidget;

namespace qtui {

class FacetButtonWidget;

// The host side of a FacetButtonWidget: the ports the button and its input
// handling call, answered with the widget, its palette and its parent. The
// host's height unit is the twip, 15 to the pixel at 96 pixels per inch.
class WidgetButtonHost : public button::ButtonHost, public button::InputHost {
public:
    explicit WidgetButtonHost(FacetButtonWidget& widget);

    // A handle that stays the widget's for its life; 0 for none.
    static button::Handle handleOf(QWidget* widget);

    button::Handle windowHandle() override;
    button::DrawContext drawContext() override;
    void clear() override;
    void repaint() override;
    platform::Rect clientRect() override;
    void setWindowShape(const platform::Region& shape) override;
    platform::FontDescription font() override;
    void setFont(const platform::FontDescription& font) override;
    std::int16_t mousePointer() override;
    void setMousePointer(std::int16_t shape) override;
    platform::PictureRef mouseIcon() override;
    void setMouseIcon(const platform::PictureRef& icon) override;
    void setEnabled(bool enabled) override;
    void setAccessKeys(std::string_view keys) override;
    void setHeight(double twips) override;
    double scaleX(double value, button::ScaleUnit from, button::ScaleUnit to) override;
    double scaleY(double value, button::ScaleUnit from, button::ScaleUnit to) override;
    std::string ambientDisplayName() override;
    platform::FontDescription ambientFont() override;
    bool ambientUserMode() override;
    bool ambientDisplayAsDefault() override;
    void propertyChanged(std::string_view key) override;
    void processPendingEvents() override;
    std::optional<platform::Color> systemColor(int index) override;
    platform::Color parentBackgroundColor() override;
    platform::Color parentTextColor() override;
    const platform::Surface& acquireParentSurface() override;
    void releaseParentSurface() override;
    platform::Rect windowRect() override;
    platform::Rect parentWindowRect() override;
    platform::Rect parentClientRect() override;
    void raiseEvent(button::ButtonEventId id, button::ButtonEventArgs& args) override;

    void setOverTimerEnabled(bool enabled) override;
    platform::Point pointerPosition() override;
    button::Handle windowAt(platform::Point screen) override;
    void capturePointer() override;
    void moveFocus(bool next) override;

    std::int16_t pointerShape() const { return m_pointerShape; }
    const platform::PictureRef& icon() const { return m_icon; }

private:
    QWidget& parentOrSelf() const;
    void grabParent();

    FacetButtonWidget& m_widget;
    std::int16_t m_pointerShape = 0;
    platform::PictureRef m_icon;
    // The parent's pixels while held, drawn again after events were
    // processed, as a live drawing context of the parent would show them.
    platform::Surface m_parentSurface;
    bool m_parentHeld = false;
};

} // namespace qtui
