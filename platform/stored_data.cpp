/*
 * Turns stored-data text into sections of property entries and writes them back as text. Parsing
 * splits the input into lines, tracks the section opened last, and hands the text after each '='
 * to a short-lived value parser that moves one cursor forwards through it. The first problem
 * throws StoreError, so a caller gets a whole result or none. Writing walks sections and entries
 * in stored order, in spellings the value parser reads back. The hex flag on an entry links the
 * two directions: reading sets it and writing obeys it.
 */
#include "platform/stored_data.h"

#include "platform/ascii.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {
namespace {

// Upper limit for fontSize(), itself still accepted.
constexpr double kMaxFontPoints = 2048;

// Carriage return is not a space here, which is why parse() strips it before trimming a line.
bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Also marks where words and numbers end: a name character directly after "true" or "12" means the
// token is a different one.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSectionChar(char c)
{
    return isNameChar(c) || c == '.' || c == '-';
}

// The result is a view into the caller's text, valid only as long as that text is.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Gives -1 for anything that is not a hex digit, including the '\0' that peek() returns at the
// end, so callers need no separate end test. 'B' gives 11.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = asciiLower(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads one value of a `key=value` line; every problem names the line and key.
class ValueParser {
public:
    // The text is only viewed, not copied, so its buffer must outlive the parser; the key is
    // owned.
    ValueParser(std::string_view text, std::string key, int line)
        : m_text(text), m_key(std::move(key)), m_line(line)
    {
    }

    // Reads exactly one value and allows nothing but spaces after it. A trailing remark such as
    // `a=1 ; note` is therefore an error, not a comment.
    PropertyStore::Entry entry()
    {
        PropertyStore::Entry entry;
        entry.key = m_key;
        entry.line = m_line;
        // Passed by reference so that integer() can record the hex spelling; the other kinds of
        // value leave the flag as it was.
        entry.value = value(entry.hex);
        skipSpaces();
        if (!atEnd()) {
            fail("unexpected text after the value");
        }
        return entry;
    }

private:
    // Being noreturn lets value() and fontFlag() end in a call to this without a return statement.
    [[noreturn]] void fail(const std::string& problem) const
    {
        throw StoreError(m_key, m_line, problem);
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The '\0' at the end lets callers compare characters without a bounds check. A NUL byte in
    // the text looks the same, so code that must tell them apart asks atEnd().
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }

    void skipSpaces()
    {
        while (!atEnd() && isSpace(m_text[m_pos])) {
            ++m_pos;
        }
    }

    void expect(char c, const char* what)
    {
        skipSpaces();
        if (peek() != c) {
            fail(std::string("expected ") + what);
        }
        ++m_pos;
    }

    // Moves the cursor only on a whole-word match, ignoring case. "trueish" fails because 'i'
    // continues the word, while "picture(" matches because '(' does not. The subtraction cannot
    // wrap, since m_pos stays at or below the text size.
    bool takeWord(std::string_view word)
    {
        if (m_text.size() - m_pos >= word.size() &&
            equalsIgnoringAsciiCase(m_text.substr(m_pos, word.size()), word)) {
            const std::size_t after = m_pos + word.size();
            if (after >= m_text.size() || !isNameChar(m_text[after])) {
                m_pos = after;
                return true;
            }
        }
        return false;
    }

    // May return an empty view; font() then reports it as an unknown field.
    std::string_view name()
    {
        const std::size_t start = m_pos;
        while (!atEnd() && isNameChar(m_text[m_pos])) {
            ++m_pos;
        }
        return m_text.substr(start, m_pos - start);
    }

