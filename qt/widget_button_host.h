#pragma once

#include "button/input/input_host.h"
#include "button/model/button_host.h"
#include "platform/surface.h"
#include "qt/qt_font.h"

#include <QKeySequence>

#include <memory>
#include <string_view>

class QWidget;

namespace qtui {

// What the host needs of the widget it serves beyond QWidget's public calls:
// the container's ambient answers and the widget's own signals, timer and
// focus moves. FacetButtonWidget implements it; the host sees nothing else.
class HostedWidget {
public:
    virtual QWidget& widget() = 0;
    virtual bool ambientUserMode() const = 0;
    virtual bool ambientDisplayAsDefault() const = 0;
    virtual void setOverTimerRunning(bool running) = 0;
    virtual void moveFocus(bool next) = 0;
    virtual void raise(button::ButtonEventId id, button::ButtonEventArgs& args) = 0;
    virtual void storedPropertyChanged(std::string_view key) = 0;

protected:
    ~HostedWidget() = default;
};

// The host side of a FacetButtonWidget: the ports the button and its input
// handling call, answered with the widget, its palette and its parent. It
// keeps the button's surface, font, pointer shape, access key and pointer
// capture. The host's height unit is the twip, 15 to the pixel at 96 pixels
// per inch.
class WidgetButtonHost : public button::ButtonHost, public button::InputHost {
public:
    explicit WidgetButtonHost(HostedWidget& hosted);

    // A handle that stays the widget's for its life; 0 for none.
    static button::Handle handleOf(QWidget* widget);

    // Device pixels to the pixel the widget's screen shows: the surface's scale.
    int deviceScale() const;
    // What the last redraws left, sized to the widget by the widget.
    platform::Surface& surface() { return m_surface; }
    const platform::Surface& surface() const { return m_surface; }
    const QtFont& qtFont() const { return *m_font; }
    std::int16_t pointerShape() const { return m_pointerShape; }
    const platform::PictureRef& icon() const { return m_icon; }
    // The access key, Alt and the letter setAccessKeys gave, or a sequence set
    // here, which stays until the next setAccessKeys.
    const QKeySequence& shortcut() const { return m_shortcut; }
    void setShortcut(const QKeySequence& key);
    // Whether a shortcut event is the button's access key.
    bool isAccessKey(int shortcutId) const
    {
        return m_shortcutId != 0 && shortcutId == m_shortcutId;
    }
    // Ends a pointer capture the button took, if any.
    void endCapture();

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
    std::optional<platform::Color> systemColor(button::SystemColor index) override;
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

private:
    QWidget& parentOrSelf() const;
    void grabParent();
    void applyCursor();

    HostedWidget& m_hosted;
    QWidget& m_widget;
    platform::Surface m_surface;
    std::shared_ptr<const QtFont> m_font;
    std::int16_t m_pointerShape = 0;
    platform::PictureRef m_icon;
    QKeySequence m_shortcut;
    int m_shortcutId = 0;
    bool m_captured = false;
    // The parent's pixels while held, drawn again after events were
    // processed, as a live drawing context of the parent would show them.
    platform::Surface m_parentSurface;
    bool m_parentHeld = false;
};

} // namespace qtui
