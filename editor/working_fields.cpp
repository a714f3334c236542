/*
 * Turns the text of the working fields into offsets and sizes, converting afresh at each call, so
 * an edited field takes effect at the next one. A field is read either as a whole, where text that
 * is not a number is refused, or by its leading number, where trailing text is ignored. Results
 * are rounded to signed 32-bit values. Text refused or a value out of range ends in a FieldError
 * that carries the field and its text.
 */
#include "editor/working_fields.h"

#include "rom/numeric_text.h"

#include <optional>

namespace editor {
namespace {

const char* describe(Field field)
{
    switch (field) {
    case Field::txtStart:
        return "the name table offset";
    case Field::txtLength:
        return "the record length";
    case Field::txtNumber:
        return "the last record number";
    case Field::txtDataOffset:
        return "the TM table offset";
    }
    return "a working field";
}

double fullNumber(Field field, const std::string& text)
{
    const std::optional<double> number = rom::FullNumber(text);
    if (!number) {
        throw FieldError(field, text,
                         std::string(describe(field)) + " \"" + text + "\" is not a number");
    }
    return *number;
}

std::int32_t toOffset(Field field, const std::string& text, double value, const std::string& what)
{
    const std::optional<std::int32_t> rounded = rom::RoundToInt32(value);
    if (!rounded) {
        throw FieldError(field, text, what + " is outside the signed 32-bit range");
    }
    return *rounded;
}

} // namespace

FieldError::FieldError(Field field, std::string text, const std::string& reason)
    : std::runtime_error(reason), m_field(field), m_text(std::move(text))
{
}

std::int32_t WorkingFields::LastRecord() const
{
    return toOffset(Field::txtNumber, txtNumber, rom::LeadingNumber(txtNumber),
                    "the last record number " + txtNumber);
}

// A result out of range is reported against txtStart, even when a large k or record length caused
// it.
std::int32_t WorkingFields::RecordOffset(std::int64_t k) const
{
    const rom::NameTablePlace place{fullNumber(Field::txtStart, txtStart),
                                    rom::LeadingNumber(txtLength)};
    const std::optional<std::int32_t> offset = rom::RecordOffset(place, k);
    if (!offset) {
        throw FieldError(Field::txtStart, txtStart,
                         "the offset of move-name record " + std::to_string(k) +
                             " is outside the signed 32-bit range");
    }
    return *offset;
}

// txtLength is read in two ways: its leading number is the stride, and its whole text, rounded, is
// the byte count. "12.5" gives a stride of 12.5 and 12 bytes; "13 bytes" has a usable stride but
// throws at the byte count.
rom::NameTablePlace WorkingFields::MoveNameTable() const
{
    rom::NameTablePlace place;
    place.lastRecord = LastRecord();
    place.firstRecord = fullNumber(Field::txtStart, txtStart);
    place.stride = rom::LeadingNumber(txtLength);
    place.recordBytes = RecordByteCount();
    return place;
}

std::int32_t WorkingFields::RecordByteCount() const
{
    return toOffset(Field::txtLength, txtLength, fullNumber(Field::txtLength, txtLength),
                    "the record length " + txtLength);
}

std::int32_t WorkingFields::TmEntryOffset(std::int16_t t, std::int32_t byte) const
{
    const double tmOffset = fullNumber(Field::txtDataOffset, txtDataOffset);
    // The doubling is 16-bit arithmetic: t is at most 49 here, so it cannot overflow.
    const std::int16_t doubled = std::int16_t(2 * t);
    const std::string what = "the offset of TM table entry " + std::to_string(t);
    // The sum is made in 64 bits, so entry 2147483647 plus byte 1 becomes 2147483648 and is
    // refused by the second range check instead of overflowing.
    const std::int64_t entry =
        std::int64_t(toOffset(Field::txtDataOffset, txtDataOffset, tmOffset + doubled, what)) +
        byte;
    return toOffset(Field::txtDataOffset, txtDataOffset, double(entry), what);
}

} // namespace editor
