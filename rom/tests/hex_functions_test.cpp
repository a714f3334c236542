/*
 * Checks the reading and writing of single ROM bytes as hexadecimal text, and the reading of the
 * game code from the header, against small files in a temporary directory. The two directions
 * follow different rules: a hexadecimal read never fails here and gives zeros for what it cannot
 * reach, while a write or a game code read throws RomError. The tests build a file through the
 * fixture, call one of the functions, and then compare the file's whole content or the directory's
 * listing with what was there before. In that way a changed neighbour, a grown file or a newly
 * created one is caught as well as a wrong result.
 */
#include "rom/hex_functions.h"
#include "rom/testing/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rom {
namespace {

using testing::DifferingBytes;
using testing::ListTree;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// GoogleTest constructs the fixture anew for each test, so no test sees a file that another one
// left in m_dir.
class HexFunctionsTest : public ::testing::Test {
protected:
    // The path is the same on each call, so a second call within a test replaces the first file.
    // Use a file before making the next.
    std::filesystem::path makeRom(const std::string& bytes)
    {
        WriteFile(m_dir / "rom.gba", bytes);
        return m_dir / "rom.gba";
    }

    // A file of the header's length with the given four bytes as its game code.
    std::filesystem::path makeHeader(const std::string& code)
    {
        // The code replaces as many bytes as it has itself, so the file stays 192 bytes long and
        // the rest of the header stays zero.
        std::string bytes(192, '\0');
        bytes.replace(kGameCodeOffset, code.size(), code);
        return makeRom(bytes);
    }

    TempDir m_dir;
};

struct ReadCase {
    const char* name;
    std::int32_t offset;
    std::int32_t count;
    const char* expected;
};

class ReadHexBytesTest : public HexFunctionsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadHexBytesTest, ReadsUpperCaseTwoDigitsPerByte)
{
    // The explicit length is needed because the third byte is zero: without it the string would
    // end after 0x0A and 0xFF.
    const auto rom = makeRom(std::string("\x0A\xFF\x00\x7c", 4));
    EXPECT_EQ(ReadHexBytes(rom, GetParam().offset, GetParam().count), GetParam().expected);
}

