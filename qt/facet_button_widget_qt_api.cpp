/*
 * Puts Qt's button properties, icon, shortcut, auto-repeat and press signals, on top of the
 * button's own state. Setters store their value, then call notifyChanges or hand the work to
 * guarded. notifyChanges takes a snapshot from observe, compares it with the one kept in
 * m_observed and emits signals for what differs. Separately, beginPress, repeatClick and endPress
 * share m_down and the repeat timer, so that pressed and released stay paired during a hold.
 */
#include "qt/facet_button_widget.h"

#include "button/input/button_input.h"
#include "button/model/facet_button.h"
#include "qt/facet_button_widget_observed.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_conversions.h"
#include "qt/qt_font.h"

#include <QAccessible>

#include <utility>

// Qt's button API over the button's own properties, and the change
// notifications of every property.
namespace facet {

using qtui::pictureFromImage;
using qtui::toQColor;

// The picture on the button decides, since it can also be set without an icon. While it is still
// the one applyIcon rendered, the caller gets back the icon as it was given; any other picture is
// wrapped in a new icon, and no picture gives a null one.
QIcon FacetButtonWidget::icon() const
{
    const platform::PictureRef& picture = d->m_button->PictureNormal();
    if (!picture) {
        return {};
    }
    if (picture == d->m_iconPicture) {
        return d->m_icon;
    }
    return QIcon(pictureNormalPixmap());
}

void FacetButtonWidget::setIcon(const QIcon& icon)
{
    d->m_icon = icon;
    d->applyIcon();
}

QSize FacetButtonWidget::iconSize() const
{
    return d->m_iconSize;
}

void FacetButtonWidget::setIconSize(const QSize& size)
{
    d->m_iconSize = size;
    // Only an icon still on display is rendered again at the new size. The null test matters
    // because with no icon and no picture both references are null and compare equal.
    if (!d->m_icon.isNull() && d->m_button->PictureNormal() == d->m_iconPicture) {
        d->applyIcon();
    } else {
        d->notifyChanges();
    }
}

bool FacetButtonWidget::isDown() const
{
    // Both are needed: m_down lasts from beginPress to endPress, while LastState can leave
    // StateDown during the press, as in a drag off the button.
    return d->m_down && d->m_button->state().LastState == button::StateDown;
}

bool FacetButtonWidget::autoRepeat() const
{
    return d->m_autoRepeat;
}

void FacetButtonWidget::setAutoRepeat(bool on)
{
    d->m_autoRepeat = on;
    if (!on) {
        d->m_repeatTimer.stop();
    }
    d->notifyChanges();
}

int FacetButtonWidget::autoRepeatDelay() const
{
    return d->m_autoRepeatDelay;
}

void FacetButtonWidget::setAutoRepeatDelay(int milliseconds)
{
    d->m_autoRepeatDelay = std::max(milliseconds, 0);
    d->notifyChanges();
}

int FacetButtonWidget::autoRepeatInterval() const
{
    return d->m_autoRepeatInterval;
}

void FacetButtonWidget::setAutoRepeatInterval(int milliseconds)
{
    // At least 1 ms: a QTimer of 0 would fire on every pass of the event loop and flood the slots
    // with clicks during a hold.
    d->m_autoRepeatInterval = std::max(milliseconds, 1);
    d->notifyChanges();
}

QKeySequence FacetButtonWidget::shortcut() const
{
    return d->m_host->shortcut();
}

void FacetButtonWidget::setShortcut(const QKeySequence& key)
{
    d->m_host->setShortcut(key);
    d->notifyChanges();
}

void FacetButtonWidget::click()
{
    d->guarded([this] { d->m_input->AccessKey(); });
}

// Renders m_icon at m_iconSize into a platform picture and gives it to the button; a null icon
// clears the picture. m_iconPicture is set before the button changes, because notifyChanges
// discards m_icon when a new normal picture is not m_iconPicture.
void FacetButtonWidget::Private::applyIcon()
{
    // One pixel of the picture to one pixel of the button, whatever the screen.
    m_iconPicture =
        m_icon.isNull() ? nullptr : pictureFromImage(m_icon.pixmap(m_iconSize, 1.0).toImage(), {});
    guarded([this] { m_button->setPictureNormal(m_iconPicture); });
}

void FacetButtonWidget::Private::beginPress()
{
    // A second call during one press is ignored, so pressed is not emitted again without a
    // released between.
    if (m_down) {
        return;
    }
    m_down = true;
    emit q.pressed();
    // Tested after the signal, so a slot of pressed that switches auto-repeat off is obeyed. A
    // delay of 300 and an interval of 100 give repeats at about 300, 400 and 500 ms.
    if (m_autoRepeat && !q.CheckBoxBehaviour()) {
        m_repeatTimer.start(m_autoRepeatDelay);
    }
    if (QAccessible::isActive()) {
        QAccessible::State pressedState;
        // The event's state marks what changed, not the new value, so endPress sets pressed to
        // true as well.
        pressedState.pressed = true;
        QAccessibleStateChangeEvent change(&q, pressedState);
        QAccessible::updateAccessibility(&change);
    }
}

void FacetButtonWidget::Private::endPress()
{
    if (!m_down) {
        return;
    }
    m_down = false;
    m_repeatTimer.stop();
    emit q.released();
    if (QAccessible::isActive()) {
        QAccessible::State pressedState;
        pressedState.pressed = true;
        QAccessibleStateChangeEvent change(&q, pressedState);
        QAccessible::updateAccessibility(&change);
    }
}

// Emits a whole click and opens the next press, leaving m_down set. With two repeats a hold gives
// pressed, then twice released, Click, clicked, pressed, and the closing released comes from
// endPress.
void FacetButtonWidget::Private::repeatClick()
{
    // Started before the signals, so a slot that calls setAutoRepeat(false) stops the timer for
    // good; started afterwards, it would come back to life.
    m_repeatTimer.start(m_autoRepeatInterval);
    // A drag off the button holds the repeat until the pointer comes back.
    if (!q.isDown() || q.CheckBoxBehaviour()) {
        return;
    }
    emit q.released();
    emit q.Click();
    emit q.clicked(false);
    emit q.pressed();
}

qtui::ObservedProperties FacetButtonWidget::Private::observe() const
{
    const button::ButtonState& s = m_button->state();
    // Keeps the stored value next to the RGB it resolves to, as the resolved colour can move while
    // the stored one stays.
    const auto colour = [this](button::OleColor stored) {
        return qtui::ObservedProperties::Colour{stored, toQColor(m_button->ToRgb(stored)).rgb()};
    };
    qtui::ObservedProperties o;
    o.caption = s.Caption;
    o.colours = {colour(s.BackColor), colour(s.BackOver), colour(s.ForeColor), colour(s.ForeOver),
                 colour(s.MaskColor)};
    o.buttonType = s.ButtonType;
    o.colorScheme = s.ColorScheme;
    o.picturePosition = s.PicturePosition;
    o.specialEffect = s.SpecialEffect;
    o.mousePointer = m_host->pointerShape();
    o.font = m_host->qtFont().fontSpec();
    o.mouseIcon = m_host->icon();
    o.pictureNormal = s.PictureNormal;
    o.pictureOver = s.PictureOver;
    o.iconSize = m_iconSize;
    o.shortcut = m_host->shortcut();
    o.autoRepeat = m_autoRepeat;
    o.autoRepeatDelay = m_autoRepeatDelay;
    o.autoRepeatInterval = m_autoRepeatInterval;
    o.enabled = s.Enabled != button::kFalse;
    o.showFocusRect = s.ShowFocusRect != button::kFalse;
    o.handPointer = s.HandPointer != button::kFalse;
    o.softBevel = s.SoftBevel != button::kFalse;
    o.useMaskColor = s.UseMaskColor != button::kFalse;
    o.useGreyscale = s.UseGreyscale != button::kFalse;
    o.checkBoxBehaviour = s.CheckBoxBehaviour != button::kFalse;
    o.value = s.Value != button::kFalse;
    o.displayAsDefault = m_displayAsDefault;
    o.userMode = m_userMode;
    return o;
}

void FacetButtonWidget::Private::notifyChanges()
{
    if (!m_ready) {
        return;
    }
    // Taken first: a slot that writes another property notifies that one itself.
    const qtui::ObservedProperties now = observe();
    if (now == *m_observed) {
        return;
    }
    // Stored before the first signal, since a slot may change a property and come back here. If a
    // slot of textChanged alters Value, the inner call emits toggled; this call goes on with its
    // own now and was, where Value is equal, so toggled is not sent twice.
    const qtui::ObservedProperties was = std::exchange(*m_observed, now);
    using C = qtui::ObservedProperties::ColourIndex;
    const auto colourChanged = [&](C i) { return now.colours[i] != was.colours[i]; };
    const auto drawn = [&](C i) { return QColor::fromRgb(now.colours[i].drawn); };

    if (now.caption != was.caption) {
        emit q.textChanged(
            QString::fromUtf8(now.caption.data(), static_cast<qsizetype>(now.caption.size())));
    }
    if (colourChanged(C::Back)) {
        emit q.BackColorChanged(drawn(C::Back));
    }
    if (colourChanged(C::BackOver)) {
        emit q.BackOverChanged(drawn(C::BackOver));
    }
    if (colourChanged(C::Fore)) {
        emit q.ForeColorChanged(drawn(C::Fore));
    }
    if (colourChanged(C::ForeOver)) {
        emit q.ForeOverChanged(drawn(C::ForeOver));
    }
    if (colourChanged(C::Mask)) {
        emit q.MaskColorChanged(drawn(C::Mask));
    }
    if (now.buttonType != was.buttonType) {
        emit q.ButtonTypeChanged(static_cast<FacetButtonWidget::ButtonStyle>(now.buttonType));
    }
    if (now.enabled != was.enabled) {
        emit q.EnabledChanged(now.enabled);
    }
    if (now.font != was.font) {
        emit q.FontChanged();
    }
    if (now.colorScheme != was.colorScheme) {
        emit q.ColorSchemeChanged(static_cast<FacetButtonWidget::Scheme>(now.colorScheme));
    }
    if (now.showFocusRect != was.showFocusRect) {
        emit q.ShowFocusRectChanged(now.showFocusRect);
    }
    if (now.mousePointer != was.mousePointer) {
        emit q.MousePointerChanged(static_cast<FacetButtonWidget::PointerShape>(now.mousePointer));
    }
    if (now.mouseIcon != was.mouseIcon) {
        emit q.MouseIconChanged();
    }
    if (now.handPointer != was.handPointer) {
        emit q.HandPointerChanged(now.handPointer);
    }
    if (now.softBevel != was.softBevel) {
        emit q.SoftBevelChanged(now.softBevel);
    }
    if (now.pictureNormal != was.pictureNormal) {
        // The picture did not come from applyIcon, so the icon no longer describes it and must not
        // be rendered again by setIconSize.
        if (now.pictureNormal != m_iconPicture) {
            m_icon = QIcon();
            m_iconPicture = nullptr;
        }
        emit q.PictureNormalChanged();
    }
    if (now.pictureOver != was.pictureOver) {
        emit q.PictureOverChanged();
    }
    if (now.picturePosition != was.picturePosition) {
        emit q.PicturePositionChanged(
            static_cast<FacetButtonWidget::PicturePlace>(now.picturePosition));
    }
    if (now.useMaskColor != was.useMaskColor) {
        emit q.UseMaskColorChanged(now.useMaskColor);
    }
    if (now.useGreyscale != was.useGreyscale) {
        emit q.UseGreyscaleChanged(now.useGreyscale);
    }
    if (now.specialEffect != was.specialEffect) {
        emit q.SpecialEffectChanged(static_cast<FacetButtonWidget::Effect>(now.specialEffect));
    }
    if (now.checkBoxBehaviour != was.checkBoxBehaviour) {
        emit q.CheckBoxBehaviourChanged(now.checkBoxBehaviour);
    }
    if (now.value != was.value) {
        emit q.toggled(now.value);
    }
    if (now.iconSize != was.iconSize) {
        emit q.iconSizeChanged(now.iconSize);
    }
    if (now.shortcut != was.shortcut) {
        emit q.shortcutChanged(now.shortcut);
    }
    if (now.autoRepeat != was.autoRepeat || now.autoRepeatDelay != was.autoRepeatDelay ||
        now.autoRepeatInterval != was.autoRepeatInterval) {
        emit q.autoRepeatChanged();
    }
    if (now.displayAsDefault != was.displayAsDefault) {
        emit q.displayAsDefaultChanged(now.displayAsDefault);
    }
    if (now.userMode != was.userMode) {
        emit q.userModeChanged(now.userMode);
    }

    if (!QAccessible::isActive()) {
        return;
    }
    if (now.caption != was.caption) {
        QAccessibleEvent named(&q, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    // Flags here mean that a state changed, not what it is now: unchecking the button also sets
    // checked to true.
    QAccessible::State changed;
    changed.checkable = now.checkBoxBehaviour != was.checkBoxBehaviour;
    changed.checked = now.value != was.value;
    changed.disabled = now.enabled != was.enabled;
    if (changed.checkable || changed.checked || changed.disabled) {
        QAccessibleStateChangeEvent change(&q, changed);
        QAccessible::updateAccessibility(&change);
    }
}

} // namespace facet