    // The first character selects the reader, and words are tried only after the punctuation and
    // digit cases. A leading '.' matches none of them, so `.5` is an unrecognised value.
    StoredValue value(bool& hex)
    {
        skipSpaces();
        const char c = peek();
        if (atEnd()) {
            fail("missing value");
        }
        if (c == '"') {
            return quoted();
        }
        if (c == '{') {
            return font();
        }
        if (c == '&' || c == '-' || c == '+' || (c >= '0' && c <= '9')) {
            return integer(hex);
        }
        if (takeWord("picture")) {
            expect('(', "'(' after picture");
            skipSpaces();
            // quoted() skips its first character unchecked, so the quote has to be confirmed
            // before the call.
            if (peek() != '"') {
                fail("expected a quoted picture reference");
            }
            PictureReference reference{quoted()};
            expect(')', "')' after the picture reference");
            if (reference.text.empty()) {
                fail("empty picture reference");
            }
            return reference;
        }
        if (auto flag = boolean()) {
            return *flag;
        }
        fail("unrecognised value");
    }

    // On nullopt the cursor has not moved, so fontFlag() can go on to try a number at the same
    // place.
    std::optional<bool> boolean()
    {
        if (takeWord("true")) {
            return true;
        }
        if (takeWord("false")) {
            return false;
        }
        return std::nullopt;
    }

    // Expects the cursor on the opening quote and leaves it just past the closing one. Bytes from
    // 0x80 up are copied unchanged.
    std::string quoted()
    {
        ++m_pos; // opening quote
        std::string text;
        while (true) {
            if (atEnd()) {
                fail("unterminated text");
            }
            const char c = m_text[m_pos++];
            if (c == '"') {
                return text;
            }
            // Where char is signed, bytes from 0x80 up are negative; without the cast they would
            // count as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                fail("control character in text; write it as an escape");
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (atEnd()) {
                fail("unterminated escape");
            }
            const char e = m_text[m_pos++];
            switch (e) {
            case '"':
            case '\\':
                text += e;
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            case 'x': {
                const int high = hexDigit(peek());
                // Takes exactly two digits, so `\x414` is 'A' (4 * 16 + 1 = 65) followed by a
                // plain '4'. The bounds test is needed because peek() only covers the first digit.
                const int low = m_pos + 1 < m_text.size() ? hexDigit(m_text[m_pos + 1]) : -1;
                if (high < 0 || low < 0) {
                    fail("\\x needs two hexadecimal digits");
                }
                m_pos += 2;
                text += static_cast<char>(high * 16 + low);
                break;
            }
            default:
                fail(std::string("unknown escape \\") + e);
            }
        }
    }

