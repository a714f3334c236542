/*
 * Turns a learn sheet into CSV or JSON text, and compares such text with a current sheet to list
 * the cells that differ. readCsv and readJson bring both formats to the same RawRow form, in which
 * species, names and column labels are still text. CompareLearnSheet picks the reader from the
 * first character, then matches species and labels against the current sheet and collects the
 * changes. Input that cannot be read or matched ends in a SheetError with a line number, so a
 * caller gets either the full list or no list. The current sheet is not modified.
 */
#include "rom/learn_sheet.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <utility>

namespace rom {
namespace {

// Folds ASCII letters alone, whatever the locale. The lambda takes unsigned char so that bytes
// from 0x80 up, as in UTF-8 text, fall outside the range and pass through unchanged.
std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
    });
    return out;
}

// Strips spaces and tabs from both ends; text made up of nothing else gives an empty string. Line
// ends are not blanks here, so readCsv removes them itself.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// A CSV field needs quotes when it holds a separator, a quote or surrounding blanks.
void putCsvField(std::string& out, std::string_view field)
{
    // Edge spaces matter because csvFields trims a field that was not quoted, and such a name
    // would come back changed.
    const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    // A quote inside the field is written twice, which csvFields reads back as one: a"b becomes
    // "a""b".
    for (const char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

void putJsonString(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // The test below needs the unsigned value: where char is signed, a UTF-8 byte such as 0xC3
        // would be negative and would pass for a control character.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// One row of a file before it is compared: its species as the file gives it, and its cells.
struct RawCell {
    // The label as the file spells it; CompareLearnSheet ignores case when it looks it up and
    // quotes this spelling in its messages.
    std::string column;
    // nullopt: left as it is.
    std::optional<bool> value;
    // Where the value stands. It travels on into SheetChange::line.
    int line = 0;
    // Where the column is named: the header's line in CSV.
    int columnLine = 0;
};

// Species and name stay text because only CompareLearnSheet has the sheet to check them against.
// It treats an empty string like nullopt: not given.
struct RawRow {
    int line = 0;
    std::optional<std::string> species;
    std::optional<std::string> name;
    std::vector<RawCell> cells;
};

// Maps a CSV cell to set, cleared or, when blank, left alone. The comparison is on text, so "01"
// and "true" are refused. Trimming here also lets a quoted " 1 " count as 1.
std::optional<bool> csvCell(std::string_view text, int line, const std::string& column)
{
    const std::string value = trimmed(text);
    if (value.empty()) {
        return std::nullopt;
    }
    if (value == "0" || value == "1") {
        return value == "1";
    }
    throw SheetError(line, column + " holds '" + value + "', not 0 or 1");
}

// Splits one CSV line into fields, with "..." quoting and "" for a quote inside.
std::vector<std::string> csvFields(std::string_view line, int lineNumber)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    // Remembers that the current field had quotes, since its blanks are then part of the value and
    // must survive the trimming.
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or the first of the pair
            // would end the field. For """a" the first quote opens, the next two add one quote,
            // and the last closes, giving "a with its leading quote.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && trimmed(field).empty()) {
            // A quote opens a quoted field only if nothing but blanks came before it, and those
            // blanks are dropped. Later in an unquoted field, as in 5"x, it is an ordinary
            // character.
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == ',') {
            fields.push_back(wasQuoted ? field : trimmed(field));
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    if (quoted) {
        throw SheetError(lineNumber, "a quoted field is not closed");
    }
    // The last field has no comma behind it and is added here. The result therefore holds at least
    // one field, and a line ending in a comma yields an empty last one: "1,A," gives three.
    fields.push_back(wasQuoted ? field : trimmed(field));
    return fields;
}

// Works line by line: the first line that is not blank is the header, later ones are rows. Lines
// are cut before quotes are looked at, so a quoted field cannot run over a line end.
std::vector<RawRow> readCsv(std::string_view text)
{
    std::vector<RawRow> rows;
    std::vector<std::string> header;
    int headerLine = 0;
    // npos stands for a column the header does not have; no field index equals it, so the matching
    // optional of the row stays empty.
    std::size_t speciesColumn = std::string::npos;
    std::size_t nameColumn = std::string::npos;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        // Without a final newline this ends one past the text, which the loop condition takes as
        // the end.
        at = end + 1;
        // Counted before blank lines are skipped, so that the numbers in messages agree with what
        // an editor shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (trimmed(line).empty()) {
            continue;
        }
        std::vector<std::string> fields = csvFields(line, lineNumber);
        // An empty header means that none has been read yet. This works because csvFields returns
        // at least one field for any line.
        if (header.empty()) {
            header = std::move(fields);
            headerLine = lineNumber;
            const bool named = std::any_of(header.begin(), header.end(), [](const std::string& h) {
                return upper(h) == "SPECIES" || upper(h) == "NAME";
            });
            if (!named) {
                throw SheetError(lineNumber, "the header names no species or name column");
            }
            for (std::size_t i = 0; i < header.size(); ++i) {
                const std::string key = upper(header[i]);
                speciesColumn = key == "SPECIES" ? i : speciesColumn;
                nameColumn = key == "NAME" ? i : nameColumn;
            }
            continue;
        }
        // A longer row is refused because its extra fields have no label, and header[i] below
        // would read past the end. A shorter row is fine: its missing cells are not added and so
        // change nothing.
        if (fields.size() > header.size()) {
            throw SheetError(lineNumber, "the row has " + std::to_string(fields.size()) +
                                             " fields, the header " +
                                             std::to_string(header.size()));
        }
        RawRow row;
        row.line = lineNumber;
        row.cells.reserve(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i == speciesColumn) {
                row.species = fields[i];
            } else if (i == nameColumn) {
                row.name = fields[i];
            } else {
                row.cells.push_back(
                    {header[i], csvCell(fields[i], lineNumber, header[i]), lineNumber, headerLine});
            }
        }
        rows.push_back(std::move(row));
    }
    if (header.empty()) {
        // Empty text has gone through no line at all, so the count is raised from 0 to 1.
        throw SheetError(std::max(lineNumber, 1), "the file holds no header and no rows");
    }
    // The header's machines are checked even for a file without rows.
    if (rows.empty()) {
        // A row without species or name, whose cells are all nullopt, carries the labels to
        // CompareLearnSheet. It looks them up and then passes over the row.
        RawRow none;
        none.line = headerLine;
        for (const std::string& h : header) {
            if (upper(h) != "SPECIES" && upper(h) != "NAME") {
                none.cells.push_back({h, std::nullopt, headerLine, headerLine});
            }
        }
        rows.push_back(std::move(none));
    }
    return rows;
}

