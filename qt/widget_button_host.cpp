/*
 * Gives the button model its surroundings on top of a QWidget: surfaces to draw on, fonts, palette
 * colours, cursor, shortcut, the parent's pixels and the pointer. Drawing runs between
 * beginDrawing and endDrawing, which set the target and, if given, a recorded environment that
 * replaces the live font, palettes and default-button flag. Pointer questions are answered from
 * PointerTracker on X and from Qt elsewhere. Events, the over timer, focus moves and stored
 * property changes are passed on to the HostedWidget.
 */
#include "qt/widget_button_host.h"

#include "button/model/hand_cursor.h"
#include "platform/region.h"
#include "platform/units.h"
#include "qt/pointer_tracker.h"
#include "qt/qt_conversions.h"
#include "qt/qt_font.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPalette>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <array>

#include <cmath>
#include <cstring>

namespace qtui {
namespace {

constexpr const char* kHandleProperty = "quillaneWindowHandle";
// The shape number that selects the mouse icon; it lies outside the table of shapes below.
constexpr int kCustomIcon = 99;
// Where the built-in hand points: the tip of its finger.
constexpr QPoint kHandHotSpot(6, 0);

// Pointer shape numbers 1 to 15.
constexpr std::array<Qt::CursorShape, 15> kShapes = {
    Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,   Qt::ArrowCursor,
    Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
    Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,    Qt::ForbiddenCursor,
    Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor,
};

// The right and bottom edges are exclusive here, while QRect::right() is the last column inside:
// left 10 and width 100 give 110, not 109.
platform::Rect toRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// On X every pointer query is a round trip to the server, which a 3 ms timer
// makes often; there the pointer is followed through its events instead.
bool tracksPointer()
{
    // Asked once and kept, so the first call must come after the application object exists.
    static const bool xcb = QGuiApplication::platformName() == "xcb";
    return xcb;
}

// What QApplication::widgetAt finds at the tracked pointer, from the window
// the window system put under it: child widgets and masks as widgetAt sees them.
QWidget* widgetUnderTrackedPointer(QPoint global)
{
    QWindow* window = PointerTracker::instance().window();
    if (window == nullptr) {
        return nullptr;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window) {
            continue;
        }
        const QPoint local = top->mapFromGlobal(global);
        // An empty mask means that the window has no mask, not that it has no visible area;
        // without that check an unmasked window would never be hit.
        if (!top->rect().contains(local) ||
            (!top->mask().isEmpty() && !top->mask().contains(local))) {
            return nullptr;
        }
        QWidget* child = top->childAt(local);
        return child != nullptr ? child : top;
    }
    return nullptr;
}

// The screen rectangle of a widget's window: its frame for a top-level
// window, its own area for a child.
platform::Rect screenRectOf(const QWidget& widget)
{
    // frameGeometry() is in screen coordinates only for a top-level window; for a child it is
    // relative to the parent, hence the mapping below.
    if (widget.isWindow()) {
        return toRect(widget.frameGeometry());
    }
    return toRect(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

} // namespace

WidgetButtonHost::WidgetButtonHost(HostedWidget& hosted)
    : m_hosted(hosted), m_widget(hosted.widget()),
      m_font(QtFont::shared(fontDescriptionOf(m_widget.font())))
{
}

// Numbers a widget at the first request, from 0x100 upwards, and stores the number on the widget
// as a property. Later requests find it there, so equal handles mean the same widget. Zero stands
// for no widget.
button::Handle WidgetButtonHost::handleOf(QWidget* widget)
{
    static button::Handle next = 0x100;
    if (widget == nullptr) {
        return 0;
    }
    const QVariant stored = widget->property(kHandleProperty);
    if (stored.isValid()) {
        return stored.value<button::Handle>();
    }
    const button::Handle handle = next++;
    widget->setProperty(kHandleProperty, QVariant::fromValue(handle));
    return handle;
}

// A button that is itself a top-level window serves as its own parent, so palettes and rectangles
// have a source in that case too.
QWidget& WidgetButtonHost::parentOrSelf() const
{
    QWidget* parent = m_widget.parentWidget();
    return parent != nullptr ? *parent : static_cast<QWidget&>(m_widget);
}

button::Handle WidgetButtonHost::windowHandle()
{
    return handleOf(&m_widget);
}

// Returns whether anything changed. The idle surface holds no pixels, but it keeps the scale that
// the next call compares with.
bool WidgetButtonHost::setSurfaceGeometry(int width, int height, int scale)
{
    if (width == m_width && height == m_height && scale == m_idle.scale()) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_idle.resize(0, 0, 0, scale);
    return true;
}

// Gathers the live values that a later drawing can be given as its recorded environment.
DrawingEnvironment WidgetButtonHost::environment() const
{
    return {m_font, QApplication::palette(), m_widget.palette(), parentOrSelf().palette(),
            m_hosted.ambientDisplayAsDefault()};
}

// Both arguments are kept as pointers and must live until endDrawing. Calls do not nest: a second
// one would overwrite the font set aside by the first. Without a recorded environment the live
// widget supplies the values.
void WidgetButtonHost::beginDrawing(platform::Surface& target, const DrawingEnvironment* recorded)
{
    m_target = &target;
    m_recorded = recorded;
    if (recorded != nullptr) {
        m_fontBeforeDrawing = m_font;
        // Swapping the member lets font() and both draw contexts use the recorded font without a
        // check of their own.
        m_font = recorded->font;
    }
}

void WidgetButtonHost::endDrawing()
{
    if (m_recorded != nullptr) {
        // Puts the live font back, so a setFont made during a recorded drawing does not outlast
        // it.
        m_font = std::move(m_fontBeforeDrawing);
    }
    // Between drawings the target is the idle surface, so drawing calls still have a valid one to
    // go to.
    m_target = &m_idle;
    m_recorded = nullptr;
}

button::DrawContext WidgetButtonHost::drawContext()
{
    return {*m_target, *m_font};
}

button::DrawContext WidgetButtonHost::boldDrawContext()
{
    // The bold font is derived anew only when the regular font is another object than last time.
    // Since recorded drawings swap the regular font, this check also covers them.
    if (m_boldFontOf != m_font) {
        platform::FontDescription bold = m_font->fontSpec();
        bold.setBold(true);
        m_boldFont = QtFont::shared(bold);
        m_boldFontOf = m_font;
    }
    return {*m_target, *m_boldFont};
}

void WidgetButtonHost::clear()
{
    const QPalette& palette = m_recorded != nullptr ? m_recorded->widget : m_widget.palette();
    m_target->clear(fromQColor(palette.color(QPalette::Button)));
    // What is drawn shows at the next paint; a drawing made inside a paint is that paint's. A
    // drawing of part of the surface changes only that part on the screen.
    if (m_recorded == nullptr) {
        if (m_target->clipped()) {
            const platform::Rect& part = m_target->clip();
            m_widget.update(part.left, part.top, part.width(), part.height());
        } else {
            m_widget.update();
        }
    }
}

void WidgetButtonHost::repaint()
{
    // Paints before returning, where update() would just ask for a later paint.
    m_widget.repaint();
}

platform::Rect WidgetButtonHost::clientRect()
{
    return {0, 0, m_widget.width(), m_widget.height()};
}

void WidgetButtonHost::setWindowShape(const platform::Region& shape)
{
    // The mask also decides where the pointer counts as on the button: points outside it belong to
    // what lies behind.
    m_widget.setMask(toQRegion(shape));
    m_widget.update();
}

platform::FontDescription WidgetButtonHost::font()
{
    return m_font->fontSpec();
}

void WidgetButtonHost::setFont(const platform::FontDescription& font)
{
    m_font = QtFont::shared(font);
}

std::int16_t WidgetButtonHost::mousePointer()
{
    return m_pointerShape;
}

void WidgetButtonHost::setMousePointer(std::int16_t shape)
{
    m_pointerShape = shape;
    applyCursor();
}

platform::PictureRef WidgetButtonHost::mouseIcon()
{
    return m_icon;
}

void WidgetButtonHost::setMouseIcon(const platform::PictureRef& icon)
{
    m_icon = icon;
    applyCursor();
}

// Both setters end here, so the shape and the icon can be set in either order.
void WidgetButtonHost::applyCursor()
{
    if (m_pointerShape == kCustomIcon && m_icon) {
        // The hot spot is the pixel of the picture that points; for icons other than the built-in
        // hand it is the top left corner.
        const QPoint hotSpot =
            m_icon->source == button::kHandCursorReference ? kHandHotSpot : QPoint(0, 0);
        m_widget.setCursor(
            QCursor(QPixmap::fromImage(toQImage(*m_icon)), hotSpot.x(), hotSpot.y()));
    } else if (m_pointerShape >= 1 && m_pointerShape <= static_cast<int>(kShapes.size())) {
        // Shapes count from 1 and the table from 0: shape 11 takes entry 10, the wait cursor.
        m_widget.setCursor(kShapes[static_cast<std::size_t>(m_pointerShape - 1)]);
    } else {
        // Reached for 0, for numbers outside the table and for the custom shape while no icon is
        // set. The widget then shows its parent's cursor.
        m_widget.unsetCursor();
    }
}

void WidgetButtonHost::setEnabled(bool enabled)
{
    m_widget.setEnabled(enabled);
}

void WidgetButtonHost::setAccessKeys(std::string_view keys)
{
    const QString key = QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size()));
    // Just the first character counts. The mnemonic of "&S" is Alt+S; an empty string leaves the
    // button without a shortcut.
    setShortcut(key.isEmpty() ? QKeySequence() : QKeySequence::mnemonic("&" + key.left(1)));
}

