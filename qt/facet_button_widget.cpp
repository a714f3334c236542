/*
 * Joins Qt's widget events to a button model that knows nothing of Qt. Events are translated into
 * calls on ButtonInput or FacetButton, nearly all through guarded(), and the button's own events
 * come back through raise() as signals. Painting only shows the last drawing; the drawing itself
 * is made by the button's steps. Private holds the shared state: the parts, the press in progress
 * and the hover watch, which relies on crossing events where the platform sends them and on a
 * timer elsewhere. The functions in qtui at the end give library code direct access to the parts.
 */
#include "qt/facet_button_widget.h"

#include "button/input/button_input.h"
#include "button/model/facet_button.h"
#include "qt/button_drawing.h"
#include "qt/facet_button_accessible.h"
#include "qt/facet_button_widget_observed.h"
#include "qt/facet_button_widget_private.h"
#include "qt/input_codes.h"
#include "qt/pointer_tracker.h"
#include "qt/qt_conversions.h"
#include "qt/qt_font.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>

#include <exception>

namespace facet {
namespace {

constexpr int kOverTimerMilliseconds = 3;
constexpr int kSpace = 32;
constexpr int kDefaultWidth = 100;
constexpr int kDefaultHeight = 30;

// Window systems that send a window the crossing events of a real pointer: there a hover ends
// with a leave, and polling the pointer would only cost time. Elsewhere (offscreen, a VNC
// server) the pointer is asked at every tick.
bool crossingEventsTell()
{
    // Asked once and kept, since the platform does not change while the program runs. The first
    // call comes from a living widget, so QGuiApplication already exists.
    static const bool tell = [] {
        const QString name = QGuiApplication::platformName();
        return name == "xcb" || name.startsWith("wayland") || name == "windows" || name == "cocoa";
    }();
    return tell;
}

// The public enums spell the button's own values without its headers.
static_assert(std::int32_t{FacetButtonWidget::StyleOutlinedBevel} ==
              std::int32_t{button::StyleOutlinedBevel});
// A number changed on one side alone stops the build here; otherwise a style chosen through the
// widget could select a different one in the button.
static_assert(std::int32_t{FacetButtonWidget::StyleDoubleBevel} ==
              std::int32_t{button::StyleDoubleBevel});
static_assert(std::int32_t{FacetButtonWidget::StyleRoundedGradient} ==
              std::int32_t{button::StyleRoundedGradient});
static_assert(std::int32_t{FacetButtonWidget::StyleRoundedBevel} ==
              std::int32_t{button::StyleRoundedBevel});
static_assert(std::int32_t{FacetButtonWidget::StyleEtched} == std::int32_t{button::StyleEtched});
static_assert(std::int32_t{FacetButtonWidget::StyleLightBevel} ==
              std::int32_t{button::StyleLightBevel});
static_assert(std::int32_t{FacetButtonWidget::StyleThinRaised} ==
              std::int32_t{button::StyleThinRaised});
static_assert(std::int32_t{FacetButtonWidget::StyleHoverThin} ==
              std::int32_t{button::StyleHoverThin});
static_assert(std::int32_t{FacetButtonWidget::StyleHoverHighlight} ==
              std::int32_t{button::StyleHoverHighlight});
static_assert(std::int32_t{FacetButtonWidget::StylePictureOnly} ==
              std::int32_t{button::StylePictureOnly});
static_assert(std::int32_t{FacetButtonWidget::StyleTransparent} ==
              std::int32_t{button::StyleTransparent});
static_assert(std::int32_t{FacetButtonWidget::StyleHoverBevel} ==
              std::int32_t{button::StyleHoverBevel});
static_assert(std::int32_t{FacetButtonWidget::StyleOval} == std::int32_t{button::StyleOval});
static_assert(std::int32_t{FacetButtonWidget::StyleFramedGradient} ==
              std::int32_t{button::StyleFramedGradient});
static_assert(std::int32_t{FacetButtonWidget::SchemeSystem} == std::int32_t{button::SchemeSystem});
static_assert(std::int32_t{FacetButtonWidget::SchemeCustom} == std::int32_t{button::SchemeCustom});
static_assert(std::int32_t{FacetButtonWidget::SchemeClassic} ==
              std::int32_t{button::SchemeClassic});
static_assert(std::int32_t{FacetButtonWidget::SchemeParent} == std::int32_t{button::SchemeParent});
static_assert(std::int32_t{FacetButtonWidget::PicLeftOfCaption} ==
              std::int32_t{button::PicLeftOfCaption});
static_assert(std::int32_t{FacetButtonWidget::PicRightOfCaption} ==
              std::int32_t{button::PicRightOfCaption});
static_assert(std::int32_t{FacetButtonWidget::PicAboveCaption} ==
              std::int32_t{button::PicAboveCaption});
static_assert(std::int32_t{FacetButtonWidget::PicBelowCaption} ==
              std::int32_t{button::PicBelowCaption});
static_assert(std::int32_t{FacetButtonWidget::PicBehindCaption} ==
              std::int32_t{button::PicBehindCaption});
static_assert(std::int32_t{FacetButtonWidget::EffectNone} == std::int32_t{button::EffectNone});
static_assert(std::int32_t{FacetButtonWidget::EffectEmbossed} ==
              std::int32_t{button::EffectEmbossed});
static_assert(std::int32_t{FacetButtonWidget::EffectEngraved} ==
              std::int32_t{button::EffectEngraved});
static_assert(std::int32_t{FacetButtonWidget::EffectShadowed} ==
              std::int32_t{button::EffectShadowed});

} // namespace

// A null name means that none was given, which the shared constructor tells apart from an empty
// one.
FacetButtonWidget::FacetButtonWidget(QWidget* parent) : FacetButtonWidget(parent, nullptr, {})
{
}

FacetButtonWidget::FacetButtonWidget(const QString& name, QWidget* parent)
    : FacetButtonWidget(parent, &name, {})
{
}

// Builds the parts, then fills the properties, then opens the widget to ambient changes with
// ready(). Until that last step ambientChanged() does nothing, so palette or font events that
// arrive early cannot reach a half-built button.
FacetButtonWidget::FacetButtonWidget(QWidget* parent, const QString* name,
                                     const std::function<void(FacetButtonWidget&)>& load)
    : QWidget(parent), d(std::make_unique<Private>(*this))
{
    // Comes before the properties are filled, because the object name is also the first caption.
    if (name != nullptr) {
        setObjectName(*name);
    }
    qtui::PointerTracker::instance();
    qtui::InstallFacetButtonAccessibility();
    // The order is fixed: the drawing and the button take a reference to the host, and the input
    // takes one to both button and host.
    d->m_host = std::make_unique<qtui::WidgetButtonHost>(*d);
    d->m_drawing = std::make_unique<qtui::ButtonDrawing>(*d->m_host);
    d->m_button = std::make_unique<button::FacetButton>(*d->m_host);
    // Set before InitProperties() or a load runs, so the button has its painter from the first
    // step that might draw.
    d->m_button->setPainter(d->m_drawing.get());
    d->m_input = std::make_unique<button::ButtonInput>(*d->m_button, *d->m_host);
    d->m_overTimer.setInterval(kOverTimerMilliseconds);
    d->m_overTimer.setTimerType(Qt::PreciseTimer);
    connect(&d->m_overTimer, &QTimer::timeout, this,
            [this] { d->guarded([this] { d->m_input->OverTimerTick(); }); });
    connect(&d->m_repeatTimer, &QTimer::timeout, this, [this] { d->repeatClick(); });
    d->m_iconSize = QSize(style()->pixelMetric(QStyle::PM_ButtonIconSize),
                          style()->pixelMetric(QStyle::PM_ButtonIconSize));
    // Without tracking, Qt sends moves only while a mouse button is down, and a plain hover would
    // go unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then skips clearing the background, so paintEvent() must cover the whole widget by
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kDefaultWidth, kDefaultHeight);
    // A load runs outside guarded(), so its exception leaves the constructor and reaches the
    // caller. A failure in InitProperties() is logged instead and the widget is still built.
    if (load) {
        load(*this);
    } else {
        d->guarded([this] { d->m_button->InitProperties(); });
    }
    d->ready();
}

