/*
 * Checks stored numbers against what their properties can take and words the refusal.
 * StoredDataProblem walks a store's entries, matches them to kStoredKeys and passes their numbers
 * to StoredValueRange, which picks the rule for the property. An empty string means acceptable
 * throughout, so the text itself is the verdict.
 */
#include "button/model/stored_values.h"

#include "button/model/button_state.h"
#include "platform/ascii.h"
#include "platform/property_store.h"

#include <cstdio>
#include <limits>
#include <variant>

namespace button {
namespace {

// System colours are named by the number of the classic system colour table, 0 to 30.
constexpr std::uint32_t kSystemColour = 0x80000000u;
constexpr std::uint32_t kLastSystemColour = 30;
constexpr std::int64_t kCustomPointer = 99;
constexpr std::int64_t kLastPointerShape = 15;

std::string within(std::int64_t value, std::int64_t low, std::int64_t high, const char* what)
{
    if (value >= low && value <= high) {
        return {};
    }
    return std::string(what) + " from " + std::to_string(low) + " to " + std::to_string(high);
}

bool isColour(std::int64_t value)
{
    // Negative numbers are let through because a system colour held in a signed 32-bit value is
    // negative: -2147483633 becomes 0x8000000F, system colour 15. The limits come before the cast,
    // which would otherwise drop high bits and let 0x100000000 pass as 0.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    return (bits >> 24) == 0 ||
           (bits >= kSystemColour && bits <= kSystemColour + kLastSystemColour);
}

// As the stored data writes it: colours in hexadecimal.
std::string shown(std::int64_t number, bool hex)
{
    if (!hex) {
        return std::to_string(number);
    }
    // The longest text is "&H", eight digits and "&", which with the terminator takes 12 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "&H%X&", static_cast<std::uint32_t>(number));
    return text;
}

} // namespace

std::string StoredValueRange(StoredProperty property, std::int64_t value)
{
    switch (property) {
    case StoredProperty::ButtonType:
        return within(value, StyleOutlinedBevel, StyleFramedGradient, "a style");
    case StoredProperty::ColorScheme:
        return within(value, SchemeSystem, SchemeParent, "a colour scheme");
    case StoredProperty::PicturePosition:
        return within(value, PicLeftOfCaption, PicBehindCaption, "a picture position");
    case StoredProperty::SpecialEffect:
        return within(value, EffectNone, EffectShadowed, "an effect");
    case StoredProperty::MousePointer:
        // Only the emptiness of the text from within() matters here, so it gets no description.
        if (value == kCustomPointer || within(value, 0, kLastPointerShape, "").empty()) {
            return {};
        }
        return "a pointer shape from 0 to " + std::to_string(kLastPointerShape) +
               " or 99 (its icon)";
    case StoredProperty::BackColor:
    case StoredProperty::BackOver:
    case StoredProperty::ForeColor:
    case StoredProperty::ForeOver:
    case StoredProperty::MaskColor:
        return isColour(value) ? std::string()
                               : "a colour 0x00BBGGRR, or a system colour 0x80000000 to 0x8000001E";
    default:
        return {};
    }
}

std::string StoredDataProblem(const platform::PropertyStore& store)
{
    // Store order, not the order of kStoredKeys, decides which problem is reported first. Entries
    // with an unknown key match nothing and pass.
    for (const platform::PropertyStore::Entry& entry : store.entries()) {
        for (const StoredKey& key : kStoredKeys) {
            if (!platform::equalsIgnoringAsciiCase(key.name, entry.key)) {
                continue;
            }
            std::int64_t number = 0;
            if (const auto* i32 = std::get_if<std::int32_t>(&entry.value)) {
                number = *i32;
            } else if (const auto* i16 = std::get_if<std::int16_t>(&entry.value)) {
                number = *i16;
            } else {
                // Values held as anything but a 32-bit or 16-bit integer have no range to check.
                continue;
            }
            const std::string range = StoredValueRange(key.property, number);
            if (range.empty()) {
                continue;
            }
            const std::string line =
                entry.line > 0 ? "line " + std::to_string(entry.line) + ": " : std::string();
            // The first key is spelled as the store has it, the second is the upper-case name.
            return line + entry.key + "=" + shown(number, entry.hex) + ": " +
                   std::string(key.name) + " is " + range;
        }
    }
    return {};
}

} // namespace button
