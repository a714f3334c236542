#pragma once

#include "platform/property_store.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The stored-data text format: one section per control instance, one
// `key=value` line per property.
//
//   [cmdOpen]
//   btype=3
//   tx="Open"
//   enab=True
//   font={face="MS Sans Serif", size=8.25, weight=400, charset=0, bold=False,
//         italic=False, underline=False, strikethrough=False}   (on one line)
//   bcol=&HD7D7D7&
//   picn=picture("res:open-folder.png")
//
// Integers are decimal, &H..& or 0x.. (up to 32 bits; the hex forms are bit
// patterns, so &H8000000F& is a system-colour reference); booleans True or
// False; text in double quotes with \" \\ \n \r \t \xHH escapes. Lines that
// start with ';' or '#' and blank lines are ignored.
class StoredData {
public:
    // Sections made here read stored pictures through `loader`.
    explicit StoredData(const PictureLoader* loader = nullptr) : m_loader(loader) {}

    // Throws StoreError naming the line (and the key, once it is known) for
    // anything that is not exactly this format.
    static StoredData parse(std::string_view text, const PictureLoader* loader = nullptr);

    std::string serialize() const;

    // The named section, made empty at the end when missing. Names are
    // compared without regard to ASCII case.
    PropertyStore& section(std::string_view name);
    const PropertyStore* find(std::string_view name) const;
    std::vector<std::string> sectionNames() const;

    const PictureLoader* loader() const { return m_loader; }

private:
    const PictureLoader* m_loader;
    // A deque keeps the references section() hands out valid.
    std::deque<std::pair<std::string, PropertyStore>> m_sections;
};

} // namespace platform
