/*
 * Turns one machine and its move into a line of text or a JSON object. The text form separates its
 * fields with tabs and ends with a newline, so the move name passes through OneLine first, while
 * the JSON form leaves escaping to JsonString.
 */
#include "app/quillane-tm/machine_rows.h"

#include "app/quillane-tm/json_text.h"
#include "rom/tmhm_compatibility.h"

#include <cstdio>

namespace quillane_tm {

std::string OneLine(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        switch (c) {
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
            // The cast keeps bytes from 0x80 up out of this branch where char is signed; they are
            // copied unchanged. A byte 0x01 becomes the four characters \x01.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c) & 0xFF);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string MachineRowLine(const rom::MachineRow& row)
{
    return row.label + '\t' + (row.move ? std::to_string(*row.move) : "?") + '\t' +
           OneLine(row.moveName) + '\n';
}

std::string MachineRowJson(const rom::MachineRow& row)
{
    return "{\"machine\": " + JsonString(row.label) +
           ", \"move\": " + (row.move ? std::to_string(*row.move) : "null") +
           ", \"move_name\": " + JsonString(row.moveName) + "}";
}

} // namespace quillane_tm
