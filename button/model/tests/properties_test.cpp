/*
 * Writes FacetButton properties against a fake host and a recording painter, then compares the log
 * of steps with an exact list, so the order of deriving, layout, painting and notifying is pinned
 * as well as the result. One table feeds a parameterised test; the single tests after it cover
 * design mode, suppressed drawing, failing host calls, fonts, cursors and stored values. Button,
 * host, painter and log come from the shared fixture. A test that sets something up first clears
 * the log before the write it is about.
 */
#include "button/model/hand_cursor.h"
#include "button/model/tests/button_fixture.h"
#include "platform/testing/fake_picture_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace button {
namespace {

using Steps = std::vector<std::string>;

// The last argument is the name the host log prints for the picture, which is why the MouseIcon
// case expects setMouseIcon:res:p.png.
platform::PictureRef picture()
{
    return platform::FakePictureLoader::solidPicture(16, 16, 0xFF, "res:p.png");
}

// One property write with its complete log. Cases that need no preparation leave arrange as {},
// which the test checks for before calling it.
struct OrderCase {
    // Becomes part of the GoogleTest name, so it has to be unique in the table and hold letters
    // and digits only.
    const char* name;
    std::function<void(FacetButton&)> arrange; // before the log is cleared
    // Called without a check, so it must be set: an empty std::function throws
    // std::bad_function_call.
    std::function<void(FacetButton&)> act;
    // Compared as a whole; a step that is extra, missing or out of place fails the case.
    Steps expected;
};

// Run mode, scheme 1, shown at 100 x 30. The last drawing was pushed, so a
// redraw "as last" shows up as paint:2 and a redraw up as paint:0.
const std::vector<OrderCase> kOrderCases = {
    {"BackColor",
     {},
     [](FacetButton& b) { b.setBackColor(0x123456); },
     {"userMode", "derive", "paint:2", "notify:BCOL"}},
    {"BackOver",
     {},
     [](FacetButton& b) { b.setBackOver(0x123456); },
     {"derive", "paint:2", "notify:BCOLO"}},
    {"ForeColor",
     {},
     [](FacetButton& b) { b.setForeColor(0x123456); },
     {"userMode", "derive", "paint:2", "notify:FCOL"}},
    {"ForeOver",
     {},
     [](FacetButton& b) { b.setForeOver(0x123456); },
     {"derive", "paint:2", "notify:FCOLO"}},
    {"MaskColor",
     {},
     [](FacetButton& b) { b.setMaskColor(0x123456); },
     {"derive", "paint:2", "notify:MCOL"}},
    {"ButtonTypeDoesNotDerive",
     {},
     [](FacetButton& b) { b.setButtonType(StyleOutlinedBevel); },
     {"userMode", "resize", "layout", "shape", "paint:0", "notify:BTYPE"}},
    {"ButtonTypeTransparentCaptures",
     {},
     [](FacetButton& b) { b.setButtonType(StyleTransparent); },
     {"userMode", "capture", "resize", "layout", "shape", "paint:0", "notify:BTYPE"}},
    {"ButtonTypeTransparentWithRefreshOffSkipsCapture",
     [](FacetButton& b) { b.DisableRefresh(); },
     [](FacetButton& b) { b.setButtonType(StyleTransparent); },
     {"userMode", "resize", "layout", "shape", "notify:BTYPE"}},
    {"Caption",
     {},
     [](FacetButton& b) { b.setCaption("&Go"); },
     {"accessKey", "layout", "paint:0", "notify:TX"}},
    {"Enabled",
     {},
     [](FacetButton& b) { b.setEnabled(false); },
     {"paint:0", "setEnabled:false", "notify:ENAB"}},
    {"Font",
     {},
     [](FacetButton& b) {
         // Replaces the whole font, so the log shows the new name and size. The single attribute
         // writes below start from the host's present font: bold alone still gives MS Sans Serif
         // 8.25.
         b.setFont({"Arial", 10});
     },
     {"setFont:Arial 10", "layout", "paint:0", "notify:FONT"}},
    {"FontBoldNotifiesNothing",
     {},
     [](FacetButton& b) { b.setFontBold(true); },
     {"setFont:MS Sans Serif 8.25 bold", "layout", "paint:0"}},
    {"FontItalicNotifiesNothing",
     {},
     [](FacetButton& b) { b.setFontItalic(true); },
     {"setFont:MS Sans Serif 8.25 italic", "layout", "paint:0"}},
    {"FontUnderlineNotifiesNothing",
     {},
     [](FacetButton& b) { b.setFontUnderline(true); },
     {"setFont:MS Sans Serif 8.25 underline", "layout", "paint:0"}},
    {"FontSizeNotifiesNothing",
     {},
     [](FacetButton& b) { b.setFontSize(12); },
     {"setFont:MS Sans Serif 12", "layout", "paint:0"}},
    {"FontNameNotifiesNothing",
     {},
     [](FacetButton& b) { b.setFontName("Arial"); },
     {"setFont:Arial 8.25", "layout", "paint:0"}},
    {"ColorSchemeRedrawsUp",
     {},
     [](FacetButton& b) { b.setColorScheme(SchemeSystem); },
     {"derive", "paint:0", "notify:COLTYPE"}},
    {"ShowFocusRect",
     {},
     [](FacetButton& b) { b.setShowFocusRect(false); },
     {"paint:2", "notify:FOCUSR"}},
    {"MousePointer",
     {},
     [](FacetButton& b) { b.setMousePointer(11); },
     {"setMousePointer:11", "notify:MPTR"}},
    {"MouseIcon",
     {},
     [](FacetButton& b) { b.setMouseIcon(picture()); },
     {"setMouseIcon:res:p.png", "notify:MICON"}},
    {"HandPointerOn",
     {},
     [](FacetButton& b) { b.setHandPointer(true); },
     {"setMouseIcon:builtin:hand", "setMousePointer:99", "notify:HAND"}},
    {"HandPointerOff",
     {},
     [](FacetButton& b) { b.setHandPointer(false); },
     {"setMouseIcon:none", "setMousePointer:1", "notify:HAND"}},
    {"SoftBevel",
     {},
     [](FacetButton& b) { b.setSoftBevel(true); },
     {"derive", "paint:2", "notify:SOFT"}},
    {"PictureNormal",
     {},
     [](FacetButton& b) { b.setPictureNormal(picture()); },
     {"pictureSize", "layout", "paint:2", "notify:PICN"}},
    {"PictureOverWhileAway",
     {},
     [](FacetButton& b) { b.setPictureOver(picture()); },
     {"notify:PICO"}},
    {"PictureOverWhileOver",
     [](FacetButton& b) { b.state().IsOver = kTrue; },
     [](FacetButton& b) { b.setPictureOver(picture()); },
     {"paint:2", "notify:PICO"}},
    {"PicturePositionNotifiesFirst",
     {},
     [](FacetButton& b) { b.setPicturePosition(2); },
     {"notify:PICPOS", "layout", "paint:2"}},
    {"UseMaskColorWithoutPicture",
     {},
     [](FacetButton& b) { b.setUseMaskColor(false); },
     {"notify:UMCOL"}},
    {"UseMaskColorWithPicture",
     [](FacetButton& b) { b.setPictureNormal(picture()); },
     [](FacetButton& b) { b.setUseMaskColor(false); },
     {"paint:2", "notify:UMCOL"}},
    {"UseGreyscaleWithoutPicture",
     {},
     [](FacetButton& b) { b.setUseGreyscale(true); },
     {"notify:NGREY"}},
    {"UseGreyscaleWithPicture",
     [](FacetButton& b) { b.setPictureNormal(picture()); },
     [](FacetButton& b) { b.setUseGreyscale(true); },
     {"paint:2", "notify:NGREY"}},
    {"SpecialEffect",
     {},
     [](FacetButton& b) { b.setSpecialEffect(EffectEngraved); },
     {"paint:2", "notify:FX"}},
    {"CheckBoxBehaviour",
     {},
     [](FacetButton& b) { b.setCheckBoxBehaviour(true); },
     {"paint:2", "notify:CHECK"}},
    {"ValueWithoutCheckBox", {}, [](FacetButton& b) { b.setValue(true); }, {"notify:VALUE"}},
    {"ValueWithCheckBoxDrawsPushed",
     [](FacetButton& b) { b.state().CheckBoxBehaviour = kTrue; },
     [](FacetButton& b) { b.setValue(true); },
     {"paint:2", "notify:VALUE"}},
    {"Refresh", {}, [](FacetButton& b) { b.Refresh(); }, {"derive", "layout", "paint:2"}},
    {"RefreshTransparentCapturesFirst",
     [](FacetButton& b) { b.state().ButtonType = 11; },
     [](FacetButton& b) { b.Refresh(); },
     {"capture", "derive", "layout", "paint:2"}},
};

class PropertyOrderTest : public ButtonTest, public ::testing::WithParamInterface<OrderCase> {};

// Runs one table row: show, prepare, clear the log, write, compare.
TEST_P(PropertyOrderTest, StepsInOrder)
{
    showAt(100, 30);
    // Has to follow showAt, whose own drawing records the up state. It is written straight into
    // the record, so nothing is painted here.
    button.state().LastState = StateDown;
    if (GetParam().arrange) {
        GetParam().arrange(button);
    }
    // Drops what arrange logged. In UseMaskColorWithPicture, for example, setPictureNormal has
    // just laid out, painted and notified PICN, none of which belongs to the write under test.
    forget();
    GetParam().act(button);
    EXPECT_EQ(steps(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PropertyOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In design mode a write to a normal colour is copied to its hover colour as well, so 0x112233
// arrives in both BackColor and BackOver. The mode is asked for during the write, which is the
// userMode step in the table.
TEST_F(ButtonTest, BackColorInDesignModeAlsoSetsBackOver)
{
    showAt(100, 30);
    host.setUserMode(false);
    button.setBackColor(0x112233);
    button.setForeColor(0x445566);
    EXPECT_EQ(button.BackOver(), 0x112233u);
    EXPECT_EQ(button.ForeOver(), 0x445566u);
}

TEST_F(ButtonTest, BackColorAtRunTimeKeepsBackOver)
{
    showAt(100, 30);
    // Read back rather than spelled out, so the test holds whatever hover colours the button
    // starts with.
    const OleColor backOver = button.BackOver();
    const OleColor foreOver = button.ForeOver();
    button.setBackColor(0x112233);
    button.setForeColor(0x445566);
    EXPECT_EQ(button.BackOver(), backOver);
    EXPECT_EQ(button.ForeOver(), foreOver);
}

// Choosing the etched style in design mode also changes the host's font. The bold font goes in
// before the layout, so the caption is measured with it, and it brings no layout or paint of its
// own: the log holds one of each.
TEST_F(ButtonTest, EtchedInDesignModeTurnsFontBold)
{
    showAt(100, 30);
    host.setUserMode(false);
    forget();
    button.setButtonType(StyleEtched);
    EXPECT_TRUE(host.currentFont().bold);
    EXPECT_EQ(steps(), (Steps{"userMode", "setFont:MS Sans Serif 8.25 bold", "resize", "layout",
                              "shape", "paint:0", "notify:BTYPE"}));
}

// The same write in run mode must leave the font alone, since the bold is applied in design mode
// only.
TEST_F(ButtonTest, EtchedAtRunTimeKeepsFont)
{
    showAt(100, 30);
    button.setButtonType(StyleEtched);
    EXPECT_FALSE(host.currentFont().bold);
}

// BrightFaceColor depends on the button style, yet a style write does not derive colours. The old
// value therefore stays until some other write derives them.
TEST_F(ButtonTest, ButtonTypeLeavesBrightFaceUntilNextDerivation)
{
    showAt(100, 30);
    button.setColorScheme(SchemeCustom);
    button.setBackColor(0x408080);
    // Each byte of the back colour has gained 0x30: 0x40 gives 0x70 and 0x80 gives 0xB0.
    EXPECT_EQ(button.state().BrightFaceColor, 0x70B0B0u);
    button.setButtonType(StyleRoundedGradient);
    EXPECT_EQ(button.state().BrightFaceColor, 0x70B0B0u);
    // Written only because this setter derives the colours; the bevel itself is not what is
    // tested.
    button.setSoftBevel(false);
    // For the rounded gradient style the top byte gains just 0x10, so 0x40 gives 0x50, while the
    // other two still go from 0x80 to 0xB0.
    EXPECT_EQ(button.state().BrightFaceColor, 0x50B0B0u);
}

// DisableRefresh holds back painting while the writes themselves are stored. The held-back redraws
// must not touch the record either, because Refresh draws in the state found there.
TEST_F(ButtonTest, WritesBetweenDisableRefreshAndRefreshDrawOnceInLastState)
{
    showAt(100, 30);
    button.Redraw(StateDown, true);
    // A copy, not a reference, which would follow the record and make the later comparison pass by
    // itself.
    const std::string lastCaption = button.state().LastCaption;
    forget();
    button.DisableRefresh();
    button.setCaption("Other");
    button.setBackOver(0x123456);
    button.setEnabled(false);
    button.setButtonType(StyleOutlinedBevel);
    EXPECT_TRUE(painter.states.empty());
    EXPECT_EQ(button.state().LastState, StateDown);
    EXPECT_EQ(button.state().LastCaption, lastCaption);
    button.Refresh();
    // Caption, Enabled and ButtonType writes ask for the up state when drawing is on. None of
    // those requests was recorded, so the one drawing is still pushed, and it carries the new
    // caption.
    EXPECT_EQ(painter.states, (std::vector<std::uint8_t>{StateDown}));
    EXPECT_EQ(painter.captions, (std::vector<std::string>{"Other"}));
}

// Value alone is stored without a drawing. Turning the check box behaviour on then redraws as
// last, which is up here, and the stored Value turns that into pushed.
TEST_F(ButtonTest, ValueShowsPushedOnceCheckBoxBehaviourIsOn)
{
    showAt(100, 30);
    button.setValue(true);
    EXPECT_TRUE(painter.states.empty());
    button.setCheckBoxBehaviour(true);
    EXPECT_EQ(painter.states, (std::vector<std::uint8_t>{StateDown}));
}

TEST_F(ButtonTest, FailedHostCallKeepsWhatWasStored)
{
    showAt(100, 30);
    // The write runs paint, host setEnabled, notify, so this failure falls between the drawing and
    // the notification.
    host.failOn("setEnabled");
    EXPECT_THROW(button.setEnabled(false), button::HostError);
    // The new value is stored before the host is called and is not rolled back when the call
    // throws.
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(painter.states.size(), 1u); // the redraw before the failing step ran
    EXPECT_TRUE(host.calls({"propertyChanged"}).empty());
}

// A caption write stores the text, sets the access key, lays out, paints and notifies. Failing the
// draw context breaks the layout, so the first two steps stay done and the last two never happen.
TEST_F(ButtonTest, FailedLayoutStopsCaptionWrite)
{
    showAt(100, 30);
    host.failOn("drawContext");
    EXPECT_THROW(button.setCaption("&New"), button::HostError);
    EXPECT_EQ(button.Caption(), "&New");
    // The letter after the ampersand, in lower case: "&New" gives "n".
    EXPECT_EQ(host.accessKeys(), "n");
    EXPECT_TRUE(painter.states.empty());
    EXPECT_TRUE(host.calls({"propertyChanged"}).empty());
}

// Unlike the other setters tested with failures, this one swallows them and carries on with its
// next step.
TEST_F(ButtonTest, MouseIconIgnoresEveryError)
{
    showAt(100, 30);
    host.failOn("setMouseIcon");
    host.failOn("propertyChanged");
    EXPECT_NO_THROW(button.setMouseIcon(picture()));
    // A failing call is still logged, so the second entry shows that the notification was tried
    // after the icon had already failed.
    EXPECT_EQ(host.calls({"setMouseIcon", "propertyChanged"}),
              (Steps{"setMouseIcon:res:p.png", "propertyChanged:MICON"}));
}

// The pointer shape must fit a signed 16-bit value, -32768 to 32767. The check comes before the
// host is called, so a rejected shape leaves no trace in the log.
TEST_F(ButtonTest, MousePointerOutside16BitsOverflowsBeforeAnyChange)
{
    showAt(100, 30);
    for (const std::int32_t shape : {32768, -32769, 100000}) {
        // Cleared in each round so that the empty log speaks for this shape alone.
        forget();
        EXPECT_THROW(button.setMousePointer(shape), OverflowError) << shape;
        EXPECT_TRUE(host.calls().empty());
    }
    // The lowest value that still fits, next to the rejected -32769.
    button.setMousePointer(-32768);
    EXPECT_EQ(button.MousePointer(), -32768);
}

TEST_F(ButtonTest, FontSizeReadsRoundedHalfToEven)
{
    // The halves decide the rule: 8.5 gives 8 where rounding half up would give 9, and 9.5 gives
    // 10 where cutting off would give 9.
    for (const auto& [size, expected] :
         std::vector<std::pair<double, int>>{{8.25, 8}, {9.75, 10}, {8.5, 8}, {9.5, 10}}) {
        platform::FontDescription font = host.currentFont();
        font.sizePoints = size;
        // Puts the font into the host directly, past the button's setters, to show that FontSize
        // reads from the host.
        host.setFontValue(font);
        EXPECT_EQ(button.FontSize(), expected) << size;
    }
}

// The button's font properties read and write the host's font. Each setter changes one attribute
// and keeps the rest, so bold, italic and underline survive the later name and size writes.
TEST_F(ButtonTest, FontAttributesAreTheHostsFont)
{
    showAt(100, 30);
    button.setFontBold(true);
    button.setFontItalic(true);
    button.setFontUnderline(true);
    button.setFontName("Tahoma");
    button.setFontSize(11);
    EXPECT_TRUE(button.FontBold());
    EXPECT_TRUE(button.FontItalic());
    EXPECT_TRUE(button.FontUnderline());
    EXPECT_EQ(button.FontName(), "Tahoma");
    EXPECT_EQ(button.FontSize(), 11);
    EXPECT_EQ(button.Font(), host.currentFont());
    button.setFontBold(false);
    // Clearing bold must reset the numeric weight too, or the flag and the weight would disagree.
    EXPECT_EQ(host.currentFont().weight, 400);
}

TEST_F(ButtonTest, BoldFontLaysCaptionOutWider)
{
    showAt(100, 30);
    button.setCaption("Save");
    // Four characters at 6 pixels each; in bold they take 7 each, hence 28 below. The second
    // figure also proves that a font write lays the caption out again.
    EXPECT_EQ(button.state().CaptionWidth, 24);
    button.setFontBold(true);
    EXPECT_EQ(button.state().CaptionWidth, 28);
}

TEST_F(ButtonTest, HandPointerInstallsTheHandCursor)
{
    showAt(100, 30);
    button.setHandPointer(true);
    EXPECT_EQ(host.currentIcon(), button::handCursorPicture());
    EXPECT_EQ(host.currentPointer(), 99);
    EXPECT_TRUE(button.HandPointer());
    // Switching off removes the icon and sets pointer 1, in the same order as switching on: icon
    // first, then pointer.
    button.setHandPointer(false);
    EXPECT_EQ(host.currentIcon(), nullptr);
    EXPECT_EQ(host.currentPointer(), 1);
}

// True is kept as -1, all bits set, in the state's number fields. Code that writes or compares
// these fields must use kTrue and kFalse, as a plain 1 would not equal a stored true.
TEST_F(ButtonTest, BooleansAreStoredAsMinusOne)
{
    showAt(100, 30);
    button.setCheckBoxBehaviour(true);
    button.setValue(true);
    button.setSoftBevel(true);
    EXPECT_EQ(button.state().CheckBoxBehaviour, -1);
    EXPECT_EQ(button.state().Value, -1);
    EXPECT_EQ(button.state().SoftBevel, -1);
    button.setValue(false);
    EXPECT_EQ(button.state().Value, 0);
}

// These two can be read before the button has been shown; Version needs no button at all.
TEST_F(ButtonTest, ReadOnlyProperties)
{
    host.setWindowHandleValue(0x1234);
    EXPECT_EQ(button.hwnd(), 0x1234u);
    EXPECT_EQ(FacetButton::Version(), "2.0.6 B");
}

} // namespace
} // namespace button
