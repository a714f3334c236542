/*
 * Checks the text format that holds named sections of properties, in both directions. Parsing
 * turns the text into sections, each a PropertyStore reached through find, and serializing writes
 * the sections back as text. Syntax errors surface during parsing as a StoreError with the line
 * and, where one was recognised, the key. A picture is stored as a reference, and the loader
 * passed to parse or to the constructor turns it into a picture when it is read. The tests feed in
 * hand-written text, malformed text and values written by code.
 */
#include "platform/stored_data.h"

#include "platform/testing/fake_picture_loader.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(StoredData, ReadsTheWindowsButtons)
{
    FakePictureLoader loader;
    loader.addSolid("res:open-folder.png", 32, 32, 0x00FFFF);
    // Mixes the accepted variations: CRLF line ends, a comment starting with a semicolon, a blank
    // line between sections, spaces around the key and the value, and booleans in either case.
    const StoredData data = StoredData::parse(
        "; the editor's buttons\r\n"
        "[cmdOpen]\r\n"
        "_extentx=5106\r\n"
        "btype=3\r\n"
        "tx=\"Open\"\r\n"
        "enab=True\r\n"
        "font={face=\"MS Sans Serif\", size=8.25, weight=400, charset=0, bold=False, "
        "italic=False, underline=False, strikethrough=False}\r\n"
        "bcol=&HD7D7D7&\r\n"
        "mptr=1\r\n"
        "picn=picture(\"res:open-folder.png\")\r\n"
        "\r\n"
        "[cmdSave]\r\n"
        "  enab = false  \r\n",
        &loader);
    // Section names keep the case in which they were written, although find ignores case, as the
    // lookup of CMDOPEN shows.
    EXPECT_EQ(data.sectionNames(), (std::vector<std::string>{"cmdOpen", "cmdSave"}));
    const PropertyStore& open = *data.find("CMDOPEN");
    EXPECT_EQ(open.readInt32("_EXTENTX", 0), 5106);
    EXPECT_EQ(open.readInt32("BTYPE", 0), 3);
    EXPECT_EQ(open.readText("TX", ""), "Open");
    EXPECT_TRUE(open.readBool("ENAB", false));
    // The expected font gives only face and size, so this also fixes the defaults: weight 400,
    // charset 0 and the four style flags off.
    EXPECT_EQ(open.readFont("FONT", {}), (FontDescription{"MS Sans Serif", 8.25}));
    EXPECT_EQ(open.readInt32("BCOL", 0), 0xD7D7D7);
    EXPECT_EQ(open.readInt16("MPTR", 0), 1);
    EXPECT_EQ(open.readPicture("PICN", nullptr), loader.load("res:open-folder.png"));
    EXPECT_FALSE(data.find("cmdSave")->readBool("ENAB", true));
    // An unknown section gives a null pointer, so callers must test the result before
    // dereferencing it.
    EXPECT_EQ(data.find("cmdAdd"), nullptr);
}

struct NumberCase {
    const char* name;
    const char* text;
    std::int32_t value;
};

