// Bad stored data of a button: a value of the wrong type or out of range, a picture that cannot be
// loaded, or a file cut short. Each fails with a StoreError naming the key and line, ends the load
// at that key (keys before it keep their values, nothing after it runs), or, for numbers that fit
// their type but no value set, loads and draws in every state without fault.

#include "button/model/facet_button.h"
#include "button/render/facet_painter.h"
#include "button/testing/fake_button_host.h"
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "platform/testing/fake_picture_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hardening {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A button's stored data as the window keeps it, one key per line from line 2, in load order.
const std::vector<std::pair<std::string, std::string>> kStored = {
    {"btype", "5"},
    {"tx", "\"&Open\""},
    {"enab", "True"},
    {"font", "{face=\"MS Sans Serif\", size=8.25, weight=400, charset=0, bold=False, "
             "italic=False, underline=False, strikethrough=False}"},
    {"coltype", "2"},
    {"focusr", "True"},
    {"bcol", "&HD7D7D7&"},
    {"bcolo", "&HE0E0E0&"},
    {"fcol", "&H0&"},
    {"fcolo", "&HFF&"},
    {"mcol", "&HC0C0C0&"},
    {"mptr", "0"},
    {"micon", "picture(\"builtin:hand\")"},
    {"picn", "picture(\"res:open-folder.png\")"},
    {"pich", "picture(\"res:open-folder.png\")"},
    {"umcol", "True"},
    {"soft", "False"},
    {"picpos", "0"},
    {"ngrey", "False"},
    {"fx", "1"},
    {"hand", "False"},
    {"check", "False"},
    {"value", "True"},
};

// The stored data with one key's value replaced (none when key is empty).
std::string StoredText(const std::string& key = {}, const std::string& value = {})
{
    std::string text = "[cmdOpen]\n";
    for (const auto& [name, stored] : kStored) {
        // The value goes in exactly as given, so a row that wants text must bring its own quotes:
        // "\"3\"" gives btype="3", which is text, while 3 would give a valid integer. A key that
        // isn't in kStored replaces nothing and leaves the data intact.
        text += name + "=" + (name == key ? value : stored) + "\n";
    }
    return text;
}

