#include "button/model/facet_button.h"

#include "platform/property_store.h"

namespace button {
namespace {

constexpr OleColor kDefaultMaskColor = 0xC0C0C0;

OleColor toOle(std::int32_t value)
{
    return static_cast<OleColor>(value);
}

std::int32_t fromOle(OleColor value)
{
    return static_cast<std::int32_t>(value);
}

} // namespace

void FacetButton::InitProperties()
{
    m_state.Enabled = kTrue;
    m_state.ShowFocusRect = kTrue;
    m_state.UseMaskColor = kTrue;
    m_state.Caption = m_host.ambientDisplayName();
    m_host.setFont(m_host.ambientFont());
    m_state.ButtonType = StyleDoubleBevel;
    m_state.ColorScheme = SchemeSystem;
    DeriveColors();
    m_state.BackColor = m_state.FaceColor;
    m_state.BackOver = m_state.FaceColor;
    m_state.MaskColor = kDefaultMaskColor;
    m_state.ForeColor = m_state.TextColor;
    m_state.ForeOver = m_state.TextColor;
    LayoutCaption();
}

// Keys in the order they are read and written; each default that names an
// earlier key sees the value just loaded.
void FacetButton::ReadProperties(const platform::PropertyStore& store)
{
    ButtonState& s = m_state;
    s.ButtonType = store.readInt32("BTYPE", StyleDoubleBevel);
    s.Caption = store.readText("TX", "");
    s.Enabled = toBool16(store.readBool("ENAB", true));
    m_host.setFont(store.readFont("FONT", m_host.font()));
    s.ColorScheme = store.readInt32("COLTYPE", SchemeSystem);
    s.ShowFocusRect = toBool16(store.readBool("FOCUSR", true));
    s.BackColor = toOle(
        store.readInt32("BCOL", fromOle(m_host.systemColor(SystemColor::ButtonFace).value_or(0))));
    s.BackOver = toOle(store.readInt32("BCOLO", fromOle(s.BackColor)));
    s.ForeColor = toOle(
        store.readInt32("FCOL", fromOle(m_host.systemColor(SystemColor::ButtonText).value_or(0))));
    s.ForeOver = toOle(store.readInt32("FCOLO", fromOle(s.ForeColor)));
    s.MaskColor = toOle(store.readInt32("MCOL", fromOle(kDefaultMaskColor)));
    m_host.setMousePointer(store.readInt16("MPTR", 0));
    m_host.setMouseIcon(store.readPicture("MICON", nullptr));
    s.PictureNormal = store.readPicture("PICN", nullptr);
    s.PictureOver = store.readPicture("PICH", nullptr);
    s.UseMaskColor = toBool16(store.readBool("UMCOL", true));
    s.SoftBevel = toBool16(store.readBool("SOFT", false));
    s.PicturePosition = store.readInt32("PICPOS", PicLeftOfCaption);
    s.UseGreyscale = toBool16(store.readBool("NGREY", false));
    s.SpecialEffect = store.readInt32("FX", EffectNone);
    setHandPointer(store.readBool("HAND", false));
    s.CheckBoxBehaviour = toBool16(store.readBool("CHECK", false));
    s.Value = toBool16(store.readBool("VALUE", false));

    m_host.setEnabled(s.Enabled != kFalse);
    ComputePictureSize();
    LayoutCaption();
    DeriveAccessKey();
}

void FacetButton::WriteProperties(platform::PropertyStore& store)
{
    const ButtonState& s = m_state;
    store.writeInt32("BTYPE", s.ButtonType);
    store.writeText("TX", s.Caption);
    store.writeBool("ENAB", s.Enabled != kFalse);
    store.writeFont("FONT", m_host.font());
    store.writeInt32("COLTYPE", s.ColorScheme);
    store.writeBool("FOCUSR", s.ShowFocusRect != kFalse);
    store.writeColor("BCOL", s.BackColor);
    store.writeColor("BCOLO", s.BackOver);
    store.writeColor("FCOL", s.ForeColor);
    store.writeColor("FCOLO", s.ForeOver);
    store.writeColor("MCOL", s.MaskColor);
    store.writeInt16("MPTR", m_host.mousePointer());
    store.writePicture("MICON", m_host.mouseIcon());
    store.writePicture("PICN", s.PictureNormal);
    store.writePicture("PICH", s.PictureOver);
    store.writeBool("UMCOL", s.UseMaskColor != kFalse);
    store.writeBool("SOFT", s.SoftBevel != kFalse);
    store.writeInt32("PICPOS", s.PicturePosition);
    store.writeBool("NGREY", s.UseGreyscale != kFalse);
    store.writeInt32("FX", s.SpecialEffect);
    store.writeBool("HAND", s.HandPointer != kFalse);
    store.writeBool("CHECK", s.CheckBoxBehaviour != kFalse);
    store.writeBool("VALUE", s.Value != kFalse);
}

} // namespace button
