#pragma once

#include "button/input/input_host.h"
#include "button/model/button_host.h"
#include "platform/surface.h"
#include "qt/qt_font.h"

#include <QKeySequence>
#include <QPalette>

#include <memory>
#include <string_view>

class QWidget;

namespace qtui {

// What a drawing reads of the window system besides the button's record: taken when the button
// draws, so that drawing it again later gives the same pixels.
struct DrawingEnvironment {
    std::shared_ptr<const QtFont> font;
    QPalette application;
    QPalette widget;
    QPalette parent;
    bool displayAsDefault = false;
};

// What the host needs of the widget it serves beyond QWidget's public calls:
// the container's ambient answers and the widget's own signals, timer and
// focus moves. FacetButtonWidget implements it; the host sees nothing else.
class HostedWidget {
public:
    virtual QWidget& widget() = 0;
    virtual bool ambientUserMode() const = 0;
    virtual bool ambientDisplayAsDefault() const = 0;
    virtual void setOverTimerRunning(bool running) = 0;
    // The host took or ended a pointer capture (see capturing()).
    virtual void pointerCaptureChanged() = 0;
    virtual void moveFocus(bool next) = 0;
    virtual void raise(button::ButtonEventId id, button::ButtonEventArgs& args) = 0;
    virtual void storedPropertyChanged(std::string_view key) = 0;

protected:
    ~HostedWidget() = default;
};

// The host side of a FacetButtonWidget: the ports the button and its input
// handling call, answered with the widget, its palette and its parent. It
// keeps the button's surface, font, pointer shape, access key and pointer
// capture. It keeps no pixels of the button's own: drawings go to the target a
// drawing names (ButtonDrawing's shared surface), and between drawings the
// drawing context is a surface without pixels at the button's scale, enough to
// measure text. The host's height unit is the twip, 15 to the pixel at 96 pixels
// per inch.
class WidgetButtonHost : public button::ButtonHost, public button::InputHost {
public:
    explicit WidgetButtonHost(HostedWidget& hosted);

    // A handle that stays the widget's for its life; 0 for none.
    static button::Handle handleOf(QWidget* widget);

    // Device pixels to the pixel the widget's screen shows: the surface's scale.
    int deviceScale() const;
    // The size and scale of the button's surface; setting another makes the
    // surface new, as a window's is after a resize. Whether it changed.
    bool setSurfaceGeometry(int width, int height, int scale);
    int surfaceWidth() const { return m_width; }
    int surfaceHeight() const { return m_height; }
    int surfaceScale() const { return m_idle.scale(); }
    // Drawing goes to `target` until endDrawing. With a recorded environment
    // the host answers from it and asks for no paint: the drawing is being
    // made again inside one.
    DrawingEnvironment environment() const;
    void beginDrawing(platform::Surface& target, const DrawingEnvironment* recorded);
    void endDrawing();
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
    // Whether the button holds the pointer: crossing events then stop.
    bool capturing() const { return m_captured; }

    button::Handle windowHandle() override;
    button::DrawContext drawContext() override;
    button::DrawContext boldDrawContext() override;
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
    platform::Surface m_idle;
    platform::Surface* m_target = &m_idle;
    const DrawingEnvironment* m_recorded = nullptr;
    std::shared_ptr<const QtFont> m_fontBeforeDrawing;
    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<const QtFont> m_font;
    // The bold face of m_font, made when a drawing first asks for it.
    std::shared_ptr<const QtFont> m_boldFont;
    std::shared_ptr<const QtFont> m_boldFontOf;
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
