// ReadIniValue and the profile checks on arbitrary profile bytes. Input: section, LF, key, LF, then
// the profile's bytes. Checks that a readable profile never fails, that a value found is the rest
// of a line of the profile that begins with the key and "=", that the diagnosing reading finds the
// same value (and names near misses only when it finds none), and that no offset it accepts is
// negative or a GBA address.

#include "fuzz/check.h"
#include "fuzz/memory_file.h"
#include "platform/ascii.h"
#include "rom/profile.h"
#include "rom/read_ini.h"

#include <string>
#include <string_view>

namespace {

// Splits off the text before the first LF; the whole input when there is none.
std::string_view takeLine(std::string_view& input)
{
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::MemoryFile profile;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view section = takeLine(input);
    const std::string_view key = takeLine(input);
    profile.assign(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());

    std::string value;
    try {
        value = rom::ReadIniValue(profile.path(), section, key);
    } catch (const rom::RomError&) {
        FUZZ_CHECK(false, "a readable profile failed");
    }
    const rom::ProfileText text = rom::ProfileText::FromContent(input);
    const rom::ProfileLookup found = text.find(section, key);
    FUZZ_CHECK(found.value.value_or(std::string()) == value, "the two readings disagree");
    FUZZ_CHECK(!found.value || found.nearMisses.empty(), "a found key has near misses");
    for (const std::string& miss : found.nearMisses) {
        FUZZ_CHECK(miss.starts_with("line "), "a near miss names no line");
    }
    const rom::ProfileValues values = rom::ReadProfileText(text, "fuzz.ini");
    for (const auto& offset : {values.nameOffset, values.tmOffset}) {
        FUZZ_CHECK(!offset || (offset->value >= 0 && offset->value < 0x08000000),
                   "an offset that is no file offset was accepted");
    }
    FUZZ_CHECK(!values.revision || (values.revision->value >= 0 && values.revision->value <= 255),
               "a revision outside 0..255 was accepted");
    if (value.empty()) {
        return 0;
    }
    FUZZ_CHECK(value.find('\n') == std::string::npos, "a value spans lines");
    const std::string line = platform::asciiLower(key) + "=" + platform::asciiLower(value);
    const std::string content = "\n" + platform::asciiLower(input);
    FUZZ_CHECK(content.find("\n" + line) != std::string::npos,
               "the value is not a key line's rest");
    return 0;
}