// A read from offset 2 for 4 bytes gets 00 and 7C from the file and two zeros for the bytes past
// its end. A negative offset is not clipped in the same way: from -1 for 2 bytes, the second would
// be the file's first byte, 0x0A, yet the whole answer is zeros. A count of zero or less gives an
// empty text.
INSTANTIATE_TEST_SUITE_P(Cases, ReadHexBytesTest,
                         ::testing::Values(ReadCase{"ThreeBytes", 0, 3, "0AFF00"},
                                           ReadCase{"CountZero", 0, 0, ""},
                                           ReadCase{"NegativeCount", 0, -2, ""},
                                           ReadCase{"LowerCaseByte", 3, 1, "7C"},
                                           ReadCase{"PastTheEndReadsZero", 2, 4, "007C0000"},
                                           ReadCase{"WhollyPastTheEnd", 100, 2, "0000"},
                                           ReadCase{"NegativeOffset", -1, 2, "0000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HexFunctionsTest, ReadOfMissingFileGivesZerosAndCreatesNothing)
{
    // The listing is compared afterwards because opening a file in a mode that creates it would
    // leave an empty missing.gba behind while still reading as zeros.
    const auto before = ListTree(m_dir.path());
    EXPECT_EQ(ReadHexBytes(m_dir / "missing.gba", 0, 3), "000000");
    EXPECT_EQ(ReadHexBytes("", 5, 2), "0000");
    EXPECT_EQ(ListTree(m_dir.path()), before);
}

TEST_F(HexFunctionsTest, ReadLeavesTheFileAndItsModeAsTheyWere)
{
    const auto rom = makeRom("ABCDEF");
    ::chmod(rom.c_str(), 0444);
    // The letters B and C at offsets 1 and 2 are 0x42 and 0x43. The file is read-only at this
    // point, so reading must not depend on write permission.
    EXPECT_EQ(ReadHexBytes(rom, 1, 2), "4243");
    struct stat info {};
    ::stat(rom.c_str(), &info);
    // The mask drops the file type bits, which st_mode holds together with the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(ReadFile(rom), "ABCDEF");
}

TEST_F(HexFunctionsTest, GameCodeIsTheFourHeaderBytesInFileOrder)
{
    EXPECT_EQ(ReadGameCode(makeHeader("BPRE")), "BPRE");
    EXPECT_EQ(ReadGameCode(makeHeader("a1Z9")), "a1Z9");
}

TEST_F(HexFunctionsTest, GameCodeOfExactlyHeaderLengthIsRead)
{
    // This is the shortest file accepted. One byte less, 175, is refused in the test for short
    // files.
    std::string bytes(176, '\0');
    bytes.replace(kGameCodeOffset, 4, "AXVE");
    EXPECT_EQ(ReadGameCode(makeRom(bytes)), "AXVE");
}

TEST_F(HexFunctionsTest, GameCodeThatCouldFormAPathIsRefused)
{
    // A game code can become part of a file name, as in BPRE.ini, so separators, dots, spaces,
    // zero bytes and bytes outside ASCII are refused. The code with a zero byte needs its length
    // given, or it would end after AB. The last literal is split in two because a C directly after
    // \xC9 would be read as one more digit of that escape.
    for (const std::string& code :
         std::vector<std::string>{"AB/C", "..AB", "AB.C", "A\\BC", "AB C", std::string("AB\0C", 4),
                                  "AB\xC9"
                                  "C"}) {
        EXPECT_THROW(ReadGameCode(makeHeader(code)), RomError) << code;
    }
}

TEST_F(HexFunctionsTest, GameCodeOfShortOrMissingFileFailsAndCreatesNothing)
{
    // The file consists of letters that a code may contain, so its length is the only reason left
    // to refuse it.
    EXPECT_THROW(ReadGameCode(makeRom(std::string(175, 'A'))), RomError);
    // The listing is taken after the short file has been made, which itself adds rom.gba to the
    // directory.
    const auto before = ListTree(m_dir.path());
    EXPECT_THROW(ReadGameCode(m_dir / "missing.gba"), RomError);
    EXPECT_THROW(ReadGameCode(""), RomError);
    // A directory exists and can be opened for reading on Linux, so it is tried separately from a
    // missing path.
    EXPECT_THROW(ReadGameCode(m_dir.path()), RomError);
    EXPECT_EQ(ListTree(m_dir.path()), before);
}

struct WriteCase {
    const char* name;
    const char* hexText;
    std::uint8_t expected;
};

class WriteHexByteTest : public HexFunctionsTest,
                         public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteHexByteTest, WritesTheLastTwoDigitsAndNothingElse)
{
    // The four bytes all differ and none is zero, so a write to the wrong offset or one that
    // spills into a neighbour shows in the comparison.
    const std::string original = "\x11\x22\x33\x44";
    const auto rom = makeRom(original);
    WriteHexByte(rom, 2, GetParam().hexText);
    std::string expected = original;
    expected[2] = char(GetParam().expected);
    EXPECT_EQ(ReadFile(rom), expected);
}

// Digits before the last two are dropped: 12C is 0x12C, of which 0x2C is stored. A single digit
// gets a leading zero, and an empty text is not an error but writes zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteHexByteTest,
    ::testing::Values(WriteCase{"One", "01", 0x01}, WriteCase{"Zero", "0", 0x00},
                      WriteCase{"Full", "FF", 0xFF}, WriteCase{"SingleDigit", "7", 0x07},
                      WriteCase{"ThreeDigits", "12C", 0x2C}, WriteCase{"LowerCase", "ab", 0xAB},
                      WriteCase{"Empty", "", 0x00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HexFunctionsTest, ReadAfterWriteSeesTheNewByte)
{
    const auto rom = makeRom(std::string(8, '\0'));
    WriteHexByte(rom, 5, "9D");
    EXPECT_EQ(ReadHexBytes(rom, 5, 1), "9D");
    WriteHexByte(rom, 5, "3");
    // The second write replaces the whole byte, not just its low digit: after 9D, writing 3 leaves
    // 03. Reading from offset 4 also shows that both neighbours are still zero.
    EXPECT_EQ(ReadHexBytes(rom, 4, 3), "000300");
}

TEST_F(HexFunctionsTest, WriteOfTheLastByteIsAllowed)
{
    const auto rom = makeRom("ABCD");
    // Offset 3 is the last one in a file of four bytes, and 0x5A is the letter Z. Offset 4 is the
    // first that is refused below.
    WriteHexByte(rom, 3, "5A");
    EXPECT_EQ(ReadFile(rom), "ABCZ");
}

struct RefusedWrite {
    const char* name;
    std::int32_t offset;
    const char* hexText;
    // Refused for the file's sake, which CheckByteWritable reports too, not for the text's.
    bool byPosition;
};

class RefusedWriteTest : public HexFunctionsTest,
                         public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(RefusedWriteTest, ChangesNothingAndNeverGrowsTheFile)
{
    const auto rom = makeRom("ABCD");
    EXPECT_THROW(WriteHexByte(rom, GetParam().offset, GetParam().hexText), RomError);
    // Writing at or past the end normally extends a file, so the content is compared as well as
    // the exception expected.
    EXPECT_EQ(ReadFile(rom), "ABCD");
}

TEST_P(RefusedWriteTest, IsAlsoRefusedByTheCheck)
{
    const auto rom = makeRom("ABCD");
    // The check is given no text, so it can only judge the file and the offset. With G1 at offset
    // 1 it must pass, although the write itself is refused.
    if (GetParam().byPosition) {
        EXPECT_THROW(CheckByteWritable(rom, GetParam().offset), RomError);
    } else {
        EXPECT_NO_THROW(CheckByteWritable(rom, GetParam().offset));
    }
    EXPECT_EQ(ReadFile(rom), "ABCD");
}

// In the last case the first digit is valid and the second is not, so both have to be tested
// before anything is written.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedWriteTest,
                         ::testing::Values(RefusedWrite{"AtTheEnd", 4, "00", true},
                                           RefusedWrite{"PastTheEnd", 1000, "00", true},
                                           RefusedWrite{"NegativeOffset", -1, "00", true},
                                           RefusedWrite{"NotHexadecimal", 1, "G1", false},
                                           RefusedWrite{"NotHexadecimalLastDigit", 1, "1-", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HexFunctionsTest, WriteToMissingFileFailsAndCreatesNothing)
{
    // Both the write and its check must open the file without creating it, or a mistyped path
    // would leave a new file behind.
    const auto before = ListTree(m_dir.path());
    EXPECT_THROW(WriteHexByte(m_dir / "missing.gba", 0, "01"), RomError);
    EXPECT_THROW(CheckByteWritable(m_dir / "missing.gba", 0), RomError);
    EXPECT_THROW(WriteHexByte("", 0, "01"), RomError);
    EXPECT_THROW(WriteHexByte(m_dir.path(), 0, "01"), RomError);
    EXPECT_EQ(ListTree(m_dir.path()), before);
}

TEST_F(HexFunctionsTest, WriteToReadOnlyFileFails)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the superuser";
    }
    const auto rom = makeRom("ABCD");
    ::chmod(rom.c_str(), 0444);
    EXPECT_THROW(WriteHexByte(rom, 0, "01"), RomError);
    EXPECT_THROW(CheckByteWritable(rom, 0), RomError);
    EXPECT_EQ(ReadFile(rom), "ABCD");
}

TEST_F(HexFunctionsTest, FailureTextNamesTheReason)
{
    const auto rom = makeRom("ABCD");
    try {
        WriteHexByte(rom, 4, "01");
        FAIL() << "a write past the end succeeded";
    } catch (const RomError& error) {
        // Only the part that gives the offset is compared, so the rest of the message can be
        // reworded freely.
        EXPECT_NE(std::string(error.what()).find("offset 4 is outside"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace rom
