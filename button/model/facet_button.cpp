/*
 * Carries out property writes on the button and decides when a redraw really happens. A typical
 * setter stores the new value in the record, or passes it to the host, which holds the font,
 * pointer and mouse icon, then recomputes what depends on it, asks for a redraw and notifies the
 * host. Colours and layout are brought up to date before the redraw, because the painter is handed
 * the button as it stands. Requests end in Redraw, which refuses them while refreshing is off or
 * the height is 0.
 */
#include "button/model/facet_button.h"

#include "button/model/button_painter.h"
#include "button/model/colors.h"
#include "button/model/geometry.h"
#include "button/model/hand_cursor.h"

#include <limits>

namespace button {
namespace {

constexpr std::int16_t kPointerArrow = 1;
constexpr std::int16_t kPointerCustomIcon = 99;

} // namespace

FacetButton::FacetButton(button::ButtonHost& host) : m_host(host)
{
    m_state.RefreshEnabled = kTrue;
}

FacetButton::~FacetButton() = default;

bool FacetButton::designMode()
{
    return !m_host.ambientUserMode();
}

// Asks for the up state, yet a checked check-box button still comes out down, because Redraw
// overrides the state.
void FacetButton::redrawUp()
{
    Redraw(StateUp, true);
}

void FacetButton::redrawAsLast()
{
    Redraw(m_state.LastState, true);
}

void FacetButton::notifyChanged(StoredProperty property)
{
    m_host.propertyChanged(NotificationKeyOf(property));
}

// The steps of a write that changes a colour input: derive, redraw as last, notify.
void FacetButton::recolor(StoredProperty changed)
{
    DeriveColors();
    redrawAsLast();
    notifyChanged(changed);
}

void FacetButton::setBackColor(OleColor color)
{
    m_state.BackColor = color;
    // At design time the over colour follows the normal one; in user mode BackOver keeps its own
    // value. setForeColor treats ForeOver the same way.
    if (designMode()) {
        m_state.BackOver = color;
    }
    recolor(StoredProperty::BackColor);
}

void FacetButton::setBackOver(OleColor color)
{
    m_state.BackOver = color;
    recolor(StoredProperty::BackOver);
}

void FacetButton::setForeColor(OleColor color)
{
    m_state.ForeColor = color;
    if (designMode()) {
        m_state.ForeOver = color;
    }
    recolor(StoredProperty::ForeColor);
}

void FacetButton::setForeOver(OleColor color)
{
    m_state.ForeOver = color;
    recolor(StoredProperty::ForeOver);
}

void FacetButton::setMaskColor(OleColor color)
{
    m_state.MaskColor = color;
    recolor(StoredProperty::MaskColor);
}

void FacetButton::setButtonType(std::int32_t type)
{
    m_state.ButtonType = type;
    // The user mode is read at every write, whichever style is chosen.
    const bool design = designMode();
    // Etched switches the font to bold only at design time, so choosing the style in user mode
    // leaves the font alone.
    if (type == StyleEtched && design) {
        platform::FontDescription font = m_host.font();
        font.setBold(true);
        m_host.setFont(font);
    } else if (type == StyleTransparent && m_state.RefreshEnabled != kFalse) {
        // The surface is refilled before Resize redraws. Until Show has created that surface, the
        // capture has nowhere to copy the pixels.
        CaptureBackground();
    }
    Resize();
    notifyChanged(StoredProperty::ButtonType);
}

void FacetButton::setCaption(std::string_view caption)
{
    m_state.Caption = caption;
    DeriveAccessKey();
    LayoutCaption();
    redrawUp();
    notifyChanged(StoredProperty::Caption);
}

void FacetButton::setEnabled(bool enabled)
{
    m_state.Enabled = toBool16(enabled);
    redrawUp();
    m_host.setEnabled(enabled);
    notifyChanged(StoredProperty::Enabled);
}

platform::FontDescription FacetButton::Font()
{
    return m_host.font();
}

void FacetButton::setFont(const platform::FontDescription& font)
{
    m_host.setFont(font);
    LayoutCaption();
    redrawUp();
    notifyChanged(StoredProperty::Font);
}

bool FacetButton::FontBold()
{
    return m_host.font().bold;
}

void FacetButton::setFontBold(bool bold)
{
    // The host holds the font, so one attribute is changed by taking the whole description,
    // altering it and handing it back. The layout is redone only once the host has the new font.
    // The other attribute setters work the same way.
    platform::FontDescription font = m_host.font();
    font.setBold(bold);
    m_host.setFont(font);
    LayoutCaption();
    redrawUp();
}

bool FacetButton::FontItalic()
{
    return m_host.font().italic;
}

void FacetButton::setFontItalic(bool italic)
{
    platform::FontDescription font = m_host.font();
    font.italic = italic;
    m_host.setFont(font);
    LayoutCaption();
    redrawUp();
}

bool FacetButton::FontUnderline()
{
    return m_host.font().underline;
}

void FacetButton::setFontUnderline(bool underline)
{
    platform::FontDescription font = m_host.font();
    font.underline = underline;
    m_host.setFont(font);
    LayoutCaption();
    redrawUp();
}

std::int16_t FacetButton::FontSize()
{
    // The fraction is dropped from what callers see: 8.25 points reads as 8, and writing that back
    // with setFontSize makes the font 8 points.
    return static_cast<std::int16_t>(RoundHalfEven(m_host.font().sizePoints));
}

void FacetButton::setFontSize(std::int16_t size)
{
    platform::FontDescription font = m_host.font();
    font.sizePoints = size;
    m_host.setFont(font);
    LayoutCaption();
    redrawUp();
}

std::string FacetButton::FontName()
{
    return m_host.font().face;
}

void FacetButton::setFontName(std::string_view name)
{
    platform::FontDescription font = m_host.font();
    font.face = name;
    m_host.setFont(font);
    LayoutCaption();
    redrawUp();
}

void FacetButton::setColorScheme(std::int32_t scheme)
{
    m_state.ColorScheme = scheme;
    DeriveColors();
    redrawUp();
    notifyChanged(StoredProperty::ColorScheme);
}

void FacetButton::setShowFocusRect(bool show)
{
    m_state.ShowFocusRect = toBool16(show);
    redrawAsLast();
    notifyChanged(StoredProperty::ShowFocusRect);
}

std::int16_t FacetButton::MousePointer()
{
    return m_host.mousePointer();
}

void FacetButton::setMousePointer(std::int32_t shape)
{
    // Checked before the cast, which would wrap 40000 to -25536.
    if (shape < std::numeric_limits<std::int16_t>::min() ||
        shape > std::numeric_limits<std::int16_t>::max()) {
        throw OverflowError("MousePointer " + std::to_string(shape) + " does not fit in 16 bits");
    }
    m_host.setMousePointer(static_cast<std::int16_t>(shape));
    notifyChanged(StoredProperty::MousePointer);
}

platform::PictureRef FacetButton::MouseIcon()
{
    return m_host.mouseIcon();
}

void FacetButton::setMouseIcon(const platform::PictureRef& icon)
{
    // Two separate blocks, so that the change notification is still sent when the host refuses the
    // icon.
    try {
        m_host.setMouseIcon(icon);
    } catch (...) {
    }
    try {
        notifyChanged(StoredProperty::MouseIcon);
    } catch (...) {
    }
}

void FacetButton::setHandPointer(bool hand)
{
    m_state.HandPointer = toBool16(hand);
    // Both branches overwrite the host's icon and pointer. Switching the hand off therefore clears
    // an icon set earlier through setMouseIcon and returns the pointer to the arrow.
    if (hand) {
        m_host.setMouseIcon(button::handCursorPicture());
        m_host.setMousePointer(kPointerCustomIcon);
    } else {
        m_host.setMouseIcon(nullptr);
        m_host.setMousePointer(kPointerArrow);
    }
    notifyChanged(StoredProperty::HandPointer);
}

button::Handle FacetButton::hwnd()
{
    return m_host.windowHandle();
}

void FacetButton::setSoftBevel(bool soft)
{
    m_state.SoftBevel = toBool16(soft);
    recolor(StoredProperty::SoftBevel);
}

void FacetButton::setPictureNormal(const platform::PictureRef& picture)
{
    m_state.PictureNormal = picture;
    ComputePictureSize();
    LayoutCaption();
    redrawAsLast();
    notifyChanged(StoredProperty::PictureNormal);
}

void FacetButton::setPictureOver(const platform::PictureRef& picture)
{
    m_state.PictureOver = picture;
    // The redraw is needed only while IsOver is set. No size is computed, since PictureWidth and
    // PictureHeight come from PictureNormal alone.
    if (m_state.IsOver != kFalse) {
        redrawAsLast();
    }
    notifyChanged(StoredProperty::PictureOver);
}

void FacetButton::setPicturePosition(std::int32_t position)
{
    m_state.PicturePosition = position;
    // Here the host is told before the layout is redone, so a handler that reads the record during
    // the notification sees the new position with the old caption rectangles.
    notifyChanged(StoredProperty::PicturePosition);
    LayoutCaption();
    redrawAsLast();
}

void FacetButton::setUseMaskColor(bool use)
{
    m_state.UseMaskColor = toBool16(use);
    if (m_state.PictureNormal) {
        redrawAsLast();
    }
    notifyChanged(StoredProperty::UseMaskColor);
}

void FacetButton::setUseGreyscale(bool use)
{
    m_state.UseGreyscale = toBool16(use);
    if (m_state.PictureNormal) {
        redrawAsLast();
    }
    notifyChanged(StoredProperty::UseGreyscale);
}

void FacetButton::setSpecialEffect(std::int32_t effect)
{
    m_state.SpecialEffect = effect;
    redrawAsLast();
    notifyChanged(StoredProperty::SpecialEffect);
}

void FacetButton::setCheckBoxBehaviour(bool checkBox)
{
    m_state.CheckBoxBehaviour = toBool16(checkBox);
    redrawAsLast();
    notifyChanged(StoredProperty::CheckBoxBehaviour);
}

void FacetButton::setValue(bool value)
{
    m_state.Value = toBool16(value);
    // Redraw turns the up request into down when the new value is true, so one call serves both
    // values. Without check-box behaviour Value does not change the state drawn.
    if (m_state.CheckBoxBehaviour != kFalse) {
        redrawUp();
    }
    notifyChanged(StoredProperty::Value);
}

void FacetButton::DisableRefresh()
{
    m_state.RefreshEnabled = kFalse;
}

void FacetButton::Refresh()
{
    if (m_state.ButtonType == StyleTransparent) {
        CaptureBackground();
    }
    DeriveColors();
    LayoutCaption();
    m_state.RefreshEnabled = kTrue;
    redrawAsLast();
}

void FacetButton::DeriveColors()
{
    button::DeriveColors(m_state, m_host);
}

void FacetButton::LayoutCaption()
{
    button::LayoutCaption(m_state, m_host.drawContext());
}

void FacetButton::PlacePicture()
{
    button::PlacePicture(m_state);
}

void FacetButton::ComputePictureSize()
{
    const platform::PictureRef& picture = m_state.PictureNormal;
    if (!picture) {
        m_state.PictureWidth = 0;
        m_state.PictureHeight = 0;
        return;
    }
    using button::ScaleUnit;
    // Himetric units are hundredths of a millimetre, 2540 to the inch, so at 96 pixels per inch a
    // width of 423 comes to 15.99 and rounds to 16 pixels.
    m_state.PictureWidth = RoundHalfEven(
        m_host.scaleX(picture->himetricWidth, ScaleUnit::Himetric, ScaleUnit::Pixels));
    m_state.PictureHeight = RoundHalfEven(
        m_host.scaleY(picture->himetricHeight, ScaleUnit::Himetric, ScaleUnit::Pixels));
}

void FacetButton::DeriveAccessKey()
{
    // Cleared first, so a caption without an access key leaves none behind from the previous one.
    m_host.setAccessKeys({});
    const std::string key = AccessKeyOf(m_state.Caption);
    if (!key.empty()) {
        m_host.setAccessKeys(key);
    }
}

RgbColor FacetButton::ToRgb(OleColor color)
{
    return button::ToRgb(color, m_host);
}

RgbColor FacetButton::ShiftColor(RgbColor color, int amount, bool proportionalBlue) const
{
    return button::ShiftColor(color, amount, proportionalBlue, m_state.SoftBevel != kFalse);
}

RgbColor FacetButton::BlendToWhite(RgbColor color, int amount)
{
    return button::BlendToWhite(color, amount);
}

void FacetButton::Redraw(std::uint8_t state, bool force)
{
    // Applied before the comparison, so the check uses the state that would be drawn. For a
    // checked button last drawn down, an unforced up request becomes 2, equals LastState and
    // returns if the caption is unchanged.
    if (m_state.CheckBoxBehaviour != kFalse && m_state.Value != kFalse) {
        state = StateDown;
    }
    if (!force && m_state.Caption == m_state.LastCaption && state == m_state.LastState) {
        return;
    }
    // A refused request returns before anything is recorded, so a later unforced one still sees
    // the difference and draws.
    if (m_state.ClientHeight == 0 || m_state.RefreshEnabled == kFalse) {
        return;
    }
    m_state.LastState = state;
    m_state.LastCaption = m_state.Caption;
    if (m_painter != nullptr) {
        m_painter->paint(*this, state);
    }
}

} // namespace button
