/*
 * Keeps typed values in a flat list of entries, looked up by lower-cased key. The write methods
 * wrap their value in an Entry and pass it to put, which holds at most one entry for a key; the
 * read methods go through find and then convert or match the stored type. Conversion failures
 * become a StoreError that carries the entry's key and line. Pictures are stored only as reference
 * text, so reading one calls the loader each time.
 */
#include "platform/property_store.h"

#include "platform/ascii.h"
#include "platform/picture_loader.h"

#include <limits>

namespace platform {
namespace {

const char* typeName(const StoredValue& value)
{
    // Indexed by the variant's position, so the order must match the alternatives of StoredValue;
    // both integer widths share one name.
    static constexpr const char* names[] = {"an integer", "an integer", "a boolean",
                                            "text",       "a font",     "a picture"};
    return names[value.index()];
}

// The stored value as a 64-bit integer, when it is an integer or a boolean.
bool integerOf(const StoredValue& value, std::int64_t& out)
{
    if (const auto* v = std::get_if<std::int32_t>(&value)) {
        out = *v;
        return true;
    }
    if (const auto* v = std::get_if<std::int16_t>(&value)) {
        out = *v;
        return true;
    }
    if (const auto* v = std::get_if<bool>(&value)) {
        // Both -1 and 0 fit every integer width read here, so a stored boolean never fails the
        // range check in readInteger.
        out = *v ? -1 : 0;
        return true;
    }
    return false;
}

StoreError wrongType(const PropertyStore::Entry& entry, const char* wanted)
{
    return StoreError(entry.key, entry.line,
                      std::string("expected ") + wanted + ", found " + typeName(entry.value));
}

template <typename Int>
Int readInteger(const PropertyStore::Entry& entry)
{
    std::int64_t value = 0;
    if (!integerOf(entry.value, value)) {
        throw wrongType(entry, "an integer");
    }
    // The check is made in 64 bits before narrowing: a stored 40000 read as a 16-bit integer
    // throws instead of turning into -25536.
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
        throw StoreError(entry.key, entry.line,
                         std::to_string(value) + " is out of range for a " +
                             std::to_string(sizeof(Int) * 8) + "-bit integer");
    }
    return static_cast<Int>(value);
}

// A value that converts to no other type: text, a font, a picture reference.
template <typename Value>
const Value& readExactly(const PropertyStore::Entry& entry, const char* wanted)
{
    // The result refers into the entry itself, so it holds only while the store is unchanged;
    // readText and readFont return copies.
    if (const auto* value = std::get_if<Value>(&entry.value)) {
        return *value;
    }
    throw wrongType(entry, wanted);
}

std::string describe(const std::string& key, int line, const std::string& problem)
{
    std::string text;
    if (line > 0) {
        text = "line " + std::to_string(line);
    }
    if (!key.empty()) {
        text += (text.empty() ? "key \"" : ", key \"") + key + "\"";
    }
    return text.empty() ? problem : text + ": " + problem;
}

} // namespace

// The base class is initialised first, so describe reads key before it is moved into m_key.
StoreError::StoreError(std::string key, int line, const std::string& problem)
    : std::runtime_error(describe(key, line, problem)), m_key(std::move(key)), m_line(line)
{
}

PropertyStore::PropertyStore(const PictureLoader* loader) : m_loader(loader)
{
}

// A linear search that relies on put having lower-cased the stored keys. The pointer is into
// m_entries, so a later put or remove can invalidate it.
const PropertyStore::Entry* PropertyStore::find(std::string_view key) const
{
    const std::string lower = asciiLower(key);
    for (const Entry& entry : m_entries) {
        if (entry.key == lower) {
            return &entry;
        }
    }
    return nullptr;
}

bool PropertyStore::contains(std::string_view key) const
{
    return find(key) != nullptr;
}

std::int32_t PropertyStore::readInt32(std::string_view key, std::int32_t fallback) const
{
    const Entry* entry = find(key);
    return entry ? readInteger<std::int32_t>(*entry) : fallback;
}

