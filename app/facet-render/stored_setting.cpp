/*
 * Turns one KEY=VALUE pair into a typed write to a property store. The key is looked up in the
 * button's key table, and the type found there picks the parser, the checks and the write call.
 * The write comes last in each branch, so a value that fails a check throws SettingError and is
 * not stored. An empty picture value is the one case that removes a key instead of writing it.
 */
#include "app/facet-render/stored_setting.h"

#include "button/model/stored_keys.h"
#include "button/model/stored_values.h"
#include "platform/ascii.h"
#include "platform/picture_loader.h"
#include "platform/property_store.h"
#include "platform/stored_data.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace facet_render {
namespace {

using button::StoredType;

// Callers pass the table's spelling of the key, so the message for "btype=x" names the key as the
// table does. It throws on every call, which lets callers carry on as if the value were good.
[[noreturn]] void bad(const std::string& key, std::string_view value, const std::string& why)
{
    throw SettingError("bad value for " + key + ": \"" + std::string(value) + "\" (" + why + ")");
}

// Decimal with an optional sign, or 0x hex as a 32-bit pattern. A number too
// large for any key comes back as the largest int64.
bool parseInteger(std::string_view text, std::int64_t& out)
{
    const char* last = text.data() + text.size();
    // "0x" alone is too short for this branch; the decimal parse below stops at its 'x' and
    // refuses it.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint64_t bits = 0;
        const auto [end, ec] = std::from_chars(text.data() + 2, last, bits, 16);
        if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            return false;
        }
        // The 32 bits are reread as signed: 0x8000000F becomes -2147483633, which fits an Int32
        // key. 0x1FFFFFFFF needs 33 bits and becomes the largest int64, so the caller reports a
        // range error and not a malformed number.
        out = ec == std::errc() && bits <= 0xFFFFFFFFu
                  ? static_cast<std::int32_t>(static_cast<std::uint32_t>(bits))
                  : std::numeric_limits<std::int64_t>::max();
        return true;
    }
    // std::from_chars takes a leading '-' but not a '+', so the '+' is skipped here.
    const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, last, out);
    // from_chars leaves out unchanged on overflow, so it is set here. A number too far below zero
    // gets the same value, which no key's range admits either.
    if (ec == std::errc::result_out_of_range && end == last) {
        out = std::numeric_limits<std::int64_t>::max();
        return true;
    }
    return ec == std::errc() && end == last && first != end;
}

} // namespace

void ApplySetting(platform::PropertyStore& store, std::string_view key, std::string_view value,
                  const platform::PictureLoader& loader)
{
    const button::StoredKey* found = nullptr;
    for (const button::StoredKey& k : button::kStoredKeys) {
        if (platform::equalsIgnoringAsciiCase(k.name, key)) {
            found = &k;
        }
    }
    if (found == nullptr) {
        throw SettingError("unknown key \"" + std::string(key) + "\"");
    }
    // Stores under the table's name, so "btype" and "BTYPE" write the same property.
    const std::string name(found->name);
    std::int64_t number = 0;
    switch (found->type) {
    case StoredType::Int32:
    case StoredType::Colour:
    case StoredType::Int16: {
        const bool narrow = found->type == StoredType::Int16;
        if (!parseInteger(value, number)) {
            bad(name, value, "not a number");
        }
        const std::int64_t low = narrow ? std::numeric_limits<std::int16_t>::min()
                                        : std::numeric_limits<std::int32_t>::min();
        const std::int64_t high = narrow ? std::numeric_limits<std::int16_t>::max()
                                         : std::numeric_limits<std::int32_t>::max();
        // Must come before the casts below, which would otherwise cut the number silently: 40000
        // as an int16 would turn negative.
        if (number < low || number > high) {
            bad(name, value, narrow ? "outside 16 bits" : "outside 32 bits");
        }
        // An empty result means the number is accepted; otherwise the text describes the allowed
        // values and becomes the reason. BTYPE=99 fits 32 bits but stops here.
        if (const std::string range = button::StoredValueRange(found->property, number);
            !range.empty()) {
            bad(name, value, range);
        }
        if (narrow) {
            store.writeInt16(name, static_cast<std::int16_t>(number));
        } else if (found->type == StoredType::Colour) {
            // The cast back to unsigned restores the bit pattern, so -2147483633 is written as
            // 0x8000000F again.
            store.writeColor(name, static_cast<std::uint32_t>(number));
        } else {
            store.writeInt32(name, static_cast<std::int32_t>(number));
        }
        break;
    }
    case StoredType::Bool:
        if (value == "-1" || platform::equalsIgnoringAsciiCase(value, "True")) {
            store.writeBool(name, true);
        } else if (value == "0" || platform::equalsIgnoringAsciiCase(value, "False")) {
            store.writeBool(name, false);
        } else {
            bad(name, value, "booleans are -1, 0, True or False");
        }
        break;
    case StoredType::Text:
        store.writeText(name, value);
        break;
    case StoredType::Font:
        // Wraps the value in a one-property section so that the stored-data parser reads it.
        // Parsing and reading the font both sit inside the try, so a StoreError from either is
        // reported against this key.
        try {
            const platform::StoredData parsed =
                platform::StoredData::parse("[font]\nfont=" + std::string(value));
            store.writeFont(name, parsed.find("font")->readFont("FONT", {}));
        } catch (const platform::StoreError& error) {
            bad(name, value, error.what());
        }
        break;
    case StoredType::Picture:
        if (value.empty()) {
            store.remove(name);
            break;
        }
        try {
            store.writePicture(name, loader.load("file:" + std::string(value)));
        } catch (const std::exception& error) {
            bad(name, value, error.what());
        }
        break;
    }
}

} // namespace facet_render
