#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace button {

// The properties a FacetButton keeps in its host's store, in the order it reads and writes them:
// a default that names an earlier key ("BCOLO" defaults to "BCOL") sees the value just read.
enum class StoredProperty {
    ButtonType,
    Caption,
    Enabled,
    Font,
    ColorScheme,
    ShowFocusRect,
    BackColor,
    BackOver,
    ForeColor,
    ForeOver,
    MaskColor,
    MousePointer,
    MouseIcon,
    PictureNormal,
    PictureOver,
    UseMaskColor,
    SoftBevel,
    PicturePosition,
    UseGreyscale,
    SpecialEffect,
    HandPointer,
    CheckBoxBehaviour,
    Value,
};

// What a value is written as; a colour is a 32-bit integer written in hexadecimal.
enum class StoredType { Int32, Colour, Int16, Bool, Text, Font, Picture };

struct StoredKey {
    StoredProperty property;
    std::string_view name; // upper case; the store compares keys without case
    StoredType type;
};

// The one list of the button's stored keys: persistence reads and writes by it, and the tools
// that set stored values (facet-render) take their key names and types from it.
inline constexpr std::array<StoredKey, 23> kStoredKeys = {{
    {StoredProperty::ButtonType, "BTYPE", StoredType::Int32},
    {StoredProperty::Caption, "TX", StoredType::Text},
    {StoredProperty::Enabled, "ENAB", StoredType::Bool},
    {StoredProperty::Font, "FONT", StoredType::Font},
    {StoredProperty::ColorScheme, "COLTYPE", StoredType::Int32},
    {StoredProperty::ShowFocusRect, "FOCUSR", StoredType::Bool},
    {StoredProperty::BackColor, "BCOL", StoredType::Colour},
    {StoredProperty::BackOver, "BCOLO", StoredType::Colour},
    {StoredProperty::ForeColor, "FCOL", StoredType::Colour},
    {StoredProperty::ForeOver, "FCOLO", StoredType::Colour},
    {StoredProperty::MaskColor, "MCOL", StoredType::Colour},
    {StoredProperty::MousePointer, "MPTR", StoredType::Int16},
    {StoredProperty::MouseIcon, "MICON", StoredType::Picture},
    {StoredProperty::PictureNormal, "PICN", StoredType::Picture},
    {StoredProperty::PictureOver, "PICH", StoredType::Picture},
    {StoredProperty::UseMaskColor, "UMCOL", StoredType::Bool},
    {StoredProperty::SoftBevel, "SOFT", StoredType::Bool},
    {StoredProperty::PicturePosition, "PICPOS", StoredType::Int32},
    {StoredProperty::UseGreyscale, "NGREY", StoredType::Bool},
    {StoredProperty::SpecialEffect, "FX", StoredType::Int32},
    {StoredProperty::HandPointer, "HAND", StoredType::Bool},
    {StoredProperty::CheckBoxBehaviour, "CHECK", StoredType::Bool},
    {StoredProperty::Value, "VALUE", StoredType::Bool},
}};

constexpr bool storedKeysInPropertyOrder()
{
    for (std::size_t i = 0; i < kStoredKeys.size(); ++i) {
        if (static_cast<std::size_t>(kStoredKeys[i].property) != i) {
            return false;
        }
    }
    return true;
}
static_assert(storedKeysInPropertyOrder(), "kStoredKeys[i] must be StoredProperty i");

constexpr const StoredKey& StoredKeyOf(StoredProperty property)
{
    return kStoredKeys[static_cast<std::size_t>(property)];
}

// A property change is notified under its stored key, but for PictureOver's.
constexpr std::string_view NotificationKeyOf(StoredProperty property)
{
    return property == StoredProperty::PictureOver ? "PICO" : StoredKeyOf(property).name;
}

} // namespace button
