// DecodeGameText on arbitrary HexText. Checks that decoding stops at the first "FF" code, and that
// encoding the decoded text and decoding it again gives the same text.

#include "fuzz/check.h"
#include "rom/game_text.h"

#include <string>
#include <string_view>

namespace {

std::string toHexText(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view hexText(reinterpret_cast<const char*>(data), size);
    const std::string decoded = rom::DecodeGameText(hexText);

    for (std::size_t i = 0; i + 1 < hexText.size(); i += 2) {
        if (hexText.substr(i, 2) == "FF") {
            FUZZ_CHECK(rom::DecodeGameText(hexText.substr(0, i)) == decoded,
                       "codes after FF were decoded");
            break;
        }
    }

    const std::optional<std::vector<std::uint8_t>> encoded = rom::EncodeGameText(decoded);
    FUZZ_CHECK(encoded.has_value(), "decoded text has no encoding");
    FUZZ_CHECK(rom::DecodeGameText(toHexText(*encoded)) == decoded,
               "encoding the decoded text changes it");
    return 0;
}
