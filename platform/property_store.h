#pragma once

#include "platform/font_description.h"
#include "platform/picture.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class PictureLoader;

// A failed read, conversion or parse. key() is empty and line() 0 where they
// do not apply.
class StoreError : public std::runtime_error {
public:
    StoreError(std::string key, int line, const std::string& problem);

    const std::string& key() const { return m_key; }
    int line() const { return m_line; }

private:
    std::string m_key;
    int m_line;
};

// A picture as the store keeps it: the text of its reference.
struct PictureReference {
    std::string text;
    friend bool operator==(const PictureReference&, const PictureReference&) = default;
};

using StoredValue =
    std::variant<std::int32_t, std::int16_t, bool, std::string, FontDescription, PictureReference>;

// The stored properties of one control instance. Keys are compared without
// regard to ASCII case and kept in lower case, in the order first written.
class PropertyStore {
public:
    struct Entry {
        std::string key; // lower case
        StoredValue value;
        int line = 0;     // line of the stored data it came from, 0 if written
        bool hex = false; // an integer written as &H..& (colours)
    };

    // Without a loader, reading a stored picture fails.
    explicit PropertyStore(const PictureLoader* loader = nullptr);

    // Each returns `fallback` when the key is absent and throws StoreError
    // when the stored value cannot be converted to the type asked for.
    // Integers and booleans convert into each other (true is -1, any
    // non-zero integer is true); nothing else converts.
    std::int32_t readInt32(std::string_view key, std::int32_t fallback) const;
    std::int16_t readInt16(std::string_view key, std::int16_t fallback) const;
    bool readBool(std::string_view key, bool fallback) const;
    std::string readText(std::string_view key, const std::string& fallback) const;
    FontDescription readFont(std::string_view key, const FontDescription& fallback) const;
    PictureRef readPicture(std::string_view key, const PictureRef& fallback) const;

    void writeInt32(std::string_view key, std::int32_t value);
    // A 32-bit integer written in hexadecimal, as colours read best.
    void writeColor(std::string_view key, std::uint32_t value);
    void writeInt16(std::string_view key, std::int16_t value);
    void writeBool(std::string_view key, bool value);
    void writeText(std::string_view key, std::string_view value);
    void writeFont(std::string_view key, const FontDescription& value);
    // A picture of none removes the entry. Throws StoreError for a picture
    // without a reference (Picture::source empty).
    void writePicture(std::string_view key, const PictureRef& value);

    bool contains(std::string_view key) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    // Adds or replaces an entry as it stands; used by the stored-data reader.
    void put(Entry entry);
    void remove(std::string_view key);

    const PictureLoader* loader() const { return m_loader; }

private:
    const Entry* find(std::string_view key) const;

    const PictureLoader* m_loader;
    std::vector<Entry> m_entries;
};

} // namespace platform
