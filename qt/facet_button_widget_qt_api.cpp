#include "qt/facet_button_widget.h"

#include "button/input/button_input.h"
#include "button/model/facet_button.h"
#include "qt/facet_button_widget_observed.h"
#include "qt/qt_conversions.h"
#include "qt/qt_font.h"

#include <QAccessible>

#include <utility>

// Qt's button API over the button's own properties, and the change
// notifications of every property.
namespace qtui {

QIcon FacetButtonWidget::icon() const
{
    const platform::PictureRef& picture = m_button->PictureNormal();
    if (!picture) {
        return {};
    }
    if (picture == m_iconPicture) {
        return m_icon;
    }
    return QIcon(pictureNormalPixmap());
}

void FacetButtonWidget::setIcon(const QIcon& icon)
{
    m_icon = icon;
    applyIcon();
}

void FacetButtonWidget::setIconSize(const QSize& size)
{
    m_iconSize = size;
    if (!m_icon.isNull() && m_button->PictureNormal() == m_iconPicture) {
        applyIcon();
    } else {
        notifyChanges();
    }
}

void FacetButtonWidget::applyIcon()
{
    // One pixel of the picture to one pixel of the button, whatever the screen.
    m_iconPicture =
        m_icon.isNull() ? nullptr : pictureFromImage(m_icon.pixmap(m_iconSize, 1.0).toImage(), {});
    guarded([this] { m_button->setPictureNormal(m_iconPicture); });
}

bool FacetButtonWidget::isDown() const
{
    return m_down && m_button->state().LastState == button::StateDown;
}

void FacetButtonWidget::setAutoRepeat(bool on)
{
    m_autoRepeat = on;
    if (!on) {
        m_repeatTimer.stop();
    }
    notifyChanges();
}

void FacetButtonWidget::setAutoRepeatDelay(int milliseconds)
{
    m_autoRepeatDelay = std::max(milliseconds, 0);
    notifyChanges();
}

void FacetButtonWidget::setAutoRepeatInterval(int milliseconds)
{
    m_autoRepeatInterval = std::max(milliseconds, 1);
    notifyChanges();
}

void FacetButtonWidget::setShortcut(const QKeySequence& key)
{
    m_host->setShortcut(key);
    notifyChanges();
}

void FacetButtonWidget::click()
{
    guarded([this] { m_input->AccessKey(); });
}

void FacetButtonWidget::beginPress()
{
    if (m_down) {
        return;
    }
    m_down = true;
    emit pressed();
    if (m_autoRepeat && !CheckBoxBehaviour()) {
        m_repeatTimer.start(m_autoRepeatDelay);
    }
    if (QAccessible::isActive()) {
        QAccessible::State pressedState;
        pressedState.pressed = true;
        QAccessibleStateChangeEvent change(this, pressedState);
        QAccessible::updateAccessibility(&change);
    }
}

void FacetButtonWidget::endPress()
{
    if (!m_down) {
        return;
    }
    m_down = false;
    m_repeatTimer.stop();
    emit released();
    if (QAccessible::isActive()) {
        QAccessible::State pressedState;
        pressedState.pressed = true;
        QAccessibleStateChangeEvent change(this, pressedState);
        QAccessible::updateAccessibility(&change);
    }
}

void FacetButtonWidget::repeatClick()
{
    m_repeatTimer.start(m_autoRepeatInterval);
    // A drag off the button holds the repeat until the pointer comes back.
    if (!isDown() || CheckBoxBehaviour()) {
        return;
    }
    emit released();
    emit Click();
    emit clicked(false);
    emit pressed();
}

FacetButtonWidget::Observed FacetButtonWidget::observe() const
{
    const button::ButtonState& s = m_button->state();
    const auto colour = [this](button::OleColor stored) {
        return Observed::Colour{stored, toQColor(m_button->ToRgb(stored)).rgb()};
    };
    Observed o;
    o.caption = Caption();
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

void FacetButtonWidget::notifyChanges()
{
    if (!m_ready) {
        return;
    }
    // Taken first: a slot that writes another property notifies that one itself.
    const Observed now = observe();
    const Observed was = std::exchange(*m_observed, now);
    using C = Observed::ColourIndex;
    const auto colourChanged = [&](C i) { return now.colours[i] != was.colours[i]; };
    const auto drawn = [&](C i) { return QColor::fromRgb(now.colours[i].drawn); };

    if (now.caption != was.caption) {
        emit textChanged(now.caption);
    }
    if (colourChanged(C::Back)) {
        emit BackColorChanged(drawn(C::Back));
    }
    if (colourChanged(C::BackOver)) {
        emit BackOverChanged(drawn(C::BackOver));
    }
    if (colourChanged(C::Fore)) {
        emit ForeColorChanged(drawn(C::Fore));
    }
    if (colourChanged(C::ForeOver)) {
        emit ForeOverChanged(drawn(C::ForeOver));
    }
    if (colourChanged(C::Mask)) {
        emit MaskColorChanged(drawn(C::Mask));
    }
    if (now.buttonType != was.buttonType) {
        emit ButtonTypeChanged(static_cast<ButtonStyle>(now.buttonType));
    }
    if (now.enabled != was.enabled) {
        emit EnabledChanged(now.enabled);
    }
    if (now.font != was.font) {
        emit FontChanged();
    }
    if (now.colorScheme != was.colorScheme) {
        emit ColorSchemeChanged(static_cast<Scheme>(now.colorScheme));
    }
    if (now.showFocusRect != was.showFocusRect) {
        emit ShowFocusRectChanged(now.showFocusRect);
    }
    if (now.mousePointer != was.mousePointer) {
        emit MousePointerChanged(static_cast<PointerShape>(now.mousePointer));
    }
    if (now.mouseIcon != was.mouseIcon) {
        emit MouseIconChanged();
    }
    if (now.handPointer != was.handPointer) {
        emit HandPointerChanged(now.handPointer);
    }
    if (now.softBevel != was.softBevel) {
        emit SoftBevelChanged(now.softBevel);
    }
    if (now.pictureNormal != was.pictureNormal) {
        if (now.pictureNormal != m_iconPicture) {
            m_icon = QIcon();
            m_iconPicture = nullptr;
        }
        emit PictureNormalChanged();
    }
    if (now.pictureOver != was.pictureOver) {
        emit PictureOverChanged();
    }
    if (now.picturePosition != was.picturePosition) {
        emit PicturePositionChanged(static_cast<PicturePlace>(now.picturePosition));
    }
    if (now.useMaskColor != was.useMaskColor) {
        emit UseMaskColorChanged(now.useMaskColor);
    }
    if (now.useGreyscale != was.useGreyscale) {
        emit UseGreyscaleChanged(now.useGreyscale);
    }
    if (now.specialEffect != was.specialEffect) {
        emit SpecialEffectChanged(static_cast<Effect>(now.specialEffect));
    }
    if (now.checkBoxBehaviour != was.checkBoxBehaviour) {
        emit CheckBoxBehaviourChanged(now.checkBoxBehaviour);
    }
    if (now.value != was.value) {
        emit toggled(now.value);
    }
    if (now.iconSize != was.iconSize) {
        emit iconSizeChanged(now.iconSize);
    }
    if (now.shortcut != was.shortcut) {
        emit shortcutChanged(now.shortcut);
    }
    if (now.autoRepeat != was.autoRepeat || now.autoRepeatDelay != was.autoRepeatDelay ||
        now.autoRepeatInterval != was.autoRepeatInterval) {
        emit autoRepeatChanged();
    }
    if (now.displayAsDefault != was.displayAsDefault) {
        emit displayAsDefaultChanged(now.displayAsDefault);
    }
    if (now.userMode != was.userMode) {
        emit userModeChanged(now.userMode);
    }

    if (!QAccessible::isActive()) {
        return;
    }
    if (now.caption != was.caption) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    QAccessible::State changed;
    changed.checkable = now.checkBoxBehaviour != was.checkBoxBehaviour;
    changed.checked = now.value != was.value;
    changed.disabled = now.enabled != was.enabled;
    if (changed.checkable || changed.checked || changed.disabled) {
        QAccessibleStateChangeEvent change(this, changed);
        QAccessible::updateAccessibility(&change);
    }
}

} // namespace qtui