    // Hex forms take no sign: `-0x10` goes to decimal(), which reads -0 and then rejects the 'x'.
    StoredValue integer(bool& hex)
    {
        const bool ampersandHex = peek() == '&';
        const bool zeroXHex = m_text.substr(m_pos).size() >= 2 && m_text[m_pos] == '0' &&
                              asciiLower(m_text[m_pos + 1]) == 'x';
        if (ampersandHex || zeroXHex) {
            if (ampersandHex &&
                asciiLower(m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : '\0') != 'h') {
                fail("expected &H before a hexadecimal number");
            }
            m_pos += 2;
            std::uint64_t value = 0;
            int digits = 0;
            while (!atEnd() && hexDigit(m_text[m_pos]) >= 0) {
                value = value * 16 + static_cast<std::uint64_t>(hexDigit(m_text[m_pos++]));
                // Counting digits stops the loop long before the 64-bit value could overflow.
                // Leading zeros count too, so nine digits are rejected even when the number is
                // small.
                if (++digits > 8) {
                    fail("hexadecimal number out of range for 32 bits");
                }
            }
            if (digits == 0) {
                fail("missing hexadecimal digits");
            }
            // The closing '&' is optional and belongs to the &H form only; after `0x10` it is left
            // over and entry() rejects it.
            if (ampersandHex && peek() == '&') {
                ++m_pos;
            }
            if (!atEnd() && isNameChar(peek())) {
                fail("bad hexadecimal number");
            }
            hex = true;
            // Keeps the 32 bits as they are instead of range-checking: &HFFFFFFFF& becomes -1 and
            // &H8000000F& becomes -2147483633.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
        const std::int64_t value = decimal(std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max(), "a 32-bit");
        return static_cast<std::int32_t>(value);
    }

    // Reads an optional sign and digits, then checks the inclusive limits. `range` is only the
    // phrase used in the error message.
    std::int64_t decimal(std::int64_t min, std::int64_t max, const char* range)
    {
        const std::size_t start = m_pos;
        if (peek() == '-' || peek() == '+') {
            ++m_pos;
        }
        const std::size_t digitsStart = m_pos;
        while (!atEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            ++m_pos;
        }
        if (m_pos == digitsStart) {
            fail("expected a number");
        }
        // Reports `12a` and `1.5` here as bad numbers instead of stopping after the leading
        // digits.
        if (!atEnd() && (isNameChar(peek()) || peek() == '.')) {
            fail("bad number");
        }
        std::string_view digits = m_text.substr(start, m_pos - start);
        // std::from_chars accepts a minus sign but not a plus, so the plus is dropped first.
        if (digits.front() == '+') {
            digits.remove_prefix(1);
        }
        std::int64_t value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The error code must be tested as well as the limits: digits too long for 64 bits leave
        // value at 0, which could pass as in range.
        if (result.ec != std::errc() || value < min || value > max) {
            fail(std::string(m_text.substr(start, m_pos - start)) + " is out of range for " +
                 range + " value");
        }
        return value;
    }

    // Gathers every character that could belong to a number, then requires std::from_chars to use
    // them all. For `8.2.5` it stops after 8.2, so the text is refused. A leading plus is refused
    // for the same reason.
    double fontSize()
    {
        const std::size_t start = m_pos;
        while (!atEnd() && ((peek() >= '0' && peek() <= '9') || peek() == '.' || peek() == '-' ||
                            peek() == '+' || asciiLower(peek()) == 'e')) {
            ++m_pos;
        }
        std::string_view digits = m_text.substr(start, m_pos - start);
        double value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || result.ec != std::errc() ||
            result.ptr != digits.data() + digits.size()) {
            fail("font size: expected a number");
        }
        if (!std::isfinite(value) || value <= 0 || value > kMaxFontPoints) {
            fail("font size " + std::string(digits) + " is out of range");
        }
        return value;
    }

    // Accepts a decimal number in place of the words, nonzero meaning true, so -1 and 1 both set
    // the flag. appendValue() writes either back as True.
    bool fontFlag(std::string_view field)
    {
        if (auto flag = boolean()) {
            return *flag;
        }
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
            return decimal(std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max(), "a 32-bit") != 0;
        }
        fail("font " + std::string(field) + ": expected True or False");
    }

