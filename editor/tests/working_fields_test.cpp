// Tests of the conversions the working fields go through at every use.

#include "editor/working_fields.h"

#include <gtest/gtest.h>

#include <optional>

namespace editor {
namespace {

struct OffsetCase {
    const char* name;
    const char* txtStart;
    const char* txtLength;
    std::int64_t k;
    // nullopt when the conversion fails.
    std::optional<std::int32_t> offset;

    // Lets a failing case print its name instead of the bytes of the struct.
    friend void PrintTo(const OffsetCase& row, std::ostream* out) { *out << row.name; }
};

class RecordOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(RecordOffsetTest, IsNameOffsetPlusKRecordLengthsRounded)
{
    WorkingFields fields;
    fields.txtStart = GetParam().txtStart;
    fields.txtLength = GetParam().txtLength;
    if (GetParam().offset) {
        EXPECT_EQ(fields.RecordOffset(GetParam().k), *GetParam().offset);
    } else {
        EXPECT_THROW(fields.RecordOffset(GetParam().k), FieldError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordOffsetTest,
    ::testing::Values(OffsetCase{"Initial", "2388129", "13", 353, 2388129 + 353 * 13},
                      OffsetCase{"BlanksAroundTheOffset", "  2388129 ", "13", 1, 2388142},
                      OffsetCase{"HexadecimalOffset", "&H2470A1", "13", 0, 0x2470A1},
                      OffsetCase{"HalfRoundsToEven", "0.5", "1", 0, 0},
                      OffsetCase{"HalfRoundsUpToEven", "0.5", "1", 1, 2},
                      // The multiplier is the leading number of txtLength.
                      OffsetCase{"LengthWithTrailingText", "100", "13 bytes", 2, 126},
                      OffsetCase{"EmptyOffset", "", "13", 0, std::nullopt},
                      OffsetCase{"OffsetWithTrailingText", "100 bytes", "13", 0, std::nullopt},
                      OffsetCase{"Beyond32Bits", "2147483647", "13", 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the multiplier in RecordOffset, the byte count takes no trailing text, so "13 bytes" is
// refused here. 12.5 rounds to the even 12, not to 13.
TEST(WorkingFieldsTest, TheByteCountIsTheWholeLengthTextRounded)
{
    WorkingFields fields;
    EXPECT_EQ(fields.RecordByteCount(), 13);
    fields.txtLength = " 12.5 ";
    EXPECT_EQ(fields.RecordByteCount(), 12);
    fields.txtLength = "13 bytes";
    EXPECT_THROW(fields.RecordByteCount(), FieldError);
}

// The untouched field holds 4565004. TM50 is t = 49, so its entry begins 2 * 49 = 98 bytes further
// on.
TEST(WorkingFieldsTest, TheTmEntryIsTwoBytesPerTmFromTheTableOffset)
{
    WorkingFields fields;
    EXPECT_EQ(fields.TmEntryOffset(0, 0), 4565004);
    EXPECT_EQ(fields.TmEntryOffset(49, 0), 4565004 + 98);
    EXPECT_EQ(fields.TmEntryOffset(49, 1), 4565004 + 99);
    // The entry offset is rounded before the high byte's 1 is added.
    fields.txtDataOffset = "0.5";
    // 0.5 rounds to 0 and then gains 1; adding first would give 1.5, which rounds to 2.
    EXPECT_EQ(fields.TmEntryOffset(0, 1), 1);
    fields.txtDataOffset = "2147483647";
    // The low byte sits on the last offset a signed 32-bit value can hold. The high byte is one
    // past it, so the range has to be checked again after the 1 is added.
    EXPECT_EQ(fields.TmEntryOffset(0, 0), 2147483647);
    EXPECT_THROW(fields.TmEntryOffset(0, 1), FieldError);
}

TEST(WorkingFieldsTest, AFailureNamesTheFieldAndItsText)
{
    WorkingFields fields;
    fields.txtDataOffset = "zz";
    try {
        fields.TmEntryOffset(0, 0);
        ADD_FAILURE() << "no failure";
    } catch (const FieldError& error) {
        EXPECT_EQ(error.field(), Field::txtDataOffset);
        EXPECT_EQ(error.text(), "zz");
        EXPECT_STREQ(error.what(), "the TM table offset \"zz\" is not a number");
    }
}

} // namespace
} // namespace editor
