/*
 * Translates between one-byte game characters and UTF-8 through one 256-entry table, built on
 * first use. The decoders stop at FF and drop codes whose entry is empty; the encoder searches the
 * same table from code 0 upward. Because codes can be dropped or share an output, decoding and
 * encoding again need not return the same bytes.
 */
#include "rom/game_text.h"

#include <array>
#include <string_view>

namespace rom {
namespace {

// Element i is the output of code 0xAB + i, so the order matters. The quote and "0" each appear
// twice because two codes produce them.
constexpr std::string_view kPunctuation[] = {
    "!", "?", ".", "-", "\u00B7", "[...]", "\"", "\"", "[m]", "[f]", "$", ",", "[x]", "/", "0", "0",
};

// The output of one code; empty for codes outside the character table.
std::string_view outputOf(std::uint8_t code)
{
    static constexpr std::string_view kDigits = "0123456789";
    static constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
    // The views point into string literals, so they stay valid for the whole run.
    static const std::array<std::string_view, 256> table = [] {
        std::array<std::string_view, 256> t{};
        t[0x00] = " ";
        t[0x1B] = "\u00E9";
        // The digits 0..9 sit at A1..AA.
        for (std::size_t i = 0; i < 10; ++i) {
            t[0xA1 + i] = kDigits.substr(i, 1);
        }
        for (std::size_t i = 0; i < 16; ++i) {
            t[0xAB + i] = kPunctuation[i];
        }
        // Capitals take 0xBB..0xD4 and small letters follow directly at 0xD5..0xEE.
        for (std::size_t i = 0; i < 26; ++i) {
            t[0xBB + i] = kUpper.substr(i, 1);
            t[0xD5 + i] = kLower.substr(i, 1);
        }
        // The encoder matches both characters as one code, so a lone "\n" cannot be encoded.
        t[0xFE] = "\r\n";
        return t;
    }();
    return table[code];
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string DecodeGameText(std::string_view hexText)
{
    std::string result;
    for (std::size_t i = 0; i < hexText.size(); i += 2) {
        const std::string_view code = hexText.substr(i, 2);
        if (code == "FF") {
            break;
        }
        // Codes are matched as upper-case text: a lower-case or odd code is not in the table.
        const int high = hexValue(code[0]);
        const int low = code.size() == 2 ? hexValue(code[1]) : -1;
        if (high >= 0 && low >= 0) {
            result += outputOf(std::uint8_t(high * 16 + low));
        }
    }
    return result;
}

std::string DecodeGameBytes(std::span<const std::uint8_t> record)
{
    std::string result;
    for (const std::uint8_t code : record) {
        if (code == 0xFF) {
            break;
        }
        result += outputOf(code);
    }
    return result;
}

// Consumes the text one table output at a time: "A1" becomes BB A2, and "[m]" becomes the single
// byte B3. One piece without a code, such as a lone "[", fails the whole text; empty text gives an
// empty vector.
std::optional<std::vector<std::uint8_t>> EncodeGameText(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    while (!text.empty()) {
        // The lowest code wins where outputs are shared, so "0" encodes as A1 and '"' as B1.
        int code = 0;
        // Empty entries must be skipped: any text starts with an empty string, so one would match
        // without consuming anything and the outer loop would never end.
        while (code < 256 && (outputOf(std::uint8_t(code)).empty() ||
                              !text.starts_with(outputOf(std::uint8_t(code))))) {
            ++code;
        }
        if (code == 256) {
            return std::nullopt;
        }
        bytes.push_back(std::uint8_t(code));
        text.remove_prefix(outputOf(std::uint8_t(code)).size());
    }
    return bytes;
}

} // namespace rom
