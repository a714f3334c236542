#pragma once

#include "platform/picture.h"
#include "qt/facet_button_widget.h"
#include "qt/widget_button_host.h"

#include <QIcon>
#include <QPointF>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>
#include <string_view>

namespace button {
class ButtonInput;
class ButtonPainter;
class FacetButton;
} // namespace button

namespace platform {
class PropertyStore;
class Surface;
} // namespace platform

namespace qtui {
class ButtonDrawing;
struct ObservedProperties;
} // namespace qtui

namespace facet {

// The inside of a FacetButtonWidget: the button, its host, drawing and input,
// and the timers. The widget's public calls and Qt's events come here; the
// host reaches the widget through the HostedWidget calls.
class FacetButtonWidget::Private : public qtui::HostedWidget {
public:
    explicit Private(FacetButtonWidget& widget);
    ~Private();
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    // A button loaded from its stored properties. Throws what loading throws
    // (platform::StoreError for stored data that does not convert).
    static FacetButtonWidget* load(const QString& name, const platform::PropertyStore& store,
                                   QWidget* parent);
    static Private& of(FacetButtonWidget& widget) { return *widget.d; }
    static const Private& of(const FacetButtonWidget& widget) { return *widget.d; }

    // Construction is over: changes are notified from here on.
    void ready();
    // Sizes the surface to the widget at the screen's scale; whether it had to.
    bool fitSurface();
    // The button's last drawing, made again if need be. A drawing that fails again as it
    // failed when it was made is told as a warning, and shows as far as it got.
    const platform::Surface& shownDrawing();
    // Runs a handler or property write; a failure becomes handlerFailed.
    // Changed properties are notified after it.
    void guarded(const std::function<void()>& step);
    void ambientChanged();
    bool hitsShape(const QPointF& position) const;
    qtui::ObservedProperties observe() const;
    // Emits the change notification of every property that changed since the
    // last call, and tells assistive technology.
    void notifyChanges();
    void beginPress();
    void endPress();
    void repeatClick();
    void applyIcon();

    // HostedWidget
    QWidget& widget() override { return q; }
    bool ambientUserMode() const override { return m_userMode; }
    bool ambientDisplayAsDefault() const override { return m_displayAsDefault; }
    void setOverTimerRunning(bool running) override;
    void pointerCaptureChanged() override;
    // Mouse buttons held on the widget: Qt then sends it every move and no crossing.
    void setButtonsHeld(Qt::MouseButtons buttons);
    // Runs OverTimer while the hover needs it and the pointer's events cannot
    // tell its end.
    void updateOverTimer();
    // The pointer left the widget: ends the hover now where the events tell.
    void pointerLeft();
    void moveFocus(bool next) override;
    void raise(button::ButtonEventId id, button::ButtonEventArgs& args) override;
    void storedPropertyChanged(std::string_view key) override;

    FacetButtonWidget& q;
    std::unique_ptr<qtui::WidgetButtonHost> m_host;
    std::unique_ptr<qtui::ButtonDrawing> m_drawing;
    std::unique_ptr<button::FacetButton> m_button;
    std::unique_ptr<button::ButtonInput> m_input;
    QTimer m_overTimer;
    // Between the hover's start and its end: the button asked for OverTimer.
    bool m_overWatched = false;
    // A leave that did not end the hover: the events could not tell, so the timer does.
    bool m_overPolled = false;
    bool m_buttonsHeld = false;
    QTimer m_repeatTimer;
    std::unique_ptr<qtui::ObservedProperties> m_observed;
    QIcon m_icon;
    // The picture m_icon became; PictureNormal set another way drops m_icon.
    platform::PictureRef m_iconPicture;
    QSize m_iconSize;
    int m_autoRepeatDelay = 300;
    int m_autoRepeatInterval = 100;
    bool m_autoRepeat = false;
    bool m_displayAsDefault = false;
    bool m_userMode = true;
    bool m_ready = false;
    // Between pressed() and released().
    bool m_down = false;
    // A press on the widget arms the click notification of its release.
    Qt::MouseButton m_clickButton = Qt::NoButton;
    // Whether a move followed the pointer's last arrival on the widget.
    bool m_movedSinceEnter = false;
};

} // namespace facet

// What the programs and tests built with the library reach of a button
// beyond its public API.
namespace qtui {

using facet::FacetButtonWidget;

// The button itself, for its OLE colours (which can name a system colour),
// picture references and methods. Its changes notify too.
button::FacetButton& buttonOf(FacetButtonWidget& widget);
const button::FacetButton& buttonOf(const FacetButtonWidget& widget);
button::ButtonInput& inputOf(FacetButtonWidget& widget);
// What the last redraw drew, as the widget presents it. A copy: the button
// keeps no pixels of its own between paints (see ButtonDrawing).
platform::Surface surfaceOf(const FacetButtonWidget& widget);
// The hover timer, OverTimer.
const QTimer& overTimerOf(const FacetButtonWidget& widget);
// Replaces the drawing (the real painter by default); not owned.
void setPainterOf(FacetButtonWidget& widget, button::ButtonPainter* painter);
// A button loaded from its stored properties. Throws what loading throws
// (platform::StoreError for stored data that does not convert).
FacetButtonWidget* newStoredButton(const QString& name, const platform::PropertyStore& store,
                                   QWidget* parent);
// Loads the stored properties; a shown button is then laid out, shaped and
// drawn again as at its first show.
void readPropertiesOf(FacetButtonWidget& widget, const platform::PropertyStore& store);
// Throws platform::StoreError for a picture that has no reference to store
// (one set as a QPixmap or QIcon).
void writePropertiesOf(FacetButtonWidget& widget, platform::PropertyStore& store);

} // namespace qtui