// Line of a key in StoredText's output, counted from 1: btype is entry 0 and gives 2, picn is
// entry 13 and gives 15. A key that isn't in kStored gives 25, one past the last key's line, so a
// misspelt row fails its line check.
int LineOf(const std::string& key)
{
    const auto found = std::find_if(kStored.begin(), kStored.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    return int(found - kStored.begin()) + 2;
}

// Loads a button from stored text on a fake host and draws it with the real painter. A test calls
// load first and then drawEverything, which works on whatever state the load left.
class StoredDataTest : public ::testing::Test {
protected:
    StoredDataTest()
    {
        // The picn and pich values of kStored name this picture. The loader refuses a name it
        // doesn't know, so without this line even the unaltered data would fail at picn.
        m_loader.addSolid("res:open-folder.png", 32, 32, 0xC0C0C0);
        m_host.setClientSize(75, 40);
        m_button.setPainter(&m_painter);
    }

    // Parses the text and loads the button from its section; rethrows the StoreError.
    void load(const std::string& text)
    {
        // The section must exist, because find's result is dereferenced unchecked; StoredText
        // always writes its header. The parsed data lives only until this function returns.
        const platform::StoredData data = platform::StoredData::parse(text, &m_loader);
        m_button.ReadProperties(*data.find("cmdOpen"));
    }

    // Shows the button and draws it in every state it can be in.
    void drawEverything()
    {
        // The size comes from the client area set in the constructor, so Resize goes before the
        // first drawing.
        m_button.Resize();
        m_button.Show();
        // Two enabled states, two pointer states and two button states make eight drawings. The
        // flags are written straight into the state, so combinations are reached without
        // simulating any input.
        for (const bool enabled : {true, false}) {
            m_button.state().Enabled = enabled ? button::kTrue : button::kFalse;
            for (const bool over : {false, true}) {
                m_button.state().IsOver = over ? button::kTrue : button::kFalse;
                m_button.Redraw(button::StateUp, true);
                m_button.Redraw(button::StateDown, true);
            }
        }
    }

    // The button is built on the host and holds a pointer to the painter, so it's declared last:
    // members are destroyed in reverse order, and the button goes first.
    platform::FakePictureLoader m_loader;
    button::FakeButtonHost m_host;
    button::FacetPainter m_painter;
    button::FacetButton m_button{m_host};
};

TEST_F(StoredDataTest, TheStoredDataAsWrittenLoads)
{
    // The baseline for the tests below: if the unaltered data didn't load, a failing row would
    // prove nothing about its own value. ButtonType comes from the first key and Value from the
    // last, so the two together show that the load ran from end to end.
    load(StoredText());
    EXPECT_EQ(m_button.state().ButtonType, 5);
    EXPECT_EQ(m_button.state().Value, button::kTrue);
    drawEverything();
}

// One stored value that parses but that ReadProperties must refuse. The value is written as it
// stands in the stored text, and the problem need only be a part of the error's message.
struct FailingKey {
    const char* name;
    const char* key;
    const char* value;
    const char* problem;
};

class FailingKeyTest : public StoredDataTest, public ::testing::WithParamInterface<FailingKey> {};

TEST_P(FailingKeyTest, EndsTheLoadAtThatKey)
{
    const FailingKey& row = GetParam();
    // Parsing stays outside the try block on purpose: these values are well formed, so a
    // StoreError thrown here would escape and fail the test. Only ReadProperties may refuse them.
    const platform::StoredData data =
        platform::StoredData::parse(StoredText(row.key, row.value), &m_loader);
    try {
        m_button.ReadProperties(*data.find("cmdOpen"));
        FAIL() << "the load did not fail";
    } catch (const platform::StoreError& error) {
        EXPECT_EQ(error.key(), row.key);
        EXPECT_EQ(error.line(), LineOf(row.key));
        EXPECT_THAT(error.what(), HasSubstr(row.problem));
    }
    // btype is the first key, so in its own row there is no earlier key whose value could have
    // been kept.
    if (std::string(row.key) != "btype") {
        EXPECT_EQ(m_button.state().ButtonType, 5) << "a key before the failure lost its value";
    }
    // The stored value is True and is the last key, so kFalse here means that the load stopped
    // before it or, in the row for value itself, at it.
    EXPECT_EQ(m_button.state().Value, button::kFalse) << "the last key was loaded";
    EXPECT_THAT(m_host.calls({"setEnabled", "setAccessKeys"}), IsEmpty())
        << "the steps after the keys ran";
}

constexpr const char* kNotInteger = "expected an integer, found text";
constexpr const char* kNotBoolean = "expected a boolean, found text";
constexpr const char* kNotPicture = "expected a picture, found text";

// The first 23 rows give each key of kStored, in load order, a value of the wrong type; a key
// added there needs a row here too. The last three have the right type but can't be used: two
// pictures that don't load, and 40000, which is above the 16-bit maximum of 32767.
INSTANTIATE_TEST_SUITE_P(
    BadInput, FailingKeyTest,
    ::testing::Values(
        FailingKey{"btypeOfAnotherType", "btype", "\"3\"", kNotInteger},
        FailingKey{"txOfAnotherType", "tx", "5", "expected text, found an integer"},
        FailingKey{"enabOfAnotherType", "enab", "\"True\"", kNotBoolean},
        FailingKey{"fontOfAnotherType", "font", "True", "expected a font, found a boolean"},
        FailingKey{"coltypeOfAnotherType", "coltype", "\"2\"", kNotInteger},
        FailingKey{"focusrOfAnotherType", "focusr", "\"x\"", kNotBoolean},
        FailingKey{"bcolOfAnotherType", "bcol", "\"red\"", kNotInteger},
        FailingKey{"bcoloOfAnotherType", "bcolo", "\"red\"", kNotInteger},
        FailingKey{"fcolOfAnotherType", "fcol", "\"red\"", kNotInteger},
        FailingKey{"fcoloOfAnotherType", "fcolo", "\"red\"", kNotInteger},
        FailingKey{"mcolOfAnotherType", "mcol", "\"red\"", kNotInteger},
        FailingKey{"mptrOfAnotherType", "mptr", "\"hand\"", kNotInteger},
        FailingKey{"miconOfAnotherType", "micon", "\"res:open-folder.png\"", kNotPicture},
        FailingKey{"picnOfAnotherType", "picn", "\"res:open-folder.png\"", kNotPicture},
        FailingKey{"pichOfAnotherType", "pich", "{face=\"x\", size=8}",
                   "expected a picture, found a font"},
        FailingKey{"umcolOfAnotherType", "umcol", "\"x\"", kNotBoolean},
        FailingKey{"softOfAnotherType", "soft", "\"x\"", kNotBoolean},
        FailingKey{"picposOfAnotherType", "picpos", "\"left\"", kNotInteger},
        FailingKey{"ngreyOfAnotherType", "ngrey", "\"x\"", kNotBoolean},
        FailingKey{"fxOfAnotherType", "fx", "\"x\"", kNotInteger},
        FailingKey{"handOfAnotherType", "hand", "\"x\"", kNotBoolean},
        FailingKey{"checkOfAnotherType", "check", "\"x\"", kNotBoolean},
        FailingKey{"valueOfAnotherType", "value", "picture(\"res:open-folder.png\")",
                   "expected a boolean, found a picture"},
        // Loaded through the picture loader, which knows no such picture.
        FailingKey{"picnNotLoadable", "picn", "picture(\"res:missing.png\")",
                   "cannot load picture \"res:missing.png\""},
        FailingKey{"pichFileMissing", "pich", "picture(\"file:/no/such/picture.png\")",
                   "cannot load picture \"file:/no/such/picture.png\""},
        // Fits 32 bits, not the 16 of the pointer shape.
        FailingKey{"mptrPast16Bits", "mptr", "40000",
                   "40000 is out of range for a 16-bit integer"}),
    [](const auto& info) { return std::string(info.param.name); });

// One value that the parser itself must refuse, before any button is involved.
struct Unreadable {
    const char* name;
    const char* key;
    const char* value;
    const char* problem;
};

class UnreadableValueTest : public StoredDataTest,
                            public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableValueTest, FailsToParseNamingKeyAndLine)
{
    const Unreadable& row = GetParam();
    try {
        // No button reads the data here, so the error can only come from parsing; it must still
        // carry the key and the line.
        platform::StoredData::parse(StoredText(row.key, row.value), &m_loader);
        FAIL() << "the stored data parsed";
    } catch (const platform::StoreError& error) {
        EXPECT_EQ(error.key(), row.key);
        EXPECT_EQ(error.line(), LineOf(row.key));
        EXPECT_THAT(error.what(), HasSubstr(row.problem));
    }
}