    // Reads fields in any order, separated by commas. Only face and size are required; the others
    // keep the defaults of FontDescription. A comma before the closing brace is an error, because
    // another field name must follow it.
    FontDescription font()
    {
        ++m_pos; // opening brace
        FontDescription font;
        bool seenFace = false;
        bool seenSize = false;
        unsigned seen = 0;
        // A field's position is also its bit in `seen` and its case number in the switch below, so
        // the three must change together. The last field is handled by default, where a newly
        // added one would land too.
        static constexpr std::string_view fields[] = {
            "face", "size", "weight", "charset", "bold", "italic", "underline", "strikethrough"};
        skipSpaces();
        // Without this test `{}` would be reported as an unknown field with an empty name.
        if (peek() == '}') {
            fail("font: face and size are required");
        }
        while (true) {
            skipSpaces();
            const std::string_view field = name();
            std::size_t index = 0;
            while (index < std::size(fields) && !equalsIgnoringAsciiCase(fields[index], field)) {
                ++index;
            }
            if (index == std::size(fields)) {
                fail("font: unknown field \"" + std::string(field) + "\"");
            }
            // With face and bold read, `seen` is 1 + 16 = 17; a second bold tests bit 4, finds it
            // set and fails.
            if (seen & (1u << index)) {
                fail("font: " + std::string(fields[index]) + " given twice");
            }
            seen |= 1u << index;
            expect('=', "'=' after a font field");
            skipSpaces();
            switch (index) {
            case 0:
                if (peek() != '"') {
                    fail("font face: expected quoted text");
                }
                font.face = quoted();
                seenFace = true;
                break;
            case 1:
                font.sizePoints = fontSize();
                seenSize = true;
                break;
            case 2:
                font.weight = static_cast<int>(decimal(0, 1000, "a font weight"));
                break;
            case 3:
                font.charset = static_cast<int>(decimal(0, 255, "a character set"));
                break;
            case 4:
                font.bold = fontFlag(field);
                break;
            case 5:
                font.italic = fontFlag(field);
                break;
            case 6:
                font.underline = fontFlag(field);
                break;
            default:
                font.strikethrough = fontFlag(field);
                break;
            }
            skipSpaces();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                break;
            }
            fail("font: expected ',' or '}'");
        }
        if (!seenFace || !seenSize) {
            fail("font: face and size are required");
        }
        return font;
    }

    std::string_view m_text;
    std::string m_key;
    int m_line;
    // Index of the next unread character; equal to the text size once all is read.
    std::size_t m_pos = 0;
};

// The inverse of quoted(). Line breaks become escapes, so a value stays on one line, as parse()
// needs.
void appendQuoted(std::string& out, std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '"';
    for (const char c : text) {
        // The unsigned copy keeps the range test and the table index below from seeing negative
        // values.
        const auto byte = static_cast<unsigned char>(c);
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
            // Byte 0x1F is written as \x1F, from the table entries 1 and 15. The fixed two digits
            // keep a following digit character from being read as part of the escape.
            if (byte < 0x20 || byte == 0x7F) {
                out += "\\x";
                out += digits[byte >> 4];
                out += digits[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

const char* boolText(bool value)
{
    return value ? "True" : "False";
}

// Writes no leading zeros: 16 gives &H10& and 0 gives &H0&. Values read in the 0x form come out in
// this form as well.
std::string hexText(std::uint32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    return "&H" + asciiUpper(std::string_view(buffer, result.ptr)) + "&";
}

// std::to_chars writes the shortest text that reads back as the same double, whatever the locale:
// 8.25 stays "8.25".
std::string numberText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A type added to StoredValue needs its own branch here, or nothing is written after the '='. A
// 16-bit integer is written as plain decimal and so comes back from parse() as a 32-bit one.
void appendValue(std::string& out, const PropertyStore::Entry& entry)
{
    const StoredValue& value = entry.value;
    if (const auto* v = std::get_if<std::int32_t>(&value)) {
        // The unsigned cast gives the bit pattern, so -1 is written as &HFFFFFFFF& without a minus
        // sign.
        out += entry.hex ? hexText(static_cast<std::uint32_t>(*v)) : std::to_string(*v);
    } else if (const auto* v = std::get_if<std::int16_t>(&value)) {
        out += std::to_string(*v);
    } else if (const auto* v = std::get_if<bool>(&value)) {
        out += boolText(*v);
    } else if (const auto* v = std::get_if<std::string>(&value)) {
        appendQuoted(out, *v);
    } else if (const auto* v = std::get_if<FontDescription>(&value)) {
        out += "{face=";
        appendQuoted(out, v->face);
        out += ", size=" + numberText(v->sizePoints);
        out += ", weight=" + std::to_string(v->weight);
        out += ", charset=" + std::to_string(v->charset);
        out += std::string(", bold=") + boolText(v->bold);
        out += std::string(", italic=") + boolText(v->italic);
        out += std::string(", underline=") + boolText(v->underline);
        out += std::string(", strikethrough=") + boolText(v->strikethrough) + "}";
    } else if (const auto* v = std::get_if<PictureReference>(&value)) {
        out += "picture(";
        appendQuoted(out, v->text);
        out += ")";
    }
}

} // namespace

StoredData StoredData::parse(std::string_view text, const PictureLoader* loader)
{
    StoredData data(loader);
    // Null until the first section line, which is how a key placed before it is detected.
    PropertyStore* current = nullptr;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Without a final newline this ends one past the text size, which still stops the loop;
        // with one, no extra empty line is counted.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trim(line);
        // Comment marks count only at the start of a trimmed line; later in the line they are part
        // of the key or value.
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // A lone "[" fails here too, so the line has at least two characters when both
            // brackets are cut off below.
            if (line.back() != ']') {
                throw StoreError({}, lineNumber, "a section line must end with ']'");
            }
            const std::string_view name = trim(line.substr(1, line.size() - 2));
            if (name.empty()) {
                throw StoreError({}, lineNumber, "empty section name");
            }
            for (const char c : name) {
                if (!isSectionChar(c)) {
                    throw StoreError({}, lineNumber, "bad character in section name");
                }
            }
            // Must come before section(), which would return the existing section and merge the
            // two silently. Names match without regard to case, so [A] after [a] is a repeat.
            if (data.find(name)) {
                throw StoreError({}, lineNumber,
                                 "section [" + std::string(name) + "] appears twice");
            }
            current = &data.section(name);
            continue;
        }
        // Splits at the first '=', so `tx="a=b"` has the key tx and keeps the second '=' in its
        // value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw StoreError({}, lineNumber, "expected key=value, [section] or a comment");
        }
        const std::string_view key = trim(line.substr(0, equals));
        if (key.empty()) {
            throw StoreError({}, lineNumber, "missing key before '='");
        }
        for (const char c : key) {
            if (!isNameChar(c)) {
                throw StoreError({}, lineNumber, "bad character in key");
            }
        }
        // Keys are lowered before lookup and storage, so `BType` and `btype` collide, and errors
        // and serialized text show the lower-case form.
        const std::string lowerKey = asciiLower(key);
        if (!current) {
            throw StoreError(lowerKey, lineNumber, "key outside any [section]");
        }
        if (current->contains(lowerKey)) {
            throw StoreError(lowerKey, lineNumber, "key appears twice in its section");
        }
        current->put(ValueParser(trim(line.substr(equals + 1)), lowerKey, lineNumber).entry());
    }
    return data;
}