FacetButtonWidget::Private::Private(FacetButtonWidget& widget) : q(widget)
{
}

// Defined here because deleting the unique_ptr members needs their complete types, which this file
// includes.
FacetButtonWidget::Private::~Private() = default;

FacetButtonWidget* FacetButtonWidget::Private::load(const QString& name,
                                                    const platform::PropertyStore& store,
                                                    QWidget* parent)
{
    // Holding the store by reference is enough: the constructor calls the function before it
    // returns and does not keep it.
    return new FacetButtonWidget(parent, &name, [&store](FacetButtonWidget& widget) {
        widget.d->m_button->ReadProperties(store);
    });
}

void FacetButtonWidget::Private::ready()
{
    // The snapshot is taken after the properties are filled, so it records the loaded or default
    // values as the starting point.
    m_observed = std::make_unique<qtui::ObservedProperties>(observe());
    m_ready = true;
}

FacetButtonWidget::~FacetButtonWidget()
{
    // Cleared first, so that an ambient change during teardown is ignored. The timers stop before
    // Terminate(), so no tick or repeated click can follow it.
    d->m_ready = false;
    d->m_repeatTimer.stop();
    d->m_overTimer.stop();
    d->m_button->Terminate();
}

QImage FacetButtonWidget::image() const
{
    return qtui::toQImage(d->shownDrawing());
}

