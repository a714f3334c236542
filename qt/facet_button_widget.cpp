#include "qt/facet_button_widget.h"

#include "button/input/button_input.h"
#include "button/model/facet_button.h"
#include "qt/button_drawing.h"
#include "qt/facet_button_accessible.h"
#include "qt/facet_button_widget_observed.h"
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

namespace qtui {
namespace {

constexpr int kOverTimerMilliseconds = 3;
constexpr int kSpace = 32;
constexpr int kDefaultWidth = 100;
constexpr int kDefaultHeight = 30;

} // namespace

FacetButtonWidget::FacetButtonWidget(QWidget* parent) : QWidget(parent)
{
    construct();
    guarded([this] { m_button->InitProperties(); });
    ready();
}

FacetButtonWidget::FacetButtonWidget(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    construct();
    guarded([this] { m_button->InitProperties(); });
    ready();
}

FacetButtonWidget::FacetButtonWidget(const QString& name, const platform::PropertyStore& store,
                                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    construct();
    m_button->ReadProperties(store);
    ready();
}

void FacetButtonWidget::construct()
{
    PointerTracker::instance();
    InstallFacetButtonAccessibility();
    m_host = std::make_unique<WidgetButtonHost>(static_cast<HostedWidget&>(*this));
    m_drawing = std::make_unique<ButtonDrawing>(*m_host);
    m_button = std::make_unique<button::FacetButton>(*m_host);
    m_button->setPainter(m_drawing.get());
    m_input = std::make_unique<button::ButtonInput>(*m_button, *m_host);
    m_overTimer.setInterval(kOverTimerMilliseconds);
    m_overTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_overTimer, &QTimer::timeout, this,
            [this] { guarded([this] { m_input->OverTimerTick(); }); });
    connect(&m_repeatTimer, &QTimer::timeout, this, &FacetButtonWidget::repeatClick);
    m_iconSize = QSize(style()->pixelMetric(QStyle::PM_ButtonIconSize),
                       style()->pixelMetric(QStyle::PM_ButtonIconSize));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kDefaultWidth, kDefaultHeight);
}

void FacetButtonWidget::ready()
{
    m_observed = std::make_unique<Observed>(observe());
    m_ready = true;
}

FacetButtonWidget::~FacetButtonWidget()
{
    m_ready = false;
    m_repeatTimer.stop();
    m_overTimer.stop();
    m_button->Terminate();
}

platform::Surface FacetButtonWidget::surface() const
{
    return m_drawing->lastDrawing(*m_button);
}

QImage FacetButtonWidget::image() const
{
    return toQImage(m_drawing->lastDrawing(*m_button));
}

void FacetButtonWidget::readProperties(const platform::PropertyStore& store)
{
    m_button->ReadProperties(store);
    if (isVisible()) {
        m_button->Resize();
        m_button->Show();
    }
}

void FacetButtonWidget::writeProperties(platform::PropertyStore& store)
{
    m_button->WriteProperties(store);
}

void FacetButtonWidget::setPainter(button::ButtonPainter* painter)
{
    m_drawing->setPainter(painter);
}

QSize FacetButtonWidget::sizeHint() const
{
    return QSize(kDefaultWidth, kDefaultHeight);
}

void FacetButtonWidget::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& failure) {
        const QString message = QString::fromUtf8(failure.what());
        qWarning("%s: %s", qPrintable(objectName()), qPrintable(message));
        emit handlerFailed(message);
    }
    notifyChanges();
}

void FacetButtonWidget::ambientChanged()
{
    if (m_ready) {
        guarded([this] { m_input->AmbientChanged(); });
    }
}

void FacetButtonWidget::setDisplayAsDefault(bool asDefault)
{
    m_displayAsDefault = asDefault;
    ambientChanged();
}

void FacetButtonWidget::setUserMode(bool userMode)
{
    m_userMode = userMode;
    ambientChanged();
}

bool FacetButtonWidget::hitsShape(const QPointF& position) const
{
    const QPoint p = position.toPoint();
    return rect().contains(p) && (mask().isEmpty() || mask().contains(p));
}

void FacetButtonWidget::setOverTimerRunning(bool running)
{
    if (running) {
        m_overTimer.start();
    } else {
        m_overTimer.stop();
    }
}

void FacetButtonWidget::moveFocus(bool next)
{
    focusNextPrevChild(next);
}

void FacetButtonWidget::raise(button::ButtonEventId id, button::ButtonEventArgs& a)
{
    using button::ButtonEventId;
    switch (id) {
    case ButtonEventId::Click:
        // Qt's order: the new checked state, the release, then the click.
        notifyChanges();
        endPress();
        emit Click();
        emit clicked(isCheckable() && isChecked());
        break;
    case ButtonEventId::MouseDown:
        emit MouseDown(a.button, a.shift, a.x, a.y);
        break;
    case ButtonEventId::MouseMove:
        emit MouseMove(a.button, a.shift, a.x, a.y);
        break;
    case ButtonEventId::MouseUp:
        emit MouseUp(a.button, a.shift, a.x, a.y);
        break;
    case ButtonEventId::KeyPress:
        emit KeyPress(a.keyAscii);
        break;
    case ButtonEventId::KeyDown:
        emit KeyDown(a.keyCode, a.shift);
        break;
    case ButtonEventId::KeyUp:
        emit KeyUp(a.keyCode, a.shift);
        break;
    case ButtonEventId::MouseOver:
        emit MouseOver();
        break;
    case ButtonEventId::MouseOut:
        emit MouseOut();
        break;
    }
}