// The little JSON a sheet needs: objects, arrays, strings, numbers, true, false and null, each
// value with the line it begins on.
struct JsonValue {
    // Tells which of the fields below is filled: members for Object, items for Array, text for
    // String and Number, flag for Bool.
    enum class Kind { Object, Array, String, Number, Bool, Null } kind = Kind::Null;
    int line = 0;
    // A number keeps its spelling and is not converted, so readJson can compare it with "0" and
    // "1" and pass a species number on as text.
    std::string text;
    bool flag = false;
    // pair<string, JsonValue> needs JsonValue whole here; a member declared after it does not.
    struct Member;
    // Members stay in file order with repeated keys kept, which lets CompareLearnSheet notice a
    // machine given twice.
    std::vector<Member> members;
    std::vector<JsonValue> items;
};

struct JsonValue::Member {
    std::string key;
    JsonValue value;
};

// Reads by recursive descent: parse handles one value and calls itself for nested ones, moving
// m_at forward through the text. The text is viewed, not copied, and must outlive the reader; the
// values returned own their strings. Any error throws through fail with the line reached.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    JsonValue document()
    {
        // One value, then nothing but blanks: leftover text is refused instead of ignored.
        JsonValue value = parse(0);
        skipBlanks();
        if (m_at != m_text.size()) {
            fail("text follows the end of the document");
        }
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& why) const { throw SheetError(m_line, why); }

    void skipBlanks()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n') {
                // The line count advances here alone, so newlines must be passed by way of this
                // method for later messages to name the right line.
                ++m_line;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++m_at;
        }
    }

    // Skips blanks and consumes c if it comes next. On false the blanks are gone but the other
    // character is still there, for the caller to try something else.
    bool take(char c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void expect(char c)
    {
        if (!take(c)) {
            fail(std::string("'") + c + "' expected");
        }
    }

    // Reads a key or a string value from its opening quote to its closing one and returns it with
    // the escapes resolved.
    std::string string()
    {
        expect('"');
        std::string out;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (c == '\n') {
                fail("a string is not closed on its line");
            }
            if (c == '\\') {
                if (m_at >= m_text.size()) {
                    break;
                }
                c = m_text[m_at++];
                switch (c) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case 'u': {
                    unsigned code = 0;
                    const std::string_view hex = m_text.substr(m_at, 4);
                    const auto [end, error] =
                        std::from_chars(hex.data(), hex.data() + hex.size(), code, 16);
                    if (hex.size() != 4 || error != std::errc() || end != hex.data() + 4) {
                        fail("a \\u escape wants four hex digits");
                    }
                    m_at += 4;
                    appendUtf8(out, code);
                    // Continues the while loop, past the line that would append c, since
                    // appendUtf8 has added the bytes already.
                    continue;
                }
                default:
                    break;
                }
            }
            out += c;
        }
        if (m_at >= m_text.size()) {
            fail("a string is not closed");
        }
        ++m_at;
        return out;
    }

    // Four hex digits reach 0xFFFF at most, so three bytes are enough. For example 0xE9 gives 0xC3
    // 0xA9, and 0x20AC gives 0xE2 0x82 0xAC.
    static void appendUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    JsonValue parse(int depth)
    {
        // Bounds the recursion, so that a long run of opening brackets ends in a message and not
        // in an exhausted stack. The outermost value has depth 0.
        if (depth > 16) {
            fail("the document nests too deep");
        }
        skipBlanks();
        JsonValue value;
        // Taken after the blanks, so that it is the line on which the value begins and not where
        // the previous one ended.
        value.line = m_line;
        if (m_at >= m_text.size()) {
            fail("the document ends where a value is expected");
        }
        const char c = m_text[m_at];
        if (c == '{') {
            value.kind = JsonValue::Kind::Object;
            ++m_at;
            if (!take('}')) {
                do {
                    skipBlanks();
                    std::string key = string();
                    expect(':');
                    value.members.push_back({std::move(key), parse(depth + 1)});
                } while (take(','));
                // A comma right before the closing brace is refused, as string() then expects
                // another key. Arrays do the same through parse.
                expect('}');
            }
        } else if (c == '[') {
            value.kind = JsonValue::Kind::Array;
            ++m_at;
            if (!take(']')) {
                do {
                    value.items.push_back(parse(depth + 1));
                } while (take(','));
                expect(']');
            }
        } else if (c == '"') {
            value.kind = JsonValue::Kind::String;
            value.text = string();
        } else if (m_text.substr(m_at, 4) == "true" || m_text.substr(m_at, 5) == "false") {
            value.kind = JsonValue::Kind::Bool;
            value.flag = m_text[m_at] == 't';
            m_at += value.flag ? 4 : 5;
        } else if (m_text.substr(m_at, 4) == "null") {
            value.kind = JsonValue::Kind::Null;
            m_at += 4;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = JsonValue::Kind::Number;
            // Gathers every character a number may contain without checking their order; what the
            // text is worth is decided where it is used.
            const std::size_t begin = m_at;
            while (m_at < m_text.size() && std::string_view("+-.eE0123456789").find(m_text[m_at]) !=
                                               std::string_view::npos) {
                ++m_at;
            }
            value.text = std::string(m_text.substr(begin, m_at - begin));
        } else {
            fail(std::string("unexpected '") + c + "'");
        }
        return value;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

// Accepts an object with a "rows" array or the bare array itself. Other members of the object,
// such as the "machines" list that WriteLearnSheet puts first, are passed over.
std::vector<RawRow> readJson(std::string_view text)
{
    const JsonValue document = JsonReader(text).document();
    // Points into document, which therefore has to live until the loop over the rows is done.
    const JsonValue* rows = nullptr;
    if (document.kind == JsonValue::Kind::Array) {
        rows = &document;
    } else if (document.kind == JsonValue::Kind::Object) {
        for (const auto& [key, value] : document.members) {
            if (key == "rows") {
                rows = &value;
            }
        }
    }
    if (rows == nullptr || rows->kind != JsonValue::Kind::Array) {
        throw SheetError(document.line, "the document holds no \"rows\" array");
    }
    std::vector<RawRow> out;
    for (const JsonValue& item : rows->items) {
        if (item.kind != JsonValue::Kind::Object) {
            throw SheetError(item.line, "a row is not an object");
        }
        RawRow row;
        row.line = item.line;
        for (const auto& [key, value] : item.members) {
            const std::string label = upper(key);
            if (label == "SPECIES" || label == "NAME") {
                // A species may be 1 or "1": both leave the same text behind, which
                // CompareLearnSheet parses.
                if (value.kind != JsonValue::Kind::Number &&
                    value.kind != JsonValue::Kind::String) {
                    throw SheetError(value.line, "\"" + key + "\" is not a number or a string");
                }
                (label == "SPECIES" ? row.species : row.name) = value.text;
                continue;
            }
            // Stays nullopt for null, the JSON counterpart of an empty CSV cell. Numbers are
            // compared by spelling, so 1.0 is refused, as is the string "1".
            std::optional<bool> cell;
            if (value.kind == JsonValue::Kind::Bool) {
                cell = value.flag;
            } else if (value.kind == JsonValue::Kind::Number &&
                       (value.text == "0" || value.text == "1")) {
                cell = value.text == "1";
            } else if (value.kind != JsonValue::Kind::Null) {
                throw SheetError(value.line, key + " holds no 0, 1, true or false");
            }
            row.cells.push_back({key, cell, value.line, value.line});
        }
        out.push_back(std::move(row));
    }
    return out;
}

std::string machineRange(const LearnSheet& sheet)
{
    if (sheet.machines.empty()) {
        return "none";
    }
    return sheet.machines.front() + ".." + sheet.machines.back();
}

} // namespace