QSize FacetButtonWidget::sizeHint() const
{
    return QSize(kDefaultWidth, kDefaultHeight);
}

// Runs one step of the button and keeps its std::exception out of Qt's event loop, reporting it by
// log and signal. The step ends where it threw, but the caller goes on with its next line, so code
// after a guarded() call must also be right for a failed step. notifyChanges() runs in both cases,
// because a step may have changed properties before it failed.
void FacetButtonWidget::Private::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& failure) {
        const QString message = QString::fromUtf8(failure.what());
        qWarning("%s: %s", qPrintable(q.objectName()), qPrintable(message));
        emit q.handlerFailed(message);
    }
    notifyChanges();
}

void FacetButtonWidget::Private::ambientChanged()
{
    if (m_ready) {
        guarded([this] { m_input->AmbientChanged(); });
    }
}

bool FacetButtonWidget::displayAsDefault() const
{
    return d->m_displayAsDefault;
}

void FacetButtonWidget::setDisplayAsDefault(bool asDefault)
{
    // Stored before the notice goes out, because AmbientChanged() carries no value with it.
    d->m_displayAsDefault = asDefault;
    d->ambientChanged();
}

bool FacetButtonWidget::userMode() const
{
    return d->m_userMode;
}

void FacetButtonWidget::setUserMode(bool userMode)
{
    d->m_userMode = userMode;
    d->ambientChanged();
}

bool FacetButtonWidget::Private::hitsShape(const QPointF& position) const
{
    // toPoint() rounds to the nearest pixel: in a button 100 wide, x = 99.6 becomes 100 and
    // misses, as the last column is 99. An empty mask means that none is set, so the whole
    // rectangle counts.
    const QPoint p = position.toPoint();
    return q.rect().contains(p) && (q.mask().isEmpty() || q.mask().contains(p));
}

// Starts or ends the watch for the pointer leaving. Clearing m_overPolled keeps polling that one
// hover had to force from carrying over into the next.
void FacetButtonWidget::Private::setOverTimerRunning(bool running)
{
    m_overWatched = running;
    m_overPolled = false;
    updateOverTimer();
}

