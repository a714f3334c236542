/*
 * Exercises a store that keeps typed values under case-insensitive keys. Values go in through the
 * typed writers or, when a test needs a line number or a mismatched type, through put; they come
 * back through typed readers that take a fallback. A missing key yields the fallback, whereas a
 * value of an unsuitable type or range raises a StoreError carrying key and line. Pictures are
 * held as references, so reading one needs the loader given to the constructor.
 */
#include "platform/property_store.h"

#include "platform/testing/fake_picture_loader.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PropertyStore, AbsentKeysGiveTheFallback)
{
    const PropertyStore store;
    // The fallbacks here are not the zero values of their types, so a reader that returned 0,
    // false or an empty text for a missing key would fail.
    EXPECT_EQ(store.readInt32("BTYPE", 2), 2);
    EXPECT_EQ(store.readInt16("MPTR", -3), -3);
    EXPECT_TRUE(store.readBool("ENAB", true));
    EXPECT_EQ(store.readText("TX", "none"), "none");
    EXPECT_EQ(store.readFont("FONT", {"Arial", 9}), (FontDescription{"Arial", 9}));
    const PictureRef fallback = FakePictureLoader::solidPicture(1, 1, 0, "res:x.png");
    EXPECT_EQ(store.readPicture("PICN", fallback), fallback);
}

TEST(PropertyStore, KeysAreComparedWithoutCaseAndKeptLower)
{
    PropertyStore store;
    store.writeInt32("BTYPE", 3);
    store.writeInt32("btype", 4);
    // Both spellings must share one entry: the second write replaces 3 with 4.
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].key, "btype");
    EXPECT_EQ(store.readInt32("BType", 0), 4);
    EXPECT_TRUE(store.contains("BTYPE"));
}

TEST(PropertyStore, RewritingKeepsTheFirstPosition)
{
    PropertyStore store;
    store.writeInt32("A", 1);
    store.writeInt32("B", 2);
    store.writeInt32("A", 3);
    ASSERT_EQ(store.entries().size(), 2u);
    EXPECT_EQ(store.entries()[0].key, "a");
    EXPECT_EQ(store.readInt32("A", 0), 3);
}

TEST(PropertyStore, IntegersAndBooleansConvert)
{
    PropertyStore store;
    store.writeBool("T", true);
    store.writeInt32("N", 5);
    store.writeInt32("Z", 0);
    // True becomes -1, not 1, when read as a number. In the other direction a non-zero integer
    // such as 5 reads as true.
    EXPECT_EQ(store.readInt32("T", 0), -1);
    EXPECT_EQ(store.readInt16("T", 0), -1);
    EXPECT_TRUE(store.readBool("N", false));
    EXPECT_FALSE(store.readBool("Z", true));
}

TEST(PropertyStore, ColoursAreBitPatterns)
{
    PropertyStore store;
    store.writeColor("BCOL", 0x8000000F);
    // 0x8000000F is above the largest int32 and so reads back negative; the cast compares the 32
    // bits themselves.
    EXPECT_EQ(static_cast<std::uint32_t>(store.readInt32("BCOL", 0)), 0x8000000Fu);
    EXPECT_TRUE(store.entries()[0].hex);
}

struct BadRead {
    const char* name;
    // Called on a store holding `stored` under K; it must throw instead of returning the fallback
    // it passes.
    StoredValue stored;
    void (*read)(const PropertyStore&);
};

// The two range cases sit outside -32768 to 32767: 40000 is too big for 16 bits, and -32769 is too
// small by one.
const BadRead kBadReads[] = {
    {"TextAsInteger", std::string("12"), [](const PropertyStore& s) { s.readInt32("K", 0); }},
    {"IntegerAsText", std::int32_t{12}, [](const PropertyStore& s) { s.readText("K", ""); }},
    {"FontAsBoolean", FontDescription{"Arial", 8},
     [](const PropertyStore& s) { s.readBool("K", 0); }},
    {"PictureAsFont", PictureReference{"res:x"},
     [](const PropertyStore& s) { s.readFont("K", {}); }},
    {"TextAsPicture", std::string("res:x"), [](const PropertyStore& s) { s.readPicture("K", {}); }},
    {"TooBigFor16Bits", std::int32_t{40000}, [](const PropertyStore& s) { s.readInt16("K", 0); }},
    {"TooSmallFor16Bits", std::int32_t{-32769},
     [](const PropertyStore& s) { s.readInt16("K", 0); }},
    {"PictureWithoutLoader", PictureReference{"res:x"},
     [](const PropertyStore& s) { s.readPicture("K", {}); }},
};

class BadReadTest : public ::testing::TestWithParam<BadRead> {};

TEST_P(BadReadTest, FailsNamingKeyAndLine)
{
    PropertyStore store;
    // put is used because it accepts a line number, here 7, and stores the value without regard to
    // how it will be read.
    store.put({"K", GetParam().stored, 7, false});
    try {
        GetParam().read(store);
        // Reached only if the read returned; without it a missing error would pass unnoticed.
        FAIL() << "no error";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.key(), "k");
        EXPECT_EQ(error.line(), 7);
        EXPECT_NE(std::string(error.what()).find("line 7, key \"k\""), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadReadTest, ::testing::ValuesIn(kBadReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PropertyStore, PicturesGoThroughTheLoader)
{
    FakePictureLoader loader;
    loader.addSolid("res:open.png", 32, 32, 0xFF);
    PropertyStore store(&loader);
    store.put({"PICN", PictureReference{"res:open.png"}, 3, false});
    // Storing an unknown reference succeeds; the failure comes at the read, with the line recorded
    // here.
    store.put({"PICH", PictureReference{"res:missing.png"}, 4, false});
    EXPECT_EQ(store.readPicture("PICN", nullptr), loader.load("res:open.png"));
    try {
        store.readPicture("PICH", nullptr);
        FAIL() << "no error";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.line(), 4);
        EXPECT_NE(std::string(error.what()).find("res:missing.png"), std::string::npos);
    }
}

TEST(PropertyStore, PictureOfNoneLeavesNoEntry)
{
    PropertyStore store;
    store.writePicture("PICN", FakePictureLoader::solidPicture(1, 1, 0, "res:x.png"));
    ASSERT_TRUE(store.contains("PICN"));
    // Writing a null picture removes the existing entry, so a later read would give its fallback.
    store.writePicture("PICN", nullptr);
    EXPECT_FALSE(store.contains("PICN"));
    EXPECT_TRUE(store.entries().empty());
}

TEST(PropertyStore, PictureWithoutReferenceCannotBeStored)
{
    PropertyStore store;
    // A picture is stored by its reference, so one with an empty reference has nothing to write.
    // The failed write must not leave an entry behind.
    EXPECT_THROW(store.writePicture("PICN", FakePictureLoader::solidPicture(1, 1, 0, "")),
                 StoreError);
    EXPECT_FALSE(store.contains("PICN"));
}

} // namespace
} // namespace platform
