#pragma once

#include "button/model/button_host.h"
#include "button/model/button_state.h"
#include "button/model/stored_keys.h"
#include "platform/font_description.h"
#include "platform/picture.h"
#include "platform/region.h"
#include "platform/surface.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {
class PropertyStore;
}

namespace button {

class ButtonPainter;

// A MousePointer value that does not fit in 16 bits.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// The self-drawn push button: its state record, public properties, stored
// properties, derived colours and geometry, and lifecycle. Drawing is the
// painter's; input handling lives in button/input.
//
// Every property write performs its steps in a fixed order and ends (except
// PicturePosition and the font attributes) with the host's change
// notification. A host call that throws ends the write there; what was
// stored before it stays.
class FacetButton {
public:
    // Creation: drawing is allowed, everything else is zero, false or none.
    explicit FacetButton(button::ButtonHost& host);
    ~FacetButton();
    FacetButton(const FacetButton&) = delete;
    FacetButton& operator=(const FacetButton&) = delete;

    ButtonState& state() { return m_state; }
    const ButtonState& state() const { return m_state; }
    button::ButtonHost& host() { return m_host; }

    // Not owned; with none, Redraw only decides and records.
    void setPainter(ButtonPainter* painter) { m_painter = painter; }
    ButtonPainter* painter() const { return m_painter; }

    // Properties, in the order of the control's interface.
    OleColor BackColor() const { return m_state.BackColor; }
    void setBackColor(OleColor color);
    OleColor BackOver() const { return m_state.BackOver; }
    void setBackOver(OleColor color);
    OleColor ForeColor() const { return m_state.ForeColor; }
    void setForeColor(OleColor color);
    OleColor ForeOver() const { return m_state.ForeOver; }
    void setForeOver(OleColor color);
    OleColor MaskColor() const { return m_state.MaskColor; }
    void setMaskColor(OleColor color);
    std::int32_t ButtonType() const { return m_state.ButtonType; }
    void setButtonType(std::int32_t type);
    std::string Caption() const { return m_state.Caption; }
    void setCaption(std::string_view caption);
    bool Enabled() const { return m_state.Enabled != kFalse; }
    void setEnabled(bool enabled);
    platform::FontDescription Font();
    void setFont(const platform::FontDescription& font);
    bool FontBold();
    void setFontBold(bool bold);
    bool FontItalic();
    void setFontItalic(bool italic);
    bool FontUnderline();
    void setFontUnderline(bool underline);
    std::int16_t FontSize();
    void setFontSize(std::int16_t size);
    std::string FontName();
    void setFontName(std::string_view name);
    std::int32_t ColorScheme() const { return m_state.ColorScheme; }
    void setColorScheme(std::int32_t scheme);
    bool ShowFocusRect() const { return m_state.ShowFocusRect != kFalse; }
    void setShowFocusRect(bool show);
    std::int16_t MousePointer();
    // Throws OverflowError, before anything changes, outside -32768..32767.
    void setMousePointer(std::int32_t shape);
    platform::PictureRef MouseIcon();
    // Ignores every error.
    void setMouseIcon(const platform::PictureRef& icon);
    bool HandPointer() const { return m_state.HandPointer != kFalse; }
    void setHandPointer(bool hand);
    button::Handle hwnd();
    bool SoftBevel() const { return m_state.SoftBevel != kFalse; }
    void setSoftBevel(bool soft);
    platform::PictureRef PictureNormal() const { return m_state.PictureNormal; }
    void setPictureNormal(const platform::PictureRef& picture);
    platform::PictureRef PictureOver() const { return m_state.PictureOver; }
    void setPictureOver(const platform::PictureRef& picture);
    std::int32_t PicturePosition() const { return m_state.PicturePosition; }
    void setPicturePosition(std::int32_t position);
    bool UseMaskColor() const { return m_state.UseMaskColor != kFalse; }
    void setUseMaskColor(bool use);
    bool UseGreyscale() const { return m_state.UseGreyscale != kFalse; }
    void setUseGreyscale(bool use);
    std::int32_t SpecialEffect() const { return m_state.SpecialEffect; }
    void setSpecialEffect(std::int32_t effect);
    bool CheckBoxBehaviour() const { return m_state.CheckBoxBehaviour != kFalse; }
    void setCheckBoxBehaviour(bool checkBox);
    bool Value() const { return m_state.Value != kFalse; }
    void setValue(bool value);
    static std::string Version() { return "2.0.6 B"; }

    // Drops every redraw request until Refresh or the next Show.
    void DisableRefresh();
    void Refresh();

    // Persistence: the host calls InitProperties or ReadProperties once after
    // creation, and WriteProperties whenever it saves. Both go through
    // kStoredKeys in its order.
    void InitProperties();
    void ReadProperties(const platform::PropertyStore& store);
    void WriteProperties(platform::PropertyStore& store);

    // Lifecycle notifications from the host.
    void Resize();
    void Show();
    void Hide();
    void Terminate();

    // Refills the style-11 background surface with the parent's pixels under
    // the control. A failing host call skips its step; the capture always finishes.
    void CaptureBackground();

    // Derived quantities, recomputed when their inputs change.
    void DeriveColors();
    void LayoutCaption();
    void PlacePicture();
    void ComputePictureSize();
    void DeriveAccessKey();

    RgbColor ToRgb(OleColor color);
    // The state's SoftBevel halves the amount.
    RgbColor ShiftColor(RgbColor color, int amount, bool proportionalBlue) const;
    static RgbColor BlendToWhite(RgbColor color, int amount);

    // The one way anything is drawn: decides whether to draw, records the
    // state and caption drawn, then hands over to the painter.
    void Redraw(std::uint8_t state, bool force);

    // The shape last built by Resize; the window holds the installed copy.
    const platform::Region& shapeRegion() const { return m_shape; }
    // The style-11 copy of the parent's pixels, null until the first show of
    // a style-11 button and after termination.
    const platform::Surface* backgroundSurface() const { return m_background.get(); }
    platform::Surface* backgroundSurface() { return m_background.get(); }

private:
    void ReadProperty(const StoredKey& key, const platform::PropertyStore& store);
    void WriteProperty(const StoredKey& key, platform::PropertyStore& store);
    bool designMode();
    void redrawUp();
    void redrawAsLast();
    void notifyChanged(StoredProperty property);
    void recolor(StoredProperty changed);
    void createBackgroundSurface();

    button::ButtonHost& m_host;
    ButtonPainter* m_painter = nullptr;
    ButtonState m_state;
    platform::Region m_shape;
    std::unique_ptr<platform::Surface> m_background;
};

} // namespace button