std::optional<SheetFormat> ParseSheetFormat(std::string_view text)
{
    const std::string format = upper(text);
    if (format == "CSV") {
        return SheetFormat::Csv;
    }
    if (format == "JSON") {
        return SheetFormat::Json;
    }
    return std::nullopt;
}

std::string WriteLearnSheet(const LearnSheet& sheet, SheetFormat format)
{
    std::string out;
    // An estimate that saves reallocations, not a limit: a CSV cell such as ",1" takes 2
    // characters, a JSON cell such as , "TM01": 1 takes 11, and 32 allow for the number and name.
    out.reserve(sheet.rows.size() *
                (sheet.machines.size() * (format == SheetFormat::Csv ? 2 : 12) + 32));
    if (format == SheetFormat::Csv) {
        out += "species,name";
        for (const std::string& machine : sheet.machines) {
            out += ',';
            putCsvField(out, machine);
        }
        out += '\n';
        for (const LearnSheetRow& row : sheet.rows) {
            out += std::to_string(row.species);
            out += ',';
            putCsvField(out, row.name);
            for (const bool learns : row.learns) {
                out += learns ? ",1" : ",0";
            }
            out += '\n';
        }
        return out;
    }
    out += "{\"machines\": [";
    for (std::size_t i = 0; i < sheet.machines.size(); ++i) {
        out += i == 0 ? "" : ", ";
        putJsonString(out, sheet.machines[i]);
    }
    out += "],\n\"rows\": [";
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const LearnSheetRow& row = sheet.rows[r];
        // Each species starts on a line of its own, so a line number in a later refusal points to
        // a single row.
        out += r == 0 ? "\n" : ",\n";
        out += "{\"species\": " + std::to_string(row.species) + ", \"name\": ";
        putJsonString(out, row.name);
        // The second bound keeps machines[i] in range if a row has more cells than the sheet has
        // labels.
        for (std::size_t i = 0; i < row.learns.size() && i < sheet.machines.size(); ++i) {
            out += ", ";
            putJsonString(out, sheet.machines[i]);
            out += row.learns[i] ? ": 1" : ": 0";
        }
        out += '}';
    }
    out += sheet.rows.empty() ? "]}\n" : "\n]}\n";
    return out;
}

