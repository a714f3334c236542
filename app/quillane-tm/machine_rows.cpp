#include "app/quillane-tm/machine_rows.h"

#include "app/quillane-tm/json_text.h"
#include "rom/learner_tables.h"
#include "rom/tmhm_compatibility.h"

#include <cstdio>

namespace quillane_tm {

std::string OneLine(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        switch (c) {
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

MachineRow MachineRowOf(int machine, std::optional<unsigned> move,
                        const std::vector<std::string>& moveNames)
{
    MachineRow row{machine, move, {}};
    if (move && *move >= 1 && *move <= moveNames.size()) {
        row.name = moveNames[*move - 1];
    }
    return row;
}

std::string MachineRowLine(const MachineRow& row)
{
    return rom::MachineLabel(row.machine) + '\t' + (row.move ? std::to_string(*row.move) : "?") +
           '\t' + OneLine(row.name) + '\n';
}

std::string MachineRowJson(const MachineRow& row, std::string_view labelKey)
{
    return "{" + JsonString(labelKey) + ": " + JsonString(rom::MachineLabel(row.machine)) +
           ", \"move\": " + (row.move ? std::to_string(*row.move) : "null") +
           ", \"name\": " + JsonString(row.name) + "}";
}

std::vector<MachineRow> MachineRowsOf(const rom::RomImage& image,
                                      const std::vector<std::string>& moveNames)
{
    std::vector<MachineRow> rows;
    for (int tm = 0; tm < rom::kTmMachines; ++tm) {
        rows.push_back(MachineRowOf(tm, image.tmEntry(tm), moveNames));
    }
    std::string problem;
    const std::optional<rom::HmEntries> hms = rom::LearnerTables::ReadHmEntries(image, problem);
    for (int hm = 0; hm < rom::kHmEntries; ++hm) {
        rows.push_back(MachineRowOf(
            rom::kTmMachines + hm,
            hms ? std::optional<unsigned>((*hms)[std::size_t(hm)]) : std::nullopt, moveNames));
    }
    return rows;
}

} // namespace quillane_tm