// Most limits are missed by one: 2147483648 and -2147483649 lie just outside 32 signed bits, 256
// just past a byte. OddNumberTest loads the values just inside, such as 2147483647 and
// -2147483648. The colour has nine hexadecimal digits and needs 33 bits.
INSTANTIATE_TEST_SUITE_P(
    BadInput, UnreadableValueTest,
    ::testing::Values(
        Unreadable{"IntegerPast32Bits", "btype", "2147483648", "out of range for a 32-bit value"},
        Unreadable{"IntegerBelow32Bits", "picpos", "-2147483649",
                   "out of range for a 32-bit value"},
        Unreadable{"ColourPast32Bits", "bcol", "&H123456789&", "out of range for 32 bits"},
        Unreadable{"FractionalInteger", "fx", "1.5", "bad number"},
        Unreadable{"FontSizeZero", "font", "{face=\"x\", size=0}", "font size 0 is out of range"},
        Unreadable{"FontSizeHuge", "font", "{face=\"x\", size=1e9}", "is out of range"},
        Unreadable{"FontWeightPastItsRange", "font", "{face=\"x\", size=8, weight=1001}",
                   "out of range for a font weight"},
        Unreadable{"FontCharsetPastAByte", "font", "{face=\"x\", size=8, charset=256}",
                   "out of range for a character set"},
        Unreadable{"EmptyPictureReference", "picn", "picture(\"\")", "empty picture reference"}),
    [](const auto& info) { return std::string(info.param.name); });

