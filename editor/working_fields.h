#pragma once

// The window's four hidden text fields, which hold the table geometry as decimal text and are
// converted to numbers at every use.

#include "rom/move_table.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace editor {

enum class Field { txtStart, txtLength, txtNumber, txtDataOffset };

// A working field whose text does not convert, or an offset computed from the fields that leaves
// the signed 32-bit range. what() says why in words fit for a message's detail text.
class FieldError : public std::runtime_error {
public:
    FieldError(Field field, std::string text, const std::string& reason);

    Field field() const { return m_field; }
    // The field's text at the time of the failure.
    const std::string& text() const { return m_text; }

private:
    Field m_field;
    std::string m_text;
};

struct WorkingFields {
    std::string txtStart = "2388129";      // NameOffset: offset of move-name record 0
    std::string txtLength = "13";          // RecordLength: bytes per move-name record
    std::string txtNumber = "353";         // LastRecord: index of the last record listed
    std::string txtDataOffset = "4565004"; // TmOffset: offset of the TM table

    // The leading number of txtNumber, rounded; negative when no record is listed.
    std::int32_t LastRecord() const;
    // NameOffset + k x RecordLength (the leading number of txtLength), rounded.
    std::int32_t RecordOffset(std::int64_t k) const;
    // Where the fill reads the move names: record k at RecordOffset(k), RecordByteCount bytes
    // each, records 0..LastRecord.
    rom::NameTablePlace MoveNameTable() const;
    // The whole text of txtLength as a number, rounded.
    std::int32_t RecordByteCount() const;
    // TmOffset + 2 x t rounded, then plus byte (0 for the low byte, 1 for the high byte).
    std::int32_t TmEntryOffset(std::int16_t t, std::int32_t byte) const;
};

} // namespace editor