void FacetButtonWidget::Private::pointerCaptureChanged()
{
    updateOverTimer();
    // A release off the button may bring no leave: the widget had it while it held the
    // pointer. Asked once the release is handled, as the next tick would.
    if (!m_host->capturing() && !m_buttonsHeld && m_overWatched) {
        // Runs after the current event is done. Both conditions are tested again because the rest
        // of the release may have ended the hover or started the timer. With the widget as
        // context, Qt drops the call if the widget is destroyed first.
        QTimer::singleShot(0, &q, [this] {
            if (m_overWatched && !m_overTimer.isActive()) {
                guarded([this] { m_input->OverTimerTick(); });
            }
        });
    }
}

void FacetButtonWidget::Private::setButtonsHeld(Qt::MouseButtons buttons)
{
    const bool held = buttons != Qt::NoButton;
    // Only the change between none and some matters; a second mouse button pressed beside the
    // first changes nothing here.
    if (held != m_buttonsHeld) {
        m_buttonsHeld = held;
        pointerCaptureChanged();
    }
}

// Decides whether the hover needs the timer. On xcb a plain hover leaves it stopped; pressing a
// button makes m_buttonsHeld true and it ticks until the release. On the offscreen platform it
// ticks for the whole hover.
void FacetButtonWidget::Private::updateOverTimer()
{
    // A captured pointer gets no crossing events until it is released.
    const bool poll = m_overWatched && (m_overPolled || m_host->capturing() || m_buttonsHeld ||
                                        !crossingEventsTell());
    if (!poll) {
        m_overTimer.stop();
    } else if (!m_overTimer.isActive()) {
        // Starting a running timer would begin its interval anew, and frequent calls could keep
        // putting off the tick.
        m_overTimer.start();
    }
}

void FacetButtonWidget::Private::pointerLeft()
{
    // Without a watch there is no hover to end, and a running timer will notice the leave by
    // itself.
    if (!m_overWatched || m_overTimer.isActive()) {
        return;
    }
    // The tick the timer would have made: MouseOut and the look without the hover.
    guarded([this] { m_input->OverTimerTick(); });
    // False once the tick has led to setOverTimerRunning(false), which is the normal end of a
    // hover.
    if (m_overWatched) {
        // Still over by the pointer's place (a popup that takes the pointer, say).
        m_overPolled = true;
        updateOverTimer();
    }
}

void FacetButtonWidget::Private::moveFocus(bool next)
{
    q.focusNextPrevChild(next);
}

// Turns an event of the button into its signal. The fields of `a` go out by reference, so a value
// changed by a directly connected slot is in `a` when this returns to the button. Nothing is
// caught here; an exception travels on to the guarded() around the step.
void FacetButtonWidget::Private::raise(button::ButtonEventId id, button::ButtonEventArgs& a)
{
    using button::ButtonEventId;
    switch (id) {
    case ButtonEventId::Click:
        // Qt's order: the new checked state, the release, then the click.
        notifyChanges();
        endPress();
        emit q.Click();
        // Value can be true on a button that is not checkable, and clicked must then still say
        // false.
        emit q.clicked(q.isCheckable() && q.isChecked());
        break;
    case ButtonEventId::MouseDown:
        emit q.MouseDown(a.button, a.shift, a.x, a.y);
        break;
    case ButtonEventId::MouseMove:
        emit q.MouseMove(a.button, a.shift, a.x, a.y);
        break;
    case ButtonEventId::MouseUp:
        emit q.MouseUp(a.button, a.shift, a.x, a.y);
        break;
    case ButtonEventId::KeyPress:
        emit q.KeyPress(a.keyAscii);
        break;
    case ButtonEventId::KeyDown:
        emit q.KeyDown(a.keyCode, a.shift);
        break;
    case ButtonEventId::KeyUp:
        emit q.KeyUp(a.keyCode, a.shift);
        break;
    case ButtonEventId::MouseOver:
        emit q.MouseOver();
        break;
    case ButtonEventId::MouseOut:
        emit q.MouseOut();
        break;
    }
}

