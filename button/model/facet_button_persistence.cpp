/*
 * Gives the button its starting property values, loads them from a property store and saves them
 * again. Loading and saving walk the same key table and switch on the property, so the table's
 * order is the order of reads, and a fallback may use a value read earlier. Loading asks for no
 * redraw; steps that depend on several properties, such as the caption layout, run once after the
 * loop, and deriving the colours is left to Show. Font, pointer and mouse icon live in the host,
 * so they are read into it and written from it.
 */
#include "button/model/facet_button.h"

#include "button/model/hand_cursor.h"
#include "platform/ascii.h"
#include "platform/property_store.h"

#include <variant>

namespace button {
namespace {

constexpr OleColor kDefaultMaskColor = 0xC0C0C0;

// The store hands colours over as signed 32-bit integers. The casts keep the bit pattern, so a
// system reference such as 0x8000000F is -2147483633 in signed form and comes back unchanged.
OleColor toOle(std::int32_t value)
{
    return static_cast<OleColor>(value);
}

std::int32_t fromOle(OleColor value)
{
    return static_cast<std::int32_t>(value);
}

// The stored picture under `key`. The hand cursor is the button's own picture: it reads back by
// its reference, without the store's picture loader.
platform::PictureRef readPicture(const platform::PropertyStore& store, std::string_view key)
{
    const std::string lower = platform::asciiLower(key);
    for (const platform::PropertyStore::Entry& entry : store.entries()) {
        if (entry.key != lower) {
            continue;
        }
        const auto* reference = std::get_if<platform::PictureReference>(&entry.value);
        if (reference != nullptr && reference->text == kHandCursorReference) {
            return handCursorPicture();
        }
        break;
    }
    return store.readPicture(key, nullptr);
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
    // The scheme must be set before this and the colours copied after it: BackColor, BackOver,
    // ForeColor and ForeOver start from the face and text colours just derived. They become plain
    // RGB values, which do not follow a later change of the system colours.
    DeriveColors();
    m_state.BackColor = m_state.FaceColor;
    m_state.BackOver = m_state.FaceColor;
    m_state.MaskColor = kDefaultMaskColor;
    m_state.ForeColor = m_state.TextColor;
    m_state.ForeOver = m_state.TextColor;
    LayoutCaption();
}

void FacetButton::ReadProperties(const platform::PropertyStore& store)
{
    for (const StoredKey& key : kStoredKeys) {
        ReadProperty(key, store);
    }
    // ReadProperty only stores the flag, so the host learns of it here.
    m_host.setEnabled(m_state.Enabled != kFalse);
    // Needs PictureNormal, while the layout and access key need the caption, so these steps wait
    // until the loop has read its keys.
    ComputePictureSize();
    LayoutCaption();
    DeriveAccessKey();
}

void FacetButton::WriteProperties(platform::PropertyStore& store)
{
    for (const StoredKey& key : kStoredKeys) {
        WriteProperty(key, store);
    }
}

void FacetButton::ReadProperty(const StoredKey& key, const platform::PropertyStore& store)
{
    ButtonState& s = m_state;
    const std::string_view k = key.name;
    switch (key.property) {
    case StoredProperty::ButtonType:
        s.ButtonType = store.readInt32(k, StyleDoubleBevel);
        break;
    case StoredProperty::Caption:
        s.Caption = store.readText(k, "");
        break;
    case StoredProperty::Enabled:
        s.Enabled = toBool16(store.readBool(k, true));
        break;
    case StoredProperty::Font:
        m_host.setFont(store.readFont(k, m_host.font()));
        break;
    case StoredProperty::ColorScheme:
        // The number is kept as read; DeriveColors treats a value outside 1..4 as the system
        // scheme.
        s.ColorScheme = store.readInt32(k, SchemeSystem);
        break;
    case StoredProperty::ShowFocusRect:
        s.ShowFocusRect = toBool16(store.readBool(k, true));
        break;
    case StoredProperty::BackColor:
        s.BackColor = toOle(
            store.readInt32(k, fromOle(m_host.systemColor(SystemColor::ButtonFace).value_or(0))));
        break;
    case StoredProperty::BackOver:
        // The fallback is the BackColor already in the record, so BackColor must come before
        // BackOver in kStoredKeys. ForeOver depends on ForeColor in the same way.
        s.BackOver = toOle(store.readInt32(k, fromOle(s.BackColor)));
        break;
    case StoredProperty::ForeColor:
        s.ForeColor = toOle(
            store.readInt32(k, fromOle(m_host.systemColor(SystemColor::ButtonText).value_or(0))));
        break;
    case StoredProperty::ForeOver:
        s.ForeOver = toOle(store.readInt32(k, fromOle(s.ForeColor)));
        break;
    case StoredProperty::MaskColor:
        s.MaskColor = toOle(store.readInt32(k, fromOle(kDefaultMaskColor)));
        break;
    case StoredProperty::MousePointer:
        m_host.setMousePointer(store.readInt16(k, 0));
        break;
    case StoredProperty::MouseIcon:
        m_host.setMouseIcon(readPicture(store, k));
        break;
    case StoredProperty::PictureNormal:
        s.PictureNormal = readPicture(store, k);
        break;
    case StoredProperty::PictureOver:
        s.PictureOver = readPicture(store, k);
        break;
    case StoredProperty::UseMaskColor:
        s.UseMaskColor = toBool16(store.readBool(k, true));
        break;
    case StoredProperty::SoftBevel:
        s.SoftBevel = toBool16(store.readBool(k, false));
        break;
    case StoredProperty::PicturePosition:
        s.PicturePosition = store.readInt32(k, PicLeftOfCaption);
        break;
    case StoredProperty::UseGreyscale:
        s.UseGreyscale = toBool16(store.readBool(k, false));
        break;
    case StoredProperty::SpecialEffect:
        s.SpecialEffect = store.readInt32(k, EffectNone);
        break;
    case StoredProperty::HandPointer:
        // Loaded through its setter, because the host's icon and pointer have to change with the
        // flag. The setter overwrites both, even for false, so this key's position relative to
        // MouseIcon and MousePointer in kStoredKeys decides which values remain. It also sends a
        // change notification.
        setHandPointer(store.readBool(k, false));
        break;
    case StoredProperty::CheckBoxBehaviour:
        s.CheckBoxBehaviour = toBool16(store.readBool(k, false));
        break;
    case StoredProperty::Value:
        s.Value = toBool16(store.readBool(k, false));
        break;
    }
}

// Mirrors ReadProperty case by case; a property handled in one and not the other would not survive
// a save and reload. Values equal to their defaults are passed to the store as well.
void FacetButton::WriteProperty(const StoredKey& key, platform::PropertyStore& store)
{
    const ButtonState& s = m_state;
    const std::string_view k = key.name;
    switch (key.property) {
    case StoredProperty::ButtonType:
        store.writeInt32(k, s.ButtonType);
        break;
    case StoredProperty::Caption:
        store.writeText(k, s.Caption);
        break;
    case StoredProperty::Enabled:
        store.writeBool(k, s.Enabled != kFalse);
        break;
    case StoredProperty::Font:
        store.writeFont(k, m_host.font());
        break;
    case StoredProperty::ColorScheme:
        store.writeInt32(k, s.ColorScheme);
        break;
    case StoredProperty::ShowFocusRect:
        store.writeBool(k, s.ShowFocusRect != kFalse);
        break;
    case StoredProperty::BackColor:
        // ReadProperty fetches colours with readInt32, so what writeColor stores has to be
        // readable as a 32-bit integer for a colour to survive the round trip.
        store.writeColor(k, s.BackColor);
        break;
    case StoredProperty::BackOver:
        store.writeColor(k, s.BackOver);
        break;
    case StoredProperty::ForeColor:
        store.writeColor(k, s.ForeColor);
        break;
    case StoredProperty::ForeOver:
        store.writeColor(k, s.ForeOver);
        break;
    case StoredProperty::MaskColor:
        store.writeColor(k, s.MaskColor);
        break;
    case StoredProperty::MousePointer:
        store.writeInt16(k, m_host.mousePointer());
        break;
    case StoredProperty::MouseIcon:
        store.writePicture(k, m_host.mouseIcon());
        break;
    case StoredProperty::PictureNormal:
        store.writePicture(k, s.PictureNormal);
        break;
    case StoredProperty::PictureOver:
        store.writePicture(k, s.PictureOver);
        break;
    case StoredProperty::UseMaskColor:
        store.writeBool(k, s.UseMaskColor != kFalse);
        break;
    case StoredProperty::SoftBevel:
        store.writeBool(k, s.SoftBevel != kFalse);
        break;
    case StoredProperty::PicturePosition:
        store.writeInt32(k, s.PicturePosition);
        break;
    case StoredProperty::UseGreyscale:
        store.writeBool(k, s.UseGreyscale != kFalse);
        break;
    case StoredProperty::SpecialEffect:
        store.writeInt32(k, s.SpecialEffect);
        break;
    case StoredProperty::HandPointer:
        store.writeBool(k, s.HandPointer != kFalse);
        break;
    case StoredProperty::CheckBoxBehaviour:
        store.writeBool(k, s.CheckBoxBehaviour != kFalse);
        break;
    case StoredProperty::Value:
        store.writeBool(k, s.Value != kFalse);
        break;
    }
}

} // namespace button
