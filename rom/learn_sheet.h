#pragma once

// Who learns which machine as a sheet: one row a species, one column a machine, written as CSV or
// JSON for spreadsheets and other tools, and read back. Reading a sheet compares it with the ROM's
// own sheet cell by cell: what it yields is the list of cells that differ, or a refusal naming the
// line of the first species, machine or value the ROM does not have. Pure work on text; the tables
// behind the sheet are the caller's.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

struct LearnSheetRow {
    int species = 0;
    std::string name;
    // One cell a column of the sheet.
    std::vector<bool> learns;
};

struct LearnSheet {
    // The columns' labels: TM01.., HM01.., TUTOR01...
    std::vector<std::string> machines;
    std::vector<LearnSheetRow> rows;
};

enum class SheetFormat { Csv, Json };

// "csv" or "json", without regard to case; nullopt for anything else.
std::optional<SheetFormat> ParseSheetFormat(std::string_view text);

// The whole sheet: CSV with a header "species,name,TM01,..." and 0/1 cells, or JSON as an object
// whose "rows" hold one object a species, {"species": 1, "name": "BULBASAUR", "TM01": 1, ...}.
std::string WriteLearnSheet(const LearnSheet& sheet, SheetFormat format);

// A sheet that cannot be read or does not fit the ROM; what() begins with "line N: ".
class SheetError : public std::runtime_error {
public:
    SheetError(int line, const std::string& reason)
        : std::runtime_error("line " + std::to_string(line) + ": " + reason), m_line(line)
    {
    }
    int line() const { return m_line; }

private:
    int m_line;
};

// One cell that a sheet read back sets otherwise than the ROM holds it.
struct SheetChange {
    int species = 0;
    std::string speciesName;
    // The column of the ROM's sheet, and its label.
    int column = 0;
    std::string machine;
    bool before = false;
    bool after = false;
    // The line of the file that asks for it.
    int line = 0;
};

// Reads text (CSV, or JSON when it begins with '{' or '[') against current, the ROM's whole sheet.
// A row names its species by number, by name (without regard to case), or both, which must then
// agree; a column names a machine of current. A file may hold some of the rows and columns; an
// empty CSV cell leaves its cell as it is. Throws SheetError for a species or machine current does
// not have, one given twice, or a cell that is not 0 or 1 (true or false in JSON).
std::vector<SheetChange> CompareLearnSheet(const LearnSheet& current, std::string_view text);

// "1<TAB>BULBASAUR<TAB>TM06<TAB>0 -> 1", the line a preview shows for a change.
std::string DescribeSheetChange(const SheetChange& change);

} // namespace rom