// Hexadecimal is taken as a 32-bit pattern, so 0xFFFFFFFF is -1 and &H8000000F& is negative.
// Decimal must fit the signed range: -2147483648 is accepted here, while 2147483648 is among the
// bad cases.
const NumberCase kNumbers[] = {
    {"Decimal", "215", 215},
    {"Negative", "-2147483648", INT32_MIN},
    {"PlusSign", "+7", 7},
    {"AmpersandHex", "&HD7D7D7&", 0xD7D7D7},
    {"AmpersandHexWithoutClosing", "&hff", 255},
    {"SystemColourReference", "&H8000000F&", static_cast<std::int32_t>(0x8000000Fu)},
    {"ZeroXHex", "0x80000012", static_cast<std::int32_t>(0x80000012u)},
    {"AllOnes", "0xFFFFFFFF", -1},
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, Parses)
{
    const StoredData data = StoredData::parse(std::string("[b]\nk=") + GetParam().text + "\n");
    EXPECT_EQ(data.find("b")->readInt32("k", 0), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberTest, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

using namespace std::string_view_literals;

struct BadCase {
    const char* name;
    // A view with its own length instead of a C string, so that NulInValue can carry a zero byte
    // and the text after it.
    std::string_view text;
    int line;
    const char* key; // empty when the line has none
};

const BadCase kBad[] = {
    {"NoEquals", "[b]\njunk\n", 2, ""},
    {"KeyOutsideSection", "btype=2\n", 1, "btype"},
    {"UnclosedSection", "[b\n", 1, ""},
    {"EmptySection", "[ ]\n", 1, ""},
    {"DuplicateSection", "[b]\n[B]\n", 2, ""},
    {"DuplicateKey", "[b]\nk=1\nK=2\n", 3, "k"},
    {"BadKeyCharacter", "[b]\nk y=1\n", 2, ""},
    {"MissingValue", "[b]\nk=\n", 2, "k"},
    {"DecimalTooBig", "[b]\nk=2147483648\n", 2, "k"},
    {"DecimalFarTooBig", "[b]\nk=99999999999999999999999\n", 2, "k"},
    {"HexTooLong", "[b]\nk=&H123456789&\n", 2, "k"},
    {"HexNoDigits", "[b]\nk=0x\n", 2, "k"},
    {"FractionalInteger", "[b]\nk=1.5\n", 2, "k"},
    {"TrailingText", "[b]\nk=12 apples\n", 2, "k"},
    {"UnterminatedText", "[b]\nk=\"abc\n", 2, "k"},
    {"TextThenJunk", "[b]\nk=\"a\"b\n", 2, "k"},
    {"UnknownEscape", "[b]\nk=\"\\q\"\n", 2, "k"},
    {"ShortHexEscape", "[b]\nk=\"\\x4\"\n", 2, "k"},
    {"RawControlCharacter", "[b]\nk=\"a\tb\"\n", 2, "k"},
    {"UnknownWord", "[b]\nk=maybe\n", 2, "k"},
    {"FontUnknownField", "[b]\nk={face=\"A\", size=8, colour=1}\n", 2, "k"},
    {"FontMissingSize", "[b]\nk={face=\"A\"}\n", 2, "k"},
    {"FontEmpty", "[b]\nk={}\n", 2, "k"},
    {"FontFieldTwice", "[b]\nk={face=\"A\", size=8, size=9}\n", 2, "k"},
    {"FontSizeZero", "[b]\nk={face=\"A\", size=0}\n", 2, "k"},
    {"FontSizeNotANumber", "[b]\nk={face=\"A\", size=nan}\n", 2, "k"},
    {"FontWeightOutOfRange", "[b]\nk={face=\"A\", size=8, weight=1200}\n", 2, "k"},
    {"FontCharsetOutOfRange", "[b]\nk={face=\"A\", size=8, charset=256}\n", 2, "k"},
    {"FontUnclosed", "[b]\nk={face=\"A\", size=8\n", 2, "k"},
    {"PictureUnquoted", "[b]\nk=picture(res:x)\n", 2, "k"},
    {"PictureUnclosed", "[b]\nk=picture(\"res:x\"\n", 2, "k"},
    {"PictureEmpty", "[b]\nk=picture(\"\")\n", 2, "k"},
    {"NulInValue", "[b]\nk=1\0\n"sv, 2, "k"},
};

class BadDataTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDataTest, FailsNamingLineAndKey)
{
    const BadCase& c = GetParam();
    try {
        // No loader is given: the picture cases fail on their syntax alone, before any picture
        // would have to be loaded.
        StoredData::parse(c.text);
        FAIL() << "parsed";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.line(), c.line) << error.what();
        EXPECT_EQ(error.key(), c.key) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDataTest, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredData, EveryTypeRoundTrips)
{
    FakePictureLoader loader;
    // The reference contains a space and quotes, so it survives only if picture references are
    // escaped like texts.
    loader.addSolid("file:/tmp/a \"b\".png", 4, 4, 0);
    const PictureRef picture = loader.load("file:/tmp/a \"b\".png");
    StoredData data(&loader);
    PropertyStore& store = data.section("cmdOpen");
    const FontDescription font{"Times \"New\" Roman", 9.75, 700, 204, true, false, true, true};
    // The sv suffix keeps the text after the embedded zero, where a plain C string would end. The
    // bytes include control characters, a two-byte UTF-8 letter and 0xFF, which is not valid
    // UTF-8, so the format must carry arbitrary bytes. The space after \x07 matters: C++ would
    // otherwise read the d and e of "del" as further hex digits.
    const std::string text("Tab\there\r\nquote\" back\\ nul\0 bell\x07 del\x7F \xC3\xA9 \xFF"sv);
    store.writeInt32("BTYPE", -123456);
    store.writeColor("BCOL", 0x80000012);
    store.writeColor("MCOL", 0);
    store.writeInt16("MPTR", -32768);
    store.writeBool("ENAB", false);
    store.writeText("TX", text);
    store.writeText("EMPTY", "");
    store.writeFont("FONT", font);
    store.writePicture("PICN", picture);
    data.section("cmdSave").writeBool("VALUE", true);

    const std::string serialized = data.serialize();
    const StoredData back = StoredData::parse(serialized, &loader);
    const PropertyStore& read = *back.find("cmdOpen");
    EXPECT_EQ(read.readInt32("BTYPE", 0), -123456);
    EXPECT_EQ(static_cast<std::uint32_t>(read.readInt32("BCOL", 0)), 0x80000012u);
    // Stored zero must be told apart from a missing key, hence the fallback of 1; the empty text
    // below uses "x" for the same reason.
    EXPECT_EQ(read.readInt32("MCOL", 1), 0);
    EXPECT_EQ(read.readInt16("MPTR", 0), -32768);
    EXPECT_FALSE(read.readBool("ENAB", true));
    EXPECT_EQ(read.readText("TX", ""), text);
    EXPECT_EQ(read.readText("EMPTY", "x"), "");
    EXPECT_EQ(read.readFont("FONT", {}), font);
    EXPECT_EQ(read.readPicture("PICN", nullptr), picture);
    EXPECT_TRUE(back.find("cmdSave")->readBool("VALUE", false));
    // Writing the parsed data again must give identical text, which also covers the order of
    // sections and keys and the hexadecimal form of colours.
    EXPECT_EQ(back.serialize(), serialized);
}

TEST(StoredData, WritesReadableText)
{
    StoredData data;
    PropertyStore& store = data.section("cmdAdd");
    store.writeInt32("BTYPE", 3);
    store.writeText("TX", "Add \"Item\"");
    store.writeColor("BCOL", 0xD7D7D7);
    store.writeFont("FONT", {"MS Sans Serif", 8.25});
    // Entries appear in the order of writing, with keys in lower case. The colour is written in
    // hexadecimal while the integer stays decimal, and the font lists its default fields too.
    EXPECT_EQ(data.serialize(),
              "[cmdAdd]\n"
              "btype=3\n"
              "tx=\"Add \\\"Item\\\"\"\n"
              "bcol=&HD7D7D7&\n"
              "font={face=\"MS Sans Serif\", size=8.25, weight=400, charset=0, "
              "bold=False, italic=False, underline=False, strikethrough=False}\n");
}

TEST(StoredData, FontFieldsInAnyOrderWithDefaults)
{
    const StoredData data =
        StoredData::parse("[b]\nfont={ size = 12 , FACE = \"Arial\", bold = -1 }\n");
    // The text omits weight, charset and three flags, which keep their defaults; bold = -1 counts
    // as true.
    FontDescription expected{"Arial", 12};
    expected.bold = true;
    EXPECT_EQ(data.find("b")->readFont("FONT", {}), expected);
}

TEST(StoredData, SectionReferencesStayValid)
{
    StoredData data;
    // This reference is held while a hundred more sections are added. Storage that moved existing
    // stores as it grew would leave it dangling.
    PropertyStore& first = data.section("a");
    for (int i = 0; i < 100; ++i) {
        std::string name = "s";
        name += std::to_string(i); // "s" + to_string trips a false -Wrestrict in GCC 12 at -O3
        data.section(name);
    }
    first.writeInt32("k", 1);
    EXPECT_EQ(data.find("a")->readInt32("k", 0), 1);
}

TEST(StoredData, EmptyTextHasNoSections)
{
    EXPECT_TRUE(StoredData::parse("").sectionNames().empty());
    // A number sign starts a comment, as a semicolon does.
    EXPECT_TRUE(StoredData::parse("\n\n# nothing\n").sectionNames().empty());
}

} // namespace
} // namespace platform