// Comments, blank lines and original spacing are not stored, so text that was parsed and written
// again loses them.
std::string StoredData::serialize() const
{
    std::string out;
    for (const auto& [name, store] : m_sections) {
        // Puts a blank line between sections but none before the first.
        if (!out.empty()) {
            out += '\n';
        }
        out += "[" + name + "]\n";
        for (const PropertyStore::Entry& entry : store.entries()) {
            out += entry.key + "=";
            appendValue(out, entry);
            out += '\n';
        }
    }
    return out;
}

// Searches linearly and keeps the spelling under which a section was first made. A new section
// gets this object's loader, so its store can read pictures as the others do.
PropertyStore& StoredData::section(std::string_view name)
{
    for (auto& [existing, store] : m_sections) {
        if (equalsIgnoringAsciiCase(existing, name)) {
            return store;
        }
    }
    m_sections.emplace_back(std::string(name), PropertyStore(m_loader));
    return m_sections.back().second;
}

// Unlike section(), creates nothing when the name is missing, which lets parse() use it to test
// for repeats.
const PropertyStore* StoredData::find(std::string_view name) const
{
    for (const auto& [existing, store] : m_sections) {
        if (equalsIgnoringAsciiCase(existing, name)) {
            return &store;
        }
    }
    return nullptr;
}

// Returns copies in the order the sections were made, the same order serialize() writes.
std::vector<std::string> StoredData::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& section : m_sections) {
        names.push_back(section.first);
    }
    return names;
}

} // namespace platform