void WidgetButtonHost::setShortcut(const QKeySequence& key)
{
    // The old key is released first, or the button would answer to both. An id of 0 means that
    // none is held.
    if (m_shortcutId != 0) {
        m_widget.releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    m_shortcut = key;
    if (!key.isEmpty()) {
        m_shortcutId = m_widget.grabShortcut(key);
    }
}

void WidgetButtonHost::setHeight(double twips)
{
    // Rounds to the nearest pixel; a bare cast would turn 40.9 into 40.
    const int pixels = static_cast<int>(std::lround(
        platform::convertUnits(twips, button::ScaleUnit::Twips, button::ScaleUnit::Pixels)));
    m_widget.resize(m_widget.width(), pixels);
}

double WidgetButtonHost::scaleX(double value, button::ScaleUnit from, button::ScaleUnit to)
{
    return platform::convertUnits(value, from, to);
}

double WidgetButtonHost::scaleY(double value, button::ScaleUnit from, button::ScaleUnit to)
{
    return platform::convertUnits(value, from, to);
}

std::string WidgetButtonHost::ambientDisplayName()
{
    return m_widget.objectName().toStdString();
}

platform::FontDescription WidgetButtonHost::ambientFont()
{
    QWidget* parent = m_widget.parentWidget();
    // Takes the application's font when there is no parent, not the button's own as parentOrSelf()
    // would.
    return fontDescriptionOf(parent != nullptr ? parent->font() : QApplication::font());
}

bool WidgetButtonHost::ambientUserMode()
{
    return m_hosted.ambientUserMode();
}

bool WidgetButtonHost::ambientDisplayAsDefault()
{
    return m_recorded != nullptr ? m_recorded->displayAsDefault
                                 : m_hosted.ambientDisplayAsDefault();
}

void WidgetButtonHost::propertyChanged(std::string_view key)
{
    m_hosted.storedPropertyChanged(key);
}

void WidgetButtonHost::processPendingEvents()
{
    QCoreApplication::processEvents();
    // The events just handled may have changed the parent's look, so a held copy is taken again.
    // It goes into the same surface, and a reference from acquireParentSurface sees the new
    // pixels. The events may also have taken the parent away, hence the second check.
    if (m_parentHeld && m_widget.parentWidget() != nullptr) {
        grabParent();
    }
}

std::optional<platform::Color> WidgetButtonHost::systemColor(button::SystemColor index)
{
    using button::SystemColor;
    QPalette::ColorRole role;
    switch (index) {
    case SystemColor::Highlight:
        role = QPalette::Highlight;
        break;
    case SystemColor::ButtonFace:
        role = QPalette::Button;
        break;
    case SystemColor::ButtonShadow:
        role = QPalette::Dark;
        break;
    case SystemColor::ButtonText:
        role = QPalette::ButtonText;
        break;
    case SystemColor::ButtonHighlight:
        role = QPalette::Light;
        break;
    case SystemColor::DarkShadow3D:
        role = QPalette::Shadow;
        break;
    case SystemColor::Light3D:
        role = QPalette::Midlight;
        break;
    default:
        // Indexes without a matching palette role give no value, which leaves the choice to the
        // caller.
        return std::nullopt;
    }
    // QApplication::palette() returns by value; binding the result to a const reference keeps it
    // alive until the function returns.
    const QPalette& palette =
        m_recorded != nullptr ? m_recorded->application : QApplication::palette();
    // The Active group is named outright, so the colour does not change when the window loses
    // focus.
    return fromQColor(palette.color(QPalette::Active, role));
}

platform::Color WidgetButtonHost::parentBackgroundColor()
{
    const QPalette& palette = m_recorded != nullptr ? m_recorded->parent : parentOrSelf().palette();
    return fromQColor(palette.color(QPalette::Active, QPalette::Window));
}

platform::Color WidgetButtonHost::parentTextColor()
{
    const QPalette& palette = m_recorded != nullptr ? m_recorded->parent : parentOrSelf().palette();
    return fromQColor(palette.color(QPalette::Active, QPalette::WindowText));
}

// Throws HostError without a parent, as there is nothing to copy. The reference is to a member
// that later grabs overwrite and releaseParentSurface empties, so it must not be read as a picture
// after the release.
const platform::Surface& WidgetButtonHost::acquireParentSurface()
{
    if (m_widget.parentWidget() == nullptr) {
        throw button::HostError("the button has no parent window");
    }
    grabParent();
    m_parentHeld = true;
    return m_parentSurface;
}

void WidgetButtonHost::grabParent()
{
    // The parent's own drawing, without its children: what lies under the
    // button once it is out of the way, whatever a layout does to its height.
    // At the button's scale, drawn at the device's pixels like the button.
    QWidget* parent = m_widget.parentWidget();
    const int scale = surfaceScale();
    // A 300 x 200 parent at scale 2 needs a 600 x 400 image. With the pixel ratio set to match,
    // render() still works in the widget's own coordinates and fills it.
    QImage pixels(parent->size() * scale, QImage::Format_RGB32);
    pixels.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, so it gets the window colour before the parent draws on
    // it.
    pixels.fill(parent->palette().color(QPalette::Window));
    // The flags given replace the default ones, which include DrawChildren; that is what keeps the
    // button itself out of the picture.
    parent->render(&pixels, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // The image's size: rendering may have laid the parent out anew.
    m_parentSurface.resize(pixels.width() / scale, pixels.height() / scale, 0, scale);
    // Both are RGB32 already.
    for (int y = 0; y < pixels.height(); ++y) {
        // Row y starts y times the width in pixels into the surface, while the length copied is in
        // bytes, four to a pixel.
        std::memcpy(m_parentSurface.data() + static_cast<std::size_t>(y) * pixels.width(),
                    pixels.constScanLine(y), static_cast<std::size_t>(pixels.width()) * 4);
    }
}

// A ratio of 1.25 gives 2 and a ratio of 1 stays 1; the result is at least 1.
int WidgetButtonHost::deviceScale() const
{
    // A fractional ratio draws at the next whole one, which Qt then scales down.
    return std::max(1, static_cast<int>(std::ceil(m_widget.devicePixelRatioF())));
}

void WidgetButtonHost::releaseParentSurface()
{
    m_parentHeld = false;
    // Freed, not only emptied: the parent's pixels are as large as its window.
    m_parentSurface = platform::Surface();
}

platform::Rect WidgetButtonHost::windowRect()
{
    return screenRectOf(m_widget);
}

platform::Rect WidgetButtonHost::parentWindowRect()
{
    return screenRectOf(parentOrSelf());
}

platform::Rect WidgetButtonHost::parentClientRect()
{
    const QWidget& parent = parentOrSelf();
    return {0, 0, parent.width(), parent.height()};
}

void WidgetButtonHost::raiseEvent(button::ButtonEventId id, button::ButtonEventArgs& args)
{
    // The arguments go on by reference, so what is written into them while the event is raised is
    // there for the caller.
    m_hosted.raise(id, args);
}

void WidgetButtonHost::setOverTimerEnabled(bool enabled)
{
    m_hosted.setOverTimerRunning(enabled);
}

platform::Point WidgetButtonHost::pointerPosition()
{
    const std::optional<QPoint> tracked =
        tracksPointer() ? PointerTracker::instance().position() : std::nullopt;
    // Qt is asked directly on other platforms, and on X as long as the tracker has no position.
    const QPoint p = tracked ? *tracked : QCursor::pos();
    return {p.x(), p.y()};
}

// Gives 0 where Qt finds no widget of this application at the point.
button::Handle WidgetButtonHost::windowAt(platform::Point screen)
{
    const QPoint p(screen.x, screen.y);
    const PointerTracker& tracker = PointerTracker::instance();
    // The tracker knows the window under its own position and no other, so a different point goes
    // to Qt. An empty position equals no point and takes that way too.
    if (tracksPointer() && tracker.position() == p) {
        return handleOf(widgetUnderTrackedPointer(p));
    }
    return handleOf(QApplication::widgetAt(p));
}

void WidgetButtonHost::capturePointer()
{
    m_widget.grabMouse();
    // Recorded before the hosted widget is told, so that it finds the new state when it reacts.
    m_captured = true;
    m_hosted.pointerCaptureChanged();
}

// Does nothing without a capture. The flag is cleared before the mouse is released, so a call that
// comes back here during the release has no effect, and the hosted widget is told last.
void WidgetButtonHost::endCapture()
{
    if (m_captured) {
        m_captured = false;
        m_widget.releaseMouse();
        m_hosted.pointerCaptureChanged();
    }
}

void WidgetButtonHost::moveFocus(bool next)
{
    m_hosted.moveFocus(next);
}

} // namespace qtui