std::vector<SheetChange> CompareLearnSheet(const LearnSheet& current, std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Text that is empty or all blanks has no first character to test; it goes to readCsv, which
    // refuses it.
    const bool json = first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
    const std::vector<RawRow> rows = json ? readJson(text) : readCsv(text);

    std::unordered_map<std::string, int> columns;
    for (std::size_t i = 0; i < current.machines.size(); ++i) {
        // Keys are upper case, so a file may write tm01 for TM01.
        columns.emplace(upper(current.machines[i]), int(i));
    }
    std::unordered_map<int, std::size_t> rowOfSpecies;
    std::unordered_map<std::string, std::vector<std::size_t>> rowsOfName;
    // Names need not be unique, so each one keeps all its rows; numbers lead to one row.
    for (std::size_t r = 0; r < current.rows.size(); ++r) {
        rowOfSpecies.emplace(current.rows[r].species, r);
        rowsOfName[upper(current.rows[r].name)].push_back(r);
    }
    const std::string speciesRange = current.rows.empty()
                                         ? std::string("none")
                                         : std::to_string(current.rows.front().species) + ".." +
                                               std::to_string(current.rows.back().species);

    // Cache from a label as spelled in the file to its column index.
    std::unordered_map<std::string, int> resolved;
    // Runs parallel to raw.cells: entry c is the column of cell c.
    std::vector<int> cellColumns;
    std::vector<SheetChange> changes;
    // The line that gave each row of current, 0 while none has; file lines count from 1.
    std::vector<int> lineOfRow(current.rows.size(), 0);
    for (const RawRow& raw : rows) {
        std::optional<std::size_t> row;
        if (raw.species && !raw.species->empty()) {
            // Keeps this value if the parse fails. The end test below refuses text with a valid
            // start, such as "12a", which would otherwise pass as species 12.
            int number = -1;
            const std::string& s = *raw.species;
            const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), number);
            const auto found = rowOfSpecies.find(number);
            if (error != std::errc() || end != s.data() + s.size() || found == rowOfSpecies.end()) {
                throw SheetError(raw.line, "no species '" + s + "' in this ROM (species " +
                                               speciesRange + ")");
            }
            row = found->second;
            // The number picks the row and the name merely confirms it, which catches sheets whose
            // rows were shifted against their numbers.
            if (raw.name && !raw.name->empty() &&
                upper(*raw.name) != upper(current.rows[*row].name)) {
                throw SheetError(raw.line, "species " + s + " is " + current.rows[*row].name +
                                               " in this ROM, not '" + *raw.name + "'");
            }
        } else if (raw.name && !raw.name->empty()) {
            const auto found = rowsOfName.find(upper(*raw.name));
            if (found == rowsOfName.end()) {
                throw SheetError(raw.line, "no species named '" + *raw.name + "' in this ROM");
            }
            // Taking the first match could change the wrong species, so a shared name is refused
            // and the number asked for.
            if (found->second.size() > 1) {
                throw SheetError(raw.line, "'" + *raw.name + "' names " +
                                               std::to_string(found->second.size()) +
                                               " species of this ROM; give its number");
            }
            row = found->second.front();
        }
        // A file names its columns the same way row after row: each label is looked up once.
        cellColumns.clear();
        // Labels are resolved before the species is required, so that the row readCsv makes for a
        // file without rows still has its labels checked.
        for (const RawCell& cell : raw.cells) {
            auto known = resolved.find(cell.column);
            if (known == resolved.end()) {
                const auto found = columns.find(upper(cell.column));
                if (found == columns.end()) {
                    throw SheetError(cell.columnLine, "no machine '" + cell.column +
                                                          "' in this ROM (" +
                                                          machineRange(current) + ")");
                }
                known = resolved.emplace(cell.column, found->second).first;
            }
            cellColumns.push_back(known->second);
        }
        if (!row) {
            // A row without species is passed over if it has cells and all are nullopt, like a
            // spreadsheet line of bare commas. One that sets a value is refused, since the value
            // would be lost silently.
            if (raw.cells.empty() || std::any_of(raw.cells.begin(), raw.cells.end(),
                                                 [](const RawCell& c) { return c.value; })) {
                throw SheetError(raw.line, "the row names no species");
            }
            continue;
        }
        if (lineOfRow[*row] != 0) {
            throw SheetError(raw.line, current.rows[*row].name + " is given on line " +
                                           std::to_string(lineOfRow[*row]) + " already");
        }
        lineOfRow[*row] = raw.line;
        const LearnSheetRow& target = current.rows[*row];
        std::vector<bool> seen(current.machines.size(), false);
        for (std::size_t c = 0; c < raw.cells.size(); ++c) {
            const RawCell& cell = raw.cells[c];
            const int column = cellColumns[c];
            // Tested by column index, so TM01 and tm01 in one row count as the same machine. A
            // repeated column is refused even if both cells agree.
            if (seen[std::size_t(column)]) {
                throw SheetError(cell.columnLine, cell.column + " is given twice");
            }
            seen[std::size_t(column)] = true;
            // A row of current with fewer cells than there are machines counts as not learning the
            // rest.
            const bool before =
                std::size_t(column) < target.learns.size() && target.learns[std::size_t(column)];
            if (cell.value && *cell.value != before) {
                changes.push_back({target.species, target.name, column,
                                   current.machines[std::size_t(column)], before, *cell.value,
                                   cell.line});
            }
        }
    }
    // The file may list species and machines in any order; the result goes by species, then
    // column. (4, 2), (1, 5), (1, 0) comes out as (1, 0), (1, 5), (4, 2).
    std::sort(changes.begin(), changes.end(), [](const SheetChange& a, const SheetChange& b) {
        return std::pair(a.species, a.column) < std::pair(b.species, b.column);
    });
    return changes;
}

std::string DescribeSheetChange(const SheetChange& change)
{
    return std::to_string(change.species) + "\t" + change.speciesName + "\t" + change.machine +
           "\t" + (change.before ? "1" : "0") + " -> " + (change.after ? "1" : "0");
}

} // namespace rom