void FacetButtonWidget::Private::storedPropertyChanged(std::string_view key)
{
    // The size is passed along because a string_view need not end in a null character.
    emit q.propertyChanged(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    notifyChanges();
}

bool FacetButtonWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // A shortcut id that is not the access key's goes on to QWidget, so a subclass can grab
        // shortcuts of its own.
        if (d->m_host->isAccessKey(shortcut->shortcutId())) {
            d->guarded([this] { d->m_input->AccessKey(); });
            return true;
        }
    }
    // On a screen of another device pixel ratio the surface starts again at
    // the new scale; the drawing lost with it is made again.
    if (event->type() == QEvent::ScreenChangeInternal && d->fitSurface() && isVisible()) {
        // A hidden button has its surface fitted as well, since fitSurface() is evaluated before
        // isVisible(); its drawing then waits for showEvent().
        d->guarded([this] { d->m_button->Redraw(d->m_button->state().LastState, true); });
    }
    return QWidget::event(event);
}

void FacetButtonWidget::paintEvent(QPaintEvent*)
{
    // The drawing's own buffer, without a copy or a conversion, at the device's pixels.
    QPainter painter(this);
    // The view points into the surface that all buttons share, so it is used up within this
    // statement. Kept any longer, it could show another button's drawing.
    painter.drawImage(QPoint(0, 0), qtui::surfaceView(d->shownDrawing()));
}

// A failure is only logged, not sent as handlerFailed(), and the drawing is then asked for a
// second time.
const platform::Surface& FacetButtonWidget::Private::shownDrawing()
{
    try {
        return m_drawing->lastDrawing(*m_button);
    } catch (const std::exception& failure) {
        qWarning("%s: drawing again: %s", qPrintable(q.objectName()), failure.what());
    }
    return m_drawing->lastDrawing(*m_button);
}

// Returns true only if size or scale really changed. The record of the last drawing belongs to the
// old geometry and is dropped then; otherwise it stays usable.
bool FacetButtonWidget::Private::fitSurface()
{
    if (!m_host->setSurfaceGeometry(q.width(), q.height(), m_host->deviceScale())) {
        return false;
    }
    m_drawing->forget();
    return true;
}

void FacetButtonWidget::resizeEvent(QResizeEvent*)
{
    // The surface takes the new size first, so that Resize() works on the right one.
    d->fitSurface();
    d->guarded([this] { d->m_button->Resize(); });
}

void FacetButtonWidget::showEvent(QShowEvent*)
{
    // The device scale may have changed while the widget was hidden. If nothing did, this leaves
    // the last drawing alone.
    d->fitSurface();
    d->guarded([this] { d->m_button->Show(); });
}

void FacetButtonWidget::hideEvent(QHideEvent*)
{
    // A hidden widget loses the pointer's grab with its buttons.
    d->setButtonsHeld(Qt::NoButton);
    d->m_button->Hide();
}

void FacetButtonWidget::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
        d->ambientChanged();
        break;
    case QEvent::EnabledChange: {
        // A container that disables the widget itself disables the button.
        const bool own = !testAttribute(Qt::WA_ForceDisabled);
        if (d->m_ready && own != d->m_button->Enabled()) {
            d->guarded([this, own] { d->m_button->setEnabled(own); });
        }
        // Holds for both ways of being disabled: a disabled widget gets no mouse release that
        // could end the press.
        if (!isEnabled()) {
            d->endPress();
        }
        break;
    }
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void FacetButtonWidget::mousePressEvent(QMouseEvent* event)
{
    const std::int16_t code = qtui::mouseButtonCode(event->button());
    // A mouse button without a code is ignored, which passes the event on to the parent.
    if (code == 0) {
        event->ignore();
        return;
    }
    // Remembered so that only the release of this same mouse button can become a click.
    d->m_clickButton = event->button();
    d->setButtonsHeld(event->buttons());
    const QPointF p = event->position();
    d->guarded([&] {
        d->m_input->Press(code, qtui::shiftState(event->modifiers()), static_cast<float>(p.x()),
                          static_cast<float>(p.y()));
    });
    // A left press, unless a MouseDown handler made it another.
    if (d->m_button->state().LastMouseButton == 1) {
        d->beginPress();
    }
}

void FacetButtonWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (qtui::mouseButtonCode(event->button()) == 0) {
        event->ignore();
        return;
    }
    // Stands for the second press, whose release brings no click.
    d->m_clickButton = Qt::NoButton;
    d->setButtonsHeld(event->buttons());
    d->guarded([this] { d->m_input->DoubleClick(); });
    if (d->m_button->state().LastMouseButton == 1) {
        d->beginPress();
    }
}

// The order is MouseUp, end of the capture, Click, end of the press, then the hover check. Press
// inside, drag off and let go at x = 120 of a 100 wide button: MouseUp is still handled,
// hitsShape() is false, so there is no Click, but the press ends all the same.
void FacetButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const std::int16_t code = qtui::mouseButtonCode(event->button());
    if (code == 0) {
        event->ignore();
        return;
    }
    const QPointF p = event->position();
    d->guarded([&] {
        d->m_input->Release(code, qtui::shiftState(event->modifiers()), static_cast<float>(p.x()),
                            static_cast<float>(p.y()));
    });
    // Reached even when a MouseUp handler threw, since guarded() returns normally; the pointer
    // does not stay captured.
    d->m_host->endCapture();
    const bool click = d->m_clickButton == event->button() && d->hitsShape(p);
    // The press is used up whether or not it clicked. Releasing another mouse button leaves it
    // waiting.
    if (d->m_clickButton == event->button()) {
        d->m_clickButton = Qt::NoButton;
    }
    if (click) {
        d->guarded([this] { d->m_input->Click(); });
    }
    if (event->button() == Qt::LeftButton) {
        // Needed for a release without a click; with one, raise() has already ended the press.
        d->endPress();
    }
    // Comes last, so that the deferred hover check is queued after the click has been handled.
    d->setButtonsHeld(event->buttons());
}

void FacetButtonWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Tells the call queued by enterEvent() that a real move has come and none need be made up.
    d->m_movedSinceEnter = true;
    const QPointF p = event->position();
    d->guarded([&] {
        d->m_input->Move(qtui::mouseButtonMask(event->buttons()),
                         qtui::shiftState(event->modifiers()), static_cast<float>(p.x()),
                         static_cast<float>(p.y()));
    });
}

void FacetButtonWidget::enterEvent(QEnterEvent* event)
{
    // The pointer can come to lie over the button without moving, as when a
    // window over it closes; Qt then sends no move, the button still needs one.
    d->m_movedSinceEnter = false;
    const QPointF p = event->position();
    // The position is copied because the event is gone when this runs, and buttons and modifiers
    // are asked afresh for the same reason. If the pointer has left meanwhile, nothing is sent.
    QTimer::singleShot(0, this, [this, p] {
        if (d->m_movedSinceEnter || !underMouse()) {
            return;
        }
        d->guarded([&] {
            d->m_input->Move(qtui::mouseButtonMask(QGuiApplication::mouseButtons()),
                             qtui::shiftState(QGuiApplication::keyboardModifiers()),
                             static_cast<float>(p.x()), static_cast<float>(p.y()));
        });
    });
    QWidget::enterEvent(event);
}

void FacetButtonWidget::leaveEvent(QEvent* event)
{
    d->pointerLeft();
    QWidget::leaveEvent(event);
}