void FacetButtonWidget::storedPropertyChanged(std::string_view key)
{
    emit propertyChanged(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    notifyChanges();
}

bool FacetButtonWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (m_host->isAccessKey(shortcut->shortcutId())) {
            guarded([this] { m_input->AccessKey(); });
            return true;
        }
    }
    // On a screen of another device pixel ratio the surface starts again at
    // the new scale; the drawing lost with it is made again.
    if (event->type() == QEvent::ScreenChangeInternal && fitSurface() && isVisible()) {
        guarded([this] { m_button->Redraw(m_button->state().LastState, true); });
    }
    return QWidget::event(event);
}

void FacetButtonWidget::paintEvent(QPaintEvent*)
{
    // The drawing's own buffer, without a copy or a conversion, at the device's pixels.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), surfaceView(m_drawing->lastDrawing(*m_button)));
}

bool FacetButtonWidget::fitSurface()
{
    if (!m_host->setSurfaceGeometry(width(), height(), m_host->deviceScale())) {
        return false;
    }
    m_drawing->forget();
    return true;
}

void FacetButtonWidget::resizeEvent(QResizeEvent*)
{
    fitSurface();
    guarded([this] { m_button->Resize(); });
}

void FacetButtonWidget::showEvent(QShowEvent*)
{
    fitSurface();
    guarded([this] { m_button->Show(); });
}

void FacetButtonWidget::hideEvent(QHideEvent*)
{
    m_button->Hide();
}

void FacetButtonWidget::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
        ambientChanged();
        break;
    case QEvent::EnabledChange: {
        // A container that disables the widget itself disables the button.
        const bool own = !testAttribute(Qt::WA_ForceDisabled);
        if (m_ready && own != m_button->Enabled()) {
            guarded([this, own] { m_button->setEnabled(own); });
        }
        if (!isEnabled()) {
            endPress();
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
    const std::int16_t code = mouseButtonCode(event->button());
    if (code == 0) {
        event->ignore();
        return;
    }
    m_clickButton = event->button();
    const QPointF p = event->position();
    guarded([&] {
        m_input->Press(code, shiftState(event->modifiers()), static_cast<float>(p.x()),
                       static_cast<float>(p.y()));
    });
    // A left press, unless a MouseDown handler made it another.
    if (m_button->state().LastMouseButton == 1) {
        beginPress();
    }
}

void FacetButtonWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (mouseButtonCode(event->button()) == 0) {
        event->ignore();
        return;
    }
    // Stands for the second press, whose release brings no click.
    m_clickButton = Qt::NoButton;
    guarded([this] { m_input->DoubleClick(); });
    if (m_button->state().LastMouseButton == 1) {
        beginPress();
    }
}

void FacetButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const std::int16_t code = mouseButtonCode(event->button());
    if (code == 0) {
        event->ignore();
        return;
    }
    const QPointF p = event->position();
    guarded([&] {
        m_input->Release(code, shiftState(event->modifiers()), static_cast<float>(p.x()),
                         static_cast<float>(p.y()));
    });
    m_host->endCapture();
    const bool click = m_clickButton == event->button() && hitsShape(p);
    if (m_clickButton == event->button()) {
        m_clickButton = Qt::NoButton;
    }
    if (click) {
        guarded([this] { m_input->Click(); });
    }
    if (event->button() == Qt::LeftButton) {
        endPress();
    }
}

void FacetButtonWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_movedSinceEnter = true;
    const QPointF p = event->position();
    guarded([&] {
        m_input->Move(mouseButtonMask(event->buttons()), shiftState(event->modifiers()),
                      static_cast<float>(p.x()), static_cast<float>(p.y()));
    });
}

void FacetButtonWidget::enterEvent(QEnterEvent* event)
{
    // The pointer can come to lie over the button without moving, as when a
    // window over it closes; Qt then sends no move, the button still needs one.
    m_movedSinceEnter = false;
    const QPointF p = event->position();
    QTimer::singleShot(0, this, [this, p] {
        if (m_movedSinceEnter || !underMouse()) {
            return;
        }
        guarded([&] {
            m_input->Move(mouseButtonMask(QGuiApplication::mouseButtons()),
                          shiftState(QGuiApplication::keyboardModifiers()),
                          static_cast<float>(p.x()), static_cast<float>(p.y()));
        });
    });
    QWidget::enterEvent(event);
}

void FacetButtonWidget::keyPressEvent(QKeyEvent* event)
{
    const std::int16_t code = virtualKeyCode(event->key(), event->modifiers());
    guarded([&] { m_input->KeyDown(code, shiftState(event->modifiers())); });
    // Space, unless a KeyDown handler made it another key.
    if (m_button->state().LastKeyCode == kSpace && !event->isAutoRepeat()) {
        beginPress();
    }
    const QString text = event->text();
    if (!text.isEmpty()) {
        guarded([&] { m_input->KeyCharacter(static_cast<std::int16_t>(text.at(0).unicode())); });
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
    const std::int16_t code = virtualKeyCode(event->key(), event->modifiers());
    guarded([&] { m_input->KeyUp(code, shiftState(event->modifiers())); });
    if (event->key() == Qt::Key_Space) {
        endPress();
    }
}

void FacetButtonWidget::focusInEvent(QFocusEvent*)
{
    guarded([this] { m_input->GotFocus(); });
}

void FacetButtonWidget::focusOutEvent(QFocusEvent*)
{
    guarded([this] { m_input->LostFocus(); });
    // The look stays as the button left it; the press, for Qt, is over.
    endPress();
}

} // namespace qtui
