/*
 * Checks what the button writes to a property store and how it reads it back, including defaults,
 * key names, value types and the text format. Saving only reads the state; loading goes key by key
 * in a fixed order, where later keys can default to or override earlier ones, and then does the
 * work that depends on them all. Colours and painting wait for Show. The round trip ties both
 * directions together by loading saved text into a second button and comparing its state and its
 * own saved text.
 */
#include "button/model/hand_cursor.h"
#include "button/model/tests/button_fixture.h"
#include "platform/ascii.h"
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "platform/testing/fake_picture_loader.h"

#include <gtest/gtest.h>

#include <variant>

namespace button {
namespace {

using platform::FontDescription;
using platform::PictureReference;
using platform::PropertyStore;
using platform::StoredData;
using platform::StoredValue;

// Only key and value are compared; an entry's other details, such as whether it is written in
// hexadecimal, are left out.
struct Expected {
    std::string key;
    StoredValue value;
};

std::vector<Expected> entriesOf(const PropertyStore& store)
{
    std::vector<Expected> out;
    for (const PropertyStore::Entry& entry : store.entries()) {
        out.push_back({entry.key, entry.value});
    }
    return out;
}

void expectEntries(const PropertyStore& store, const std::vector<Expected>& expected)
{
    const std::vector<Expected> actual = entriesOf(store);
    // ASSERT leaves this helper on a mismatch, which keeps the index below in range. It works only
    // in a function returning void and does not end the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].key, expected[i].key) << "entry " << i;
        // Variants are equal only when they hold the same alternative, so an Int16 zero does not
        // pass for an Int32 zero. The expected lists therefore spell out the type of each number.
        EXPECT_TRUE(actual[i].value == expected[i].value) << "key " << expected[i].key;
    }
}

// The list is in writing order, with keys in lower case. Pictures and the mouse icon are not set,
// so their keys are missing altogether and not stored as empty values.
TEST_F(ButtonTest, FreshInstanceSavedAtOnce)
{
    host.setClientSize(100, 30);
    host.setAmbientDisplayNameValue("cmdOpen");
    button.InitProperties();
    PropertyStore store;
    button.WriteProperties(store);
    const FontDescription font{"MS Sans Serif", 8.25};
    expectEntries(store, {
                             {"btype", std::int32_t{2}},
                             {"tx", std::string("cmdOpen")},
                             {"enab", true},
                             {"font", font},
                             {"coltype", std::int32_t{1}},
                             {"focusr", true},
                             {"bcol", std::int32_t{0xC8D0D4}},
                             {"bcolo", std::int32_t{0xC8D0D4}},
                             {"fcol", std::int32_t{0}},
                             {"fcolo", std::int32_t{0}},
                             {"mcol", std::int32_t{0xC0C0C0}},
                             {"mptr", std::int16_t{0}},
                             {"umcol", true},
                             {"soft", false},
                             {"picpos", std::int32_t{0}},
                             {"ngrey", false},
                             {"fx", std::int32_t{0}},
                             {"hand", false},
                             {"check", false},
                             {"value", false},
                         });
}

// Saving must be free of side effects: no paint, no new layout, and no change notice that would
// tell the host the control needs saving again.
TEST_F(ButtonTest, SavingChangesNothing)
{
    showAt(100, 30);
    const ButtonState before = button.state();
    PropertyStore store;
    button.WriteProperties(store);
    EXPECT_TRUE(painter.states.empty());
    EXPECT_EQ(button.state().Caption, before.Caption);
    EXPECT_EQ(button.state().CaptionRect, before.CaptionRect);
    EXPECT_TRUE(host.calls({"propertyChanged"}).empty());
}

TEST_F(ButtonTest, LoadFromEmptyStoreTakesDefaults)
{
    host.setClientSize(100, 30);
    // The host's font is the default when the store has none, which is why Tahoma stays.
    // InitProperties, by contrast, starts with "MS Sans Serif".
    host.setFontValue({"Tahoma", 9});
    PropertyStore store;
    button.ReadProperties(store);
    const ButtonState& s = button.state();
    EXPECT_EQ(s.ButtonType, StyleDoubleBevel);
    EXPECT_EQ(s.Caption, "");
    EXPECT_EQ(s.Enabled, kTrue);
    EXPECT_EQ(host.currentFont().face, "Tahoma");
    EXPECT_EQ(s.ColorScheme, SchemeSystem);
    EXPECT_EQ(s.ShowFocusRect, kTrue);
    EXPECT_EQ(s.BackColor, 0xC8D0D4u);
    // Takes its default from BackColor, not from a constant of its own.
    EXPECT_EQ(s.BackOver, 0xC8D0D4u);
    EXPECT_EQ(s.ForeColor, 0u);
    EXPECT_EQ(s.ForeOver, 0u);
    EXPECT_EQ(s.MaskColor, 0xC0C0C0u);
    EXPECT_EQ(host.currentPointer(), 1); // "HAND" false rewrote it
    EXPECT_EQ(s.PictureNormal, nullptr);
    EXPECT_EQ(s.UseMaskColor, kTrue);
    EXPECT_EQ(s.SoftBevel, kFalse);
    EXPECT_EQ(s.PicturePosition, PicLeftOfCaption);
    EXPECT_EQ(s.UseGreyscale, kFalse);
    EXPECT_EQ(s.SpecialEffect, EffectNone);
    EXPECT_EQ(s.CheckBoxBehaviour, kFalse);
    EXPECT_EQ(s.Value, kFalse);
}

// The defaults for the over colours are the values just read, so BCOL and FCOL must be read before
// BCOLO and FCOLO. Reading them the other way round would pick up the colours from before the
// load.
TEST_F(ButtonTest, AbsentOverColoursFollowTheColoursJustLoaded)
{
    PropertyStore store;
    store.writeInt32("BCOL", 0x112233);
    store.writeInt32("FCOL", 0x445566);
    button.ReadProperties(store);
    EXPECT_EQ(button.BackOver(), 0x112233u);
    EXPECT_EQ(button.ForeOver(), 0x445566u);
}

// The missing colour is resolved once, at load time. Under SchemeCustom the face is derived from
// BackColor, so the later change of ButtonFace to 0x336699 has no effect; a stored system colour
// code would have followed it.
TEST_F(ButtonTest, AbsentBackColorIsTodaysFaceAsPlainRgb)
{
    host.setClientSize(100, 30);
    PropertyStore store;
    store.writeInt32("COLTYPE", SchemeCustom);
    button.ReadProperties(store);
    button.Show();
    EXPECT_EQ(button.BackColor(), 0xC8D0D4u);
    host.setSystemColor(SystemColor::ButtonFace, 0x336699);
    button.Refresh();
    EXPECT_EQ(button.state().FaceColor, 0xC8D0D4u);
}

TEST_F(ButtonTest, LoadDerivesNoColoursAndDrawsNothing)
{
    host.setClientSize(100, 30);
    PropertyStore store;
    store.writeText("TX", "&Save");
    store.writeBool("ENAB", false);
    button.ReadProperties(store);
    EXPECT_TRUE(painter.states.empty());
    // Still zero, because deriving the colours is left to Show.
    EXPECT_EQ(button.state().FaceColor, 0u);
    // After the keys: enabled flag, picture size, layout, access key.
    const auto tail = host.calls({"setEnabled", "drawContext", "setAccessKeys"});
    EXPECT_EQ(tail, (std::vector<std::string>{"setEnabled:false", "drawContext", "setAccessKeys",
                                              "setAccessKeys:s"}));
}

// One row for each value of HAND, with the pointer and icon it must force, whatever was stored for
// them.
struct HandCase {
    const char* name;
    bool hand;
    std::int16_t pointer;
    bool handIcon;
};

const HandCase kHandCases[] = {
    {"OffGivesArrowAndNoIcon", false, 1, false},
    {"OnGivesCustomHand", true, 99, true},
};

class HandLoadTest : public ButtonTest, public ::testing::WithParamInterface<HandCase> {};

// HAND is applied after MPTR and MICON and overrides both: the stored pointer 5 becomes 1 or 99,
// and the arrow picture gives way to no icon or the hand. This is also the one key here that
// reports a change to the host, so the notice appears even when HAND is false.
TEST_P(HandLoadTest, HandOverridesPointerAndIcon)
{
    platform::FakePictureLoader loader;
    loader.addSolid("res:arrow.png", 32, 32, 0);
    PropertyStore store(&loader);
    store.writeInt16("MPTR", 5);
    store.put({"MICON", PictureReference{"res:arrow.png"}, 0, false});
    store.writeBool("HAND", GetParam().hand);
    button.ReadProperties(store);
    EXPECT_EQ(host.currentPointer(), GetParam().pointer);
    EXPECT_EQ(host.currentIcon(), GetParam().handIcon ? button::handCursorPicture() : nullptr);
    EXPECT_EQ(host.calls({"propertyChanged"}), (std::vector<std::string>{"propertyChanged:HAND"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, HandLoadTest, ::testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandCursor, IsA32PixelIconWithAStoredReference)
{
    const platform::PictureRef hand = button::handCursorPicture();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->kind, platform::Picture::Kind::Icon);
    EXPECT_EQ(hand->width, 32);
    EXPECT_EQ(hand->height, 32);
    // The reference is what gets stored in place of the pixels, and reading recognises the hand by
    // it.
    EXPECT_EQ(hand->source, button::kHandCursorReference);
    EXPECT_EQ(hand->alpha[0], 0);
    EXPECT_EQ(hand->alpha[6], 255); // fingertip outline
}

// The hand is the button's own picture: stored and read back with no picture loader, wherever a
// picture is kept.
TEST_F(ButtonTest, StoredHandCursorReadsBackWithoutALoader)
{
    // Turning the hand on also makes it the mouse icon, so one save covers the icon and both
    // button pictures.
    button.setHandPointer(true);
    button.setPictureNormal(button::handCursorPicture());
    button.setPictureOver(button::handCursorPicture());
    PropertyStore saved;
    button.WriteProperties(saved);
    button::FakeButtonHost otherHost;
    button::FacetButton other(otherHost);
    other.ReadProperties(saved);
    // Picture references are compared as pointers, so loading must return the very object
    // handCursorPicture gives and not an equal copy.
    EXPECT_EQ(otherHost.currentIcon(), button::handCursorPicture());
    EXPECT_EQ(other.PictureNormal(), button::handCursorPicture());
    EXPECT_EQ(other.PictureOver(), button::handCursorPicture());
}

// Stored text may use lower-case keys, False for a boolean and the &H...& form for a colour. There
// is no bcolo key, so BackOver follows the loaded 0xD7D7D7.
TEST_F(ButtonTest, StoredKeysInLowerCaseAreFound)
{
    const StoredData data = StoredData::parse("[cmdAdd]\n"
                                              "btype=3\n"
                                              "tx=\"Add Item\"\n"
                                              "focusr=False\n"
                                              "bcol=&HD7D7D7&\n"
                                              "picpos=4\n");
    button.ReadProperties(*data.find("cmdAdd"));
    EXPECT_EQ(button.ButtonType(), StyleRoundedGradient);
    EXPECT_EQ(button.Caption(), "Add Item");
    EXPECT_FALSE(button.ShowFocusRect());
    EXPECT_EQ(button.BackColor(), 0xD7D7D7u);
    EXPECT_EQ(button.BackOver(), 0xD7D7D7u);
    EXPECT_EQ(button.PicturePosition(), PicBehindCaption);
}

// The key for PictureOver is PICH. Saved data depends on that spelling, so it cannot be renamed to
// match the property. PICN is missing because no normal picture is set.
TEST_F(ButtonTest, PictureOverIsStoredAsPich)
{
    PropertyStore store;
    button.setPictureOver(platform::FakePictureLoader::solidPicture(8, 8, 0, "res:over.png"));
    button.WriteProperties(store);
    EXPECT_TRUE(store.contains("PICH"));
    EXPECT_FALSE(store.contains("PICO"));
    EXPECT_FALSE(store.contains("PICN"));
}

// The text "yes" is not a boolean, so reading stops at enab. Keys before it are already applied
// and stay; coltype, which comes later, keeps the 0 from construction. The work after the keys is
// not reached either, so the host gets neither an enabled flag nor access keys. A caller that
// catches the error holds a partly loaded button.
TEST_F(ButtonTest, BadValueEndsLoadAtThatKey)
{
    host.setClientSize(100, 30);
    const StoredData data = StoredData::parse("[b]\n"
                                              "btype=7\n"
                                              "tx=\"Go\"\n"
                                              "enab=\"yes\"\n"
                                              "coltype=3\n");
    EXPECT_THROW(button.ReadProperties(*data.find("b")), platform::StoreError);
    EXPECT_EQ(button.ButtonType(), StyleThinRaised);
    EXPECT_EQ(button.Caption(), "Go");
    EXPECT_EQ(button.ColorScheme(), 0);
    EXPECT_TRUE(host.calls({"setEnabled", "setAccessKeys"}).empty());
}

// Sets every stored property away from its default.
void configure(FacetButton& button, platform::FakePictureLoader& loader)
{
    // Both pictures are registered first, so that the loads further down can find them.
    loader.addSolid("res:open.png", 32, 32, 0x00FFFF);
    loader.addSolid("file:pictures/over.png", 32, 32, 0xFF00FF);
    button.setButtonType(StyleFramedGradient);
    // Holds a quotation mark, a backslash, an ampersand and a line break, the characters that the
    // text format could damage if it did not escape them.
    button.setCaption("Say \"hi\"\\ &now\n");
    button.setEnabled(false);
    button.setFont({"Courier New", 9.75, 700, 2, true, true, true, true});
    button.setColorScheme(SchemeCustom);
    button.setShowFocusRect(false);
    // The high bit marks a system colour code. Codes are mixed with plain colours here so that
    // both forms are saved.
    button.setBackColor(0x8000000F);
    button.setBackOver(0x00123456);
    button.setForeColor(0x80000012);
    button.setForeOver(0x00ABCDEF);
    button.setMaskColor(0x00FF00FF);
    button.setPictureNormal(loader.load("res:open.png"));
    button.setPictureOver(loader.load("file:pictures/over.png"));
    button.setUseMaskColor(false);
    button.setSoftBevel(true);
    button.setPicturePosition(PicBelowCaption);
    button.setUseGreyscale(true);
    button.setSpecialEffect(7);
    // Also gives the host the hand icon and pointer 99, which is how the icon key comes to be
    // written.
    button.setHandPointer(true);
    button.setCheckBoxBehaviour(true);
    button.setValue(true);
}

TEST_F(ButtonTest, RoundTripThroughTheTextFormat)
{
    platform::FakePictureLoader loader;
    showAt(100, 30);
    configure(button, loader);
    StoredData saved(&loader);
    button.WriteProperties(saved.section("cmdOpen"));
    const std::string text = saved.serialize();

    button::FakeButtonHost otherHost;
    otherHost.setClientSize(100, 30);
    FacetButton other(otherHost);
    const StoredData loaded = StoredData::parse(text, &loader);
    // The section was written as "cmdOpen"; finding it in lower case shows that section names
    // ignore case.
    other.ReadProperties(*loaded.find("cmdopen"));

    const ButtonState& a = button.state();
    const ButtonState& b = other.state();
    EXPECT_EQ(b.ButtonType, a.ButtonType);
    EXPECT_EQ(b.Caption, a.Caption);
    EXPECT_EQ(b.Enabled, a.Enabled);
    EXPECT_EQ(otherHost.currentFont(), host.currentFont());
    EXPECT_EQ(b.ColorScheme, a.ColorScheme);
    EXPECT_EQ(b.ShowFocusRect, a.ShowFocusRect);
    // The code itself must survive, not the colour it stands for today, or the button would stop
    // following the system colours after a save.
    EXPECT_EQ(b.BackColor, 0x8000000Fu);
    EXPECT_EQ(b.BackOver, a.BackOver);
    EXPECT_EQ(b.ForeColor, 0x80000012u);
    EXPECT_EQ(b.ForeOver, a.ForeOver);
    EXPECT_EQ(b.MaskColor, a.MaskColor);
    EXPECT_EQ(otherHost.currentPointer(), 99);
    EXPECT_EQ(otherHost.currentIcon(), button::handCursorPicture());
    // Both buttons load through the same loader, so the same reference has to give the same
    // picture object.
    EXPECT_EQ(b.PictureNormal, a.PictureNormal);
    EXPECT_EQ(b.PictureOver, a.PictureOver);
    EXPECT_EQ(b.UseMaskColor, a.UseMaskColor);
    EXPECT_EQ(b.SoftBevel, a.SoftBevel);
    EXPECT_EQ(b.PicturePosition, a.PicturePosition);
    EXPECT_EQ(b.UseGreyscale, a.UseGreyscale);
    EXPECT_EQ(b.SpecialEffect, a.SpecialEffect);
    EXPECT_EQ(b.HandPointer, a.HandPointer);
    EXPECT_EQ(b.CheckBoxBehaviour, a.CheckBoxBehaviour);
    EXPECT_EQ(b.Value, a.Value);
    // The size is not stored; it is worked out again from the picture during the load.
    EXPECT_EQ(b.PictureWidth, 32);

    StoredData again(&loader);
    other.WriteProperties(again.section("cmdOpen"));
    // Saving the loaded button must give the same text. This catches what the field checks miss,
    // such as key order, hexadecimal form and escaping.
    EXPECT_EQ(again.serialize(), text);
}

// The list that tools set stored values by (facet-render) is what the button writes: every key,
// in its order, as its listed type.
TEST_F(ButtonTest, WritesEveryListedKeyAsItsListedType)
{
    platform::FakePictureLoader loader;
    showAt(100, 30);
    // Needed because unset pictures write no entry; on a fresh button the count would fall short
    // of the list.
    configure(button, loader);
    PropertyStore store;
    button.WriteProperties(store);
    // Stops the test on a mismatch, so that one index can be used for both lists below.
    ASSERT_EQ(store.entries().size(), kStoredKeys.size());
    for (std::size_t i = 0; i < kStoredKeys.size(); ++i) {
        const StoredKey& key = kStoredKeys[i];
        const PropertyStore::Entry& entry = store.entries()[i];
        // The list has the names in upper case and the store keeps them in lower case, so the name
        // is lowered before comparing.
        EXPECT_EQ(entry.key, platform::asciiLower(key.name));
        const StoredValue& v = entry.value;
        // Stays false unless a case proves the type. A StoredType added without a case here
        // therefore fails the test.
        bool typed = false;
        switch (key.type) {
        case StoredType::Int32:
            // Int32 and Colour hold the same C++ type. Only the hex flag tells them apart, so both
            // cases check it.
            typed = std::holds_alternative<std::int32_t>(v) && !entry.hex;
            break;
        case StoredType::Colour:
            typed = std::holds_alternative<std::int32_t>(v) && entry.hex;
            break;
        case StoredType::Int16:
            typed = std::holds_alternative<std::int16_t>(v);
            break;
        case StoredType::Bool:
            typed = std::holds_alternative<bool>(v);
            break;
        case StoredType::Text:
            typed = std::holds_alternative<std::string>(v);
            break;
        case StoredType::Font:
            typed = std::holds_alternative<FontDescription>(v);
            break;
        case StoredType::Picture:
            typed = std::holds_alternative<PictureReference>(v);
            break;
        }
        EXPECT_TRUE(typed) << key.name;
    }
}

} // namespace
} // namespace button
