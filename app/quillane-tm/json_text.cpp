/*
 * Escapes quotes, backslashes and control characters byte by byte and copies the rest unchanged,
 * so the output is valid UTF-8 only if the input is.
 */
#include "app/quillane-tm/json_text.h"

#include <cstdio>

namespace quillane_tm {

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Where char is signed, byte 0xC3 is -61 and would pass this test without the cast.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace quillane_tm