void FacetButtonWidget::keyPressEvent(QKeyEvent* event)
{
    const std::int16_t code = qtui::virtualKeyCode(event->key(), event->modifiers());
    d->guarded([&] { d->m_input->KeyDown(code, qtui::shiftState(event->modifiers())); });
    // Space, unless a KeyDown handler made it another key.
    if (d->m_button->state().LastKeyCode == kSpace && !event->isAutoRepeat()) {
        d->beginPress();
    }
    const QString text = event->text();
    // Arrow keys and the like have no text and give no KeyPress. Otherwise the first UTF-16 unit
    // is passed, so "a" arrives as 97.
    if (!text.isEmpty()) {
        d->guarded(
            [&] { d->m_input->KeyCharacter(static_cast<std::int16_t>(text.at(0).unicode())); });
    }
    // Keys the button does nothing with go on to the container, as with QPushButton.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        event->accept();
        break;
    default:
        event->ignore();
        break;
    }
}

void FacetButtonWidget::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its key-down only.
    if (event->isAutoRepeat()) {
        return;
    }
    const std::int16_t code = qtui::virtualKeyCode(event->key(), event->modifiers());
    d->guarded([&] { d->m_input->KeyUp(code, qtui::shiftState(event->modifiers())); });
    // Asks Qt's key and not the code, so a KeyUp handler that changes the code cannot leave the
    // press open.
    if (event->key() == Qt::Key_Space) {
        d->endPress();
    }
}

void FacetButtonWidget::focusInEvent(QFocusEvent*)
{
    d->guarded([this] { d->m_input->GotFocus(); });
}

void FacetButtonWidget::focusOutEvent(QFocusEvent*)
{
    d->guarded([this] { d->m_input->LostFocus(); });
    // The look stays as the button left it; the press, for Qt, is over.
    d->endPress();
}

} // namespace facet

namespace qtui {

// Gives the button itself, valid as long as the widget lives. Calls made on it bypass guarded(),
// so exceptions reach the caller and notifyChanges() is not run for them.
button::FacetButton& buttonOf(FacetButtonWidget& widget)
{
    return *FacetButtonWidget::Private::of(widget).m_button;
}

const button::FacetButton& buttonOf(const FacetButtonWidget& widget)
{
    return *FacetButtonWidget::Private::of(widget).m_button;
}

button::ButtonInput& inputOf(FacetButtonWidget& widget)
{
    return *FacetButtonWidget::Private::of(widget).m_input;
}

platform::Surface surfaceOf(const FacetButtonWidget& widget)
{
    const FacetButtonWidget::Private& d = FacetButtonWidget::Private::of(widget);
    // Unlike shownDrawing(), this does not catch a failure; it goes to the caller.
    return d.m_drawing->lastDrawing(*d.m_button);
}

const QTimer& overTimerOf(const FacetButtonWidget& widget)
{
    return FacetButtonWidget::Private::of(widget).m_overTimer;
}

void setPainterOf(FacetButtonWidget& widget, button::ButtonPainter* painter)
{
    // Replaces the painter inside the ButtonDrawing. The button keeps drawing through that object,
    // so its own painter stays as the constructor set it.
    FacetButtonWidget::Private::of(widget).m_drawing->setPainter(painter);
}

FacetButtonWidget* newStoredButton(const QString& name, const platform::PropertyStore& store,
                                   QWidget* parent)
{
    // The widget comes back with its properties read. A parent owns it as usual in Qt; without
    // one, the caller must delete it.
    return FacetButtonWidget::Private::load(name, store, parent);
}

void readPropertiesOf(FacetButtonWidget& widget, const platform::PropertyStore& store)
{
    FacetButtonWidget::Private& d = FacetButtonWidget::Private::of(widget);
    d.m_button->ReadProperties(store);
    // Reading properties brings no resize or show event, so a visible button is laid out and shown
    // again by hand. A hidden one gets this from showEvent().
    if (widget.isVisible()) {
        d.m_button->Resize();
        d.m_button->Show();
    }
}

void writePropertiesOf(FacetButtonWidget& widget, platform::PropertyStore& store)
{
    FacetButtonWidget::Private::of(widget).m_button->WriteProperties(store);
}

} // namespace qtui