std::int16_t PropertyStore::readInt16(std::string_view key, std::int16_t fallback) const
{
    const Entry* entry = find(key);
    return entry ? readInteger<std::int16_t>(*entry) : fallback;
}

bool PropertyStore::readBool(std::string_view key, bool fallback) const
{
    const Entry* entry = find(key);
    if (!entry) {
        return fallback;
    }
    std::int64_t value = 0;
    // Text such as "True" is not parsed; it throws like any other type that isn't an integer or a
    // boolean.
    if (!integerOf(entry->value, value)) {
        throw wrongType(*entry, "a boolean");
    }
    return value != 0;
}

std::string PropertyStore::readText(std::string_view key, const std::string& fallback) const
{
    const Entry* entry = find(key);
    return entry ? readExactly<std::string>(*entry, "text") : fallback;
}

FontDescription PropertyStore::readFont(std::string_view key, const FontDescription& fallback) const
{
    const Entry* entry = find(key);
    return entry ? readExactly<FontDescription>(*entry, "a font") : fallback;
}

PictureRef PropertyStore::readPicture(std::string_view key, const PictureRef& fallback) const
{
    const Entry* entry = find(key);
    if (!entry) {
        return fallback;
    }
    const PictureReference& reference = readExactly<PictureReference>(*entry, "a picture");
    if (!m_loader) {
        throw StoreError(entry->key, entry->line,
                         "no picture loader for \"" + reference.text + "\"");
    }
    PictureRef picture;
    try {
        // Loader exceptions are rethrown as StoreError to add the key and line, which the loader
        // doesn't know.
        picture = m_loader->load(reference.text);
    } catch (const std::exception& error) {
        throw StoreError(entry->key, entry->line,
                         "cannot load picture \"" + reference.text + "\": " + error.what());
    }
    // A null result counts as a failure, so a stored picture never reads as none.
    if (!picture) {
        throw StoreError(entry->key, entry->line, "cannot load picture \"" + reference.text + "\"");
    }
    return picture;
}

void PropertyStore::put(Entry entry)
{
    // Folded before the search, since the comparison below is exact.
    entry.key = asciiLower(entry.key);
    for (Entry& existing : m_entries) {
        if (existing.key == entry.key) {
            // Replacing in place keeps the key's position in the order first written, but the new
            // entry's line and hex flag take over along with its value.
            existing = std::move(entry);
            return;
        }
    }
    m_entries.push_back(std::move(entry));
}

void PropertyStore::remove(std::string_view key)
{
    const std::string lower = asciiLower(key);
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.key == lower; });
}

void PropertyStore::writeInt32(std::string_view key, std::int32_t value)
{
    put({std::string(key), value, 0, false});
}

void PropertyStore::writeColor(std::string_view key, std::uint32_t value)
{
    // The cast keeps the bits, so 0x80000008 is stored as -2147483640; the hex flag only marks how
    // to write it out.
    put({std::string(key), static_cast<std::int32_t>(value), 0, true});
}

void PropertyStore::writeInt16(std::string_view key, std::int16_t value)
{
    // The argument's exact type selects the variant alternative, so the 16-bit width is kept in
    // the store.
    put({std::string(key), value, 0, false});
}

void PropertyStore::writeBool(std::string_view key, bool value)
{
    put({std::string(key), value, 0, false});
}

void PropertyStore::writeText(std::string_view key, std::string_view value)
{
    put({std::string(key), std::string(value), 0, false});
}

void PropertyStore::writeFont(std::string_view key, const FontDescription& value)
{
    put({std::string(key), value, 0, false});
}

void PropertyStore::writePicture(std::string_view key, const PictureRef& value)
{
    // With the entry gone, a later readPicture returns its fallback rather than a null picture.
    if (!value) {
        remove(key);
        return;
    }
    if (value->source.empty()) {
        // Thrown before put, so an entry already under this key stays as it was.
        throw StoreError(asciiLower(key), 0, "the picture has no reference to store");
    }
    put({std::string(key), PictureReference{value->source}, 0, false});
}

} // namespace platform