// A row has no name of its own; the test's name is built from the key and the value.
struct OddNumber {
    const char* key;
    const char* value;
};

class OddNumberTest : public StoredDataTest, public ::testing::WithParamInterface<OddNumber> {};

// Numbers that fit their type but name no style, scheme, position or effect are stored as given;
// the button must still draw in every state.
TEST_P(OddNumberTest, LoadsAndDrawsInEveryState)
{
    // A StoreError isn't caught here, so a number that the load refuses fails the test.
    load(StoredText(GetParam().key, GetParam().value));
    drawEverything();
    EXPECT_EQ(m_host.surface().width(), 75);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, OddNumberTest,
    ::testing::Values(OddNumber{"btype", "0"}, OddNumber{"btype", "-1"}, OddNumber{"btype", "15"},
                      OddNumber{"btype", "2147483647"}, OddNumber{"btype", "-2147483648"},
                      OddNumber{"coltype", "0"}, OddNumber{"coltype", "-7"},
                      OddNumber{"coltype", "2147483647"}, OddNumber{"picpos", "-1"},
                      OddNumber{"picpos", "5"}, OddNumber{"picpos", "-2147483648"},
                      OddNumber{"fx", "-1"}, OddNumber{"fx", "4"}, OddNumber{"fx", "2147483647"},
                      OddNumber{"mptr", "-32768"}, OddNumber{"mptr", "32767"},
                      OddNumber{"bcol", "&HFFFFFFFF&"}, OddNumber{"bcolo", "&H80000063&"},
                      OddNumber{"fcol", "-1"}, OddNumber{"mcol", "&H7FFFFFFF&"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes an underscore: coltype with -7 gives coltype__7. Names must also be unique, so
        // two values of one key may not differ in punctuation alone.
        std::string value = info.param.value;
        std::replace_if(
            value.begin(), value.end(), [](char c) { return !std::isalnum(c); }, '_');
        return std::string(info.param.key) + "_" + value;
    });

// Every cut of the stored data, at every byte: either a StoreError naming a line of the text that
// is there, or a load that leaves the button drawable (a store missing keys uses their defaults).
TEST_F(StoredDataTest, CutShortAtAnyByteFailsCleanlyOrLoads)
{
    const std::string whole = StoredText();
    // The bounds are inclusive: length 0 is the empty text and the last pass is the whole data.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        // Each cut gets its own host and button, so nothing loaded from an earlier cut can hide a
        // key that this one lacks. The host is declared first because it must outlive the button.
        button::FakeButtonHost host;
        host.setClientSize(75, 40);
        button::FacetButton fresh(host);
        fresh.setPainter(&m_painter);
        try {
            const platform::StoredData data = platform::StoredData::parse(cut, &m_loader);
            const platform::PropertyStore* store = data.find("cmdOpen");
            // A cut inside the header can leave no cmdOpen section, and find then returns null. An
            // empty store takes its place, so that the button loads from defaults alone.
            fresh.ReadProperties(store ? *store : platform::PropertyStore(&m_loader));
            fresh.Resize();
            fresh.Show();
            fresh.Redraw(button::StateDown, true);
        } catch (const platform::StoreError& error) {
            const int lines = int(std::count(cut.begin(), cut.end(), '\n')) + 1;
            EXPECT_GE(error.line(), 1);
            EXPECT_LE(error.line(), lines);
        }
        // The checks above don't end the test themselves, so this stops at the first bad cut
        // instead of repeating much the same failure for the longer ones.
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace hardening
