/*
 * Pins the pixel positions of the button's caption, picture, focus rectangle and window shape,
 * along with size rounding and the access key. Tests built on ButtonTest give a fake host a client
 * size, let a setter or Resize recompute the geometry, and read the result from button.state() or
 * from the shape handed to the host. The PlacePicture tests use no host and fill a ButtonState by
 * hand, so the inputs of each sum are in view. Expected values are exact, so a change in rounding
 * or in the order of steps fails here.
 */
#include "button/model/geometry.h"

#include "button/model/tests/button_fixture.h"
#include "platform/testing/fake_picture_loader.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace button {
namespace {

using platform::FakePictureLoader;
using platform::Rect;

// Sized so that "Open" measures 40 x 13.
class LayoutTest : public ButtonTest {
protected:
    // Ten pixels a character makes "Open" 4 x 10 = 40 wide. The fixture's own font gives 24 for
    // the same word, so widths from this class do not carry over to tests that use ButtonTest
    // directly.
    LayoutTest() { host.setFontMetrics(10, 13, 10, 11); }

    void showOpen(int width, int height)
    {
        // Must come before showAt, because initialising the button takes its caption from this
        // name.
        host.setAmbientDisplayNameValue("Open");
        showAt(width, height);
    }
};

// Text is measured from (1, 1) to (1, 1, 41, 14), then moved by half the remaining space with the
// fraction dropped: (100 - 41) / 2 = 29 and (30 - 14) / 2 = 8, which gives (30, 9). The pressed
// rectangle is that one moved by (1, 1).
TEST_F(LayoutTest, CaptionCentredInPlainControl)
{
    showOpen(100, 30);
    const ButtonState& s = button.state();
    EXPECT_EQ(s.CaptionRect, (Rect{30, 9, 70, 22}));
    EXPECT_EQ(s.CaptionRectDown, (Rect{31, 10, 71, 23}));
    EXPECT_EQ(s.CaptionWidth, 40);
    EXPECT_EQ(s.CaptionHeight, 13);
}

TEST_F(LayoutTest, PictureLeftOfCaptionCentresInTheRoomLeft)
{
    showOpen(100, 30);
    button.setPictureNormal(FakePictureLoader::solidPicture(32, 32, 0xFF, "res:p.png"));
    const ButtonState& s = button.state();
    // Measured in (33, 1, 98, 28) to (33, 1, 73, 14), then moved by (13, 8).
    EXPECT_EQ(s.CaptionRect, (Rect{46, 9, 86, 22}));
    EXPECT_EQ(s.CaptionRectDown, (Rect{47, 10, 87, 23}));
    // The picture ends 4 pixels before the caption: 46 - 32 - 4 = 10. It is taller than the
    // control, so (30 - 32) / 2 = -1 starts it one pixel above the top edge.
    EXPECT_EQ(s.PictureX, 10);
    EXPECT_EQ(s.PictureY, -1);
}

// Clearing the picture has to reset its size as well. A width of 32 left behind would still push
// the start of the text to x = 33 and the caption to 46 instead of 30.
TEST_F(LayoutTest, RemovingThePictureWidensTheCaptionAgain)
{
    showOpen(100, 30);
    button.setPictureNormal(FakePictureLoader::solidPicture(32, 32, 0xFF, "res:p.png"));
    button.setPictureNormal(nullptr);
    const ButtonState& s = button.state();
    EXPECT_EQ(s.PictureWidth, 0);
    EXPECT_EQ(s.PictureHeight, 0);
    EXPECT_EQ(s.CaptionRect, (Rect{30, 9, 70, 22}));
}

// With a position outside the five named ones, layout shifts the rectangle it finds by one pixel
// right and down instead of measuring afresh, so the result depends on how often layout has run.
// From (30, 9) the setter's own layout gives (31, 10), and the two direct calls give (32, 11) and
// (33, 12).
TEST_F(LayoutTest, UnknownPicturePositionCreepsOnePixelPerLayout)
{
    showOpen(100, 30);
    button.setPicturePosition(5);
    EXPECT_EQ(button.state().CaptionRect, (Rect{31, 10, 71, 23}));
    EXPECT_EQ(button.state().CaptionRectDown, (Rect{32, 11, 72, 24}));
    button.LayoutCaption();
    EXPECT_EQ(button.state().CaptionRect, (Rect{32, 11, 72, 24}));
    button.LayoutCaption();
    EXPECT_EQ(button.state().CaptionRect, (Rect{33, 12, 73, 25}));
}

// The picture stays 4 pixels from the caption sideways and 2 pixels above or below it, and is
// centred on the other axis. Left: 38 - 16 - 4 = 18. Right: 60 + 4 = 64. Above: 14 - 10 - 2 = 2.
// Below: 15 + 2 = 17. Behind is centred both ways: (100 - 16) / 2 = 42 and (30 - 10) / 2 = 10.
struct PositionCase {
    const char* name;
    std::int32_t position;
    Rect caption;
    int pictureX;
    int pictureY;
};

// 100 x 30 control, "Open" 40 x 13, a 16 x 10 picture.
constexpr std::array kPositionCases = {
    PositionCase{"Left", PicLeftOfCaption, {38, 9, 78, 22}, 18, 10},
    PositionCase{"Right", PicRightOfCaption, {20, 9, 60, 22}, 64, 10},
    PositionCase{"Above", PicAboveCaption, {30, 14, 70, 27}, 42, 2},
    PositionCase{"Below", PicBelowCaption, {30, 2, 70, 15}, 42, 17},
    PositionCase{"Behind", PicBehindCaption, {30, 9, 70, 22}, 42, 10},
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PicturePositionTest : public LayoutTest,
                            public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PicturePositionTest, PlacesCaptionAndPicture)
{
    showOpen(100, 30);
    button.setPictureNormal(FakePictureLoader::solidPicture(16, 10, 0xFF, "res:p.png"));
    button.setPicturePosition(GetParam().position);
    const ButtonState& s = button.state();
    EXPECT_EQ(s.CaptionRect, GetParam().caption);
    EXPECT_EQ(s.CaptionRectDown, GetParam().caption.translated(1, 1));
    EXPECT_EQ(s.PictureX, GetParam().pictureX);
    EXPECT_EQ(s.PictureY, GetParam().pictureY);
}

// GoogleTest builds the test name from this string, so case names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PicturePositionTest, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three spaces count as no caption, so the position is ignored and the picture is centred: (75 -
// 16) / 2 = 29 and (30 - 16) / 2 = 7. Placing it left of the caption would have given 40 - 16 - 4
// = 20.
TEST(PlacePicture, BlankCaptionCentresPictureWhateverThePosition)
{
    ButtonState s;
    s.PictureNormal = platform::FakePictureLoader::solidPicture(16, 16, 0, "res:p.png");
    s.Caption = "   ";
    s.PicturePosition = PicLeftOfCaption;
    s.ClientWidth = 75;
    s.ClientHeight = 30;
    s.PictureWidth = 16;
    s.PictureHeight = 16;
    s.CaptionRect = {40, 9, 60, 22};
    PlacePicture(s);
    EXPECT_EQ(s.PictureX, 29);
    EXPECT_EQ(s.PictureY, 7);
}

// With neither picture set, PlacePicture leaves the old coordinates alone. Centring a picture of
// size zero would have moved X to 50.
TEST(PlacePicture, NoPicturesLeavesPosition)
{
    ButtonState s;
    s.PictureX = 12;
    s.PictureY = 34;
    s.ClientWidth = 100;
    PlacePicture(s);
    EXPECT_EQ(s.PictureX, 12);
    EXPECT_EQ(s.PictureY, 34);
}

// PictureOver is enough for placement to go ahead, although the size fields are still zero: 40 - 0
// - 4 = 36 and 31 / 2 = 15.
TEST(PlacePicture, PictureOverAloneStillPlacesWithSizeZero)
{
    ButtonState s;
    s.PictureOver = platform::FakePictureLoader::solidPicture(16, 16, 0, "res:p.png");
    s.Caption = "Go";
    s.PicturePosition = PicLeftOfCaption;
    s.ClientHeight = 31;
    s.CaptionRect = {40, 9, 60, 22};
    PlacePicture(s);
    EXPECT_EQ(s.PictureX, 36);
    EXPECT_EQ(s.PictureY, 15);
}

// Here the 4-pixel gap can be read off directly: 40 - 32 - 4 = 4, so the picture covers x = 4 to
// 35 and the text starts at 40.
TEST(PlacePicture, LeftOfCaptionEndsFourPixelsBeforeIt)
{
    ButtonState s;
    s.PictureNormal = platform::FakePictureLoader::solidPicture(32, 32, 0, "res:p.png");
    s.Caption = "Go";
    s.PicturePosition = PicLeftOfCaption;
    s.ClientHeight = 40;
    s.PictureWidth = 32;
    s.PictureHeight = 32;
    s.CaptionRect = {40, 13, 52, 26};
    PlacePicture(s);
    EXPECT_EQ(s.PictureX, 4);
    EXPECT_EQ(s.PictureY, 4);
}

// (29 - 32) / 2 is -1.5 and must become -1, as C++ integer division gives. Rounding down, for
// instance with a right shift, would give -2. X needs no halving: 20 - 32 - 4 = -16.
TEST(PlacePicture, NegativeHalvesTruncateTowardZero)
{
    ButtonState s;
    s.PictureNormal = platform::FakePictureLoader::solidPicture(32, 32, 0, "res:p.png");
    s.Caption = "Go";
    s.PicturePosition = PicLeftOfCaption;
    s.ClientHeight = 29;
    s.PictureWidth = 32;
    s.PictureHeight = 32;
    s.CaptionRect = {20, 9, 60, 22};
    PlacePicture(s);
    EXPECT_EQ(s.PictureX, -16);
    EXPECT_EQ(s.PictureY, -1);
}

struct FocusCase {
    const char* name;
    // A plain integer, so that a row can carry a number without a named style, such as 15.
    std::int32_t type;
    Rect expected;
};

// An inset of n turns (0, 0, 100, 30) into (n, n, 100 - n, 30 - n). StyleFramedGradient first
// becomes (5, 5, 95, 25) and is then moved by (1, 1), so its right and bottom margins are 4 while
// the left and top are 6.
constexpr std::array kFocusCases = {
    FocusCase{"FramedGradientInsetsFiveAndMoves", StyleFramedGradient, {6, 6, 96, 26}},
    FocusCase{"HoverThinInsetsThree", StyleHoverThin, {3, 3, 97, 27}},
    FocusCase{"ThinRaisedInsetsThree", StyleThinRaised, {3, 3, 97, 27}},
    FocusCase{"OvalInsetsThree", StyleOval, {3, 3, 97, 27}},
    FocusCase{"DoubleBevelInsetsFour", StyleDoubleBevel, {4, 4, 96, 26}},
    FocusCase{"EtchedInsetsFour", StyleEtched, {4, 4, 96, 26}},
    FocusCase{"UnknownStyleInsetsFour", 15, {4, 4, 96, 26}},
};

class FocusRectTest : public ButtonTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusRectTest, InsetsClientRectangle)
{
    showAt(100, 30);
    button.setButtonType(GetParam().type);
    EXPECT_EQ(button.state().FocusRect, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusRectTest, ::testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every pixel of a w x h control that the shape leaves out.
std::vector<platform::Point> cutPixels(const platform::Region& shape, int w, int h)
{
    std::vector<platform::Point> cut;
    for (int y = 0; y < h; ++y) {
        // Rows are the outer loop, so pixels come out top to bottom and left to right. The
        // comparison is between vectors, where order counts, so expected lists must follow the
        // same order.
        for (int x = 0; x < w; ++x) {
            if (!shape.contains(x, y)) {
                cut.push_back({x, y});
            }
        }
    }
    return cut;
}

struct ShapeCase {
    const char* name;
    std::int32_t type;
    std::vector<platform::Point> cut; // in row order
};

// The rows hold std::vector, so the table is const and not constexpr. The rounded corner drops
// three pixels, (0, 0), (1, 0) and (0, 1) at the top left, mirrored at the other corners to make
// twelve. An empty list means that no pixel is cut.
const std::vector<ShapeCase> kShapeCases = {
    {"OutlinedBevelCutsFourCorners", StyleOutlinedBevel, {{0, 0}, {99, 0}, {0, 29}, {99, 29}}},
    {"FramedGradientCutsFourCorners", StyleFramedGradient, {{0, 0}, {99, 0}, {0, 29}, {99, 29}}},
    {"EtchedCutsTopRightAndBottomLeft", StyleEtched, {{99, 0}, {0, 29}}},
    {"RoundedGradientCutsThreePerCorner",
     StyleRoundedGradient,
     {{0, 0},
      {1, 0},
      {98, 0},
      {99, 0},
      {0, 1},
      {99, 1},
      {0, 28},
      {99, 28},
      {0, 29},
      {1, 29},
      {98, 29},
      {99, 29}}},
    {"DoubleBevelIsFullRectangle", StyleDoubleBevel, {}},
    {"UnknownStyleIsFullRectangle", 0, {}},
};

class ShapeTest : public ButtonTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, CutsExactlyThesePixels)
{
    showAt(100, 30);
    button.setButtonType(GetParam().type);
    // The size must match showAt, because cutPixels looks only inside the rectangle it is given.
    // setButtonType alone has to send the new shape to the host; there is no Resize here.
    EXPECT_EQ(cutPixels(host.windowShape(), 100, 30), GetParam().cut);
    EXPECT_EQ(button.shapeRegion(), host.windowShape());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The equality would hold for whatever region fromEllipse builds, so the two contains checks also
// fix a corner outside and the centre inside.
TEST_F(ButtonTest, OvalShapeIsTheInscribedEllipse)
{
    showAt(100, 30);
    button.setButtonType(StyleOval);
    EXPECT_EQ(host.windowShape(), platform::Region::fromEllipse({0, 0, 100, 30}));
    EXPECT_FALSE(host.windowShape().contains(0, 0));
    EXPECT_TRUE(host.windowShape().contains(50, 15));
}

TEST_F(ButtonTest, ResizeTakesClientSizeAndRedrawsUp)
{
    showAt(100, 30);
    host.setClientSize(120, 40);
    button.Resize();
    EXPECT_EQ(button.state().ClientWidth, 120);
    EXPECT_EQ(button.state().ClientHeight, 40);
    // The size is taken first because layout and shape are worked out from it, and painting comes
    // last so that it sees both.
    EXPECT_EQ(steps(), (std::vector<std::string>{"resize", "layout", "shape", "paint:0"}));
}

// A control without area still gets its shape updated, to an empty one, but paints nothing. The
// empty painter record also relies on showAt dropping what it drew itself.
TEST_F(ButtonTest, ZeroHeightGivesEmptyShapeAndNoRedraw)
{
    showAt(100, 30);
    host.setClientSize(100, 0);
    button.Resize();
    EXPECT_TRUE(host.windowShape().isEmpty());
    EXPECT_TRUE(painter.states.empty());
}

// The flag stops Resize before it calls the host, so the old width of 100 stays. CaptureBackground
// depends on this while it sets the control's height to 0.
TEST_F(ButtonTest, SuppressedResizeDoesNothing)
{
    showAt(100, 30);
    button.state().ResizeSuppressed = kTrue;
    host.setClientSize(120, 40);
    button.Resize();
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(button.state().ClientWidth, 100);
}

TEST_F(ButtonTest, EditorOpenAndSaveButtons)
{
    // At 15 twips to the pixel, 2895 / 15 = 193 and 615 / 15 = 41.
    host.setClientSize(
        static_cast<int>(host.scaleX(2895, button::ScaleUnit::Twips, button::ScaleUnit::Pixels)),
        static_cast<int>(host.scaleY(615, button::ScaleUnit::Twips, button::ScaleUnit::Pixels)));
    host.setAmbientDisplayNameValue("Open");
    button.InitProperties();
    // Written after InitProperties, which sets StyleDoubleBevel, and straight into the state, so
    // Resize below has to apply the style.
    button.state().ButtonType = StyleRoundedGradient;
    button.setPictureNormal(FakePictureLoader::solidPicture(32, 32, 0xFF, "res:folder.png"));
    button.Resize();
    const ButtonState& s = button.state();
    EXPECT_EQ(s.ClientWidth, 193);
    EXPECT_EQ(s.ClientHeight, 41);
    EXPECT_EQ(s.FocusRect, (Rect{4, 4, 189, 37}));
    // "Open" is 24 x 13 in the test font: measured in (33, 1, 191, 39) to
    // (33, 1, 57, 14), then centred.
    EXPECT_EQ(s.CaptionRect, (Rect{101, 14, 125, 27}));
    // 101 - 32 - 4 = 65, and (41 - 32) / 2 = 4 with the half dropped.
    EXPECT_EQ(s.PictureX, 65);
    EXPECT_EQ(s.PictureY, 4);
    const std::vector<platform::Point> cut = {{0, 0},  {1, 0},   {191, 0},  {192, 0},
                                              {0, 1},  {192, 1}, {0, 39},   {192, 39},
                                              {0, 40}, {1, 40},  {191, 40}, {192, 40}};
    EXPECT_EQ(cutPixels(host.windowShape(), 193, 41), cut);
}

// 2055 / 15 = 137 and 375 / 15 = 25. Without a picture the text is measured from x = 1, then moved
// by (137 - 49) / 2 = 44 and (25 - 14) / 2 = 5.
TEST_F(ButtonTest, EditorAddItemButton)
{
    host.setClientSize(
        static_cast<int>(host.scaleX(2055, button::ScaleUnit::Twips, button::ScaleUnit::Pixels)),
        static_cast<int>(host.scaleY(375, button::ScaleUnit::Twips, button::ScaleUnit::Pixels)));
    host.setAmbientDisplayNameValue("Add Item");
    button.InitProperties();
    button.state().ButtonType = StyleRoundedGradient;
    button.Resize();
    const ButtonState& s = button.state();
    EXPECT_EQ(s.ClientWidth, 137);
    EXPECT_EQ(s.ClientHeight, 25);
    EXPECT_EQ(s.FocusRect, (Rect{4, 4, 133, 21}));
    // 48 x 13, measured in (1, 1, 135, 23) to (1, 1, 49, 14), then centred.
    EXPECT_EQ(s.CaptionRect, (Rect{45, 6, 93, 19}));
}

// On one line the nine characters would need 54 pixels. The measured width is that of the widest
// line, not of the room, and the height is 2 x 13 = 26.
TEST_F(ButtonTest, CaptionWiderThanRoomWrapsAtWords)
{
    showAt(40, 40);
    button.setCaption("Open file");
    // Room is 37 wide: "Open" (24) and "file" (24) on two lines.
    EXPECT_EQ(button.state().CaptionWidth, 24);
    EXPECT_EQ(button.state().CaptionHeight, 26);
}

// One inch is 2540 HIMETRIC units, so 423 x 96 / 2540 = 15.99. The size must be rounded to the
// nearest pixel; truncating would give a height of 15.
TEST_F(ButtonTest, PictureSizeFromHimetric)
{
    auto picture = std::make_shared<platform::Picture>();
    picture->himetricWidth = 847;  // 32.01 pixels
    picture->himetricHeight = 423; // 15.99 pixels
    picture->source = "res:p.png";
    button.setPictureNormal(picture);
    EXPECT_EQ(button.state().PictureWidth, 32);
    EXPECT_EQ(button.state().PictureHeight, 16);
}

TEST(RoundHalfEven, HalvesGoToEven)
{
    EXPECT_EQ(RoundHalfEven(8.25), 8);
    EXPECT_EQ(RoundHalfEven(9.75), 10);
    EXPECT_EQ(RoundHalfEven(8.5), 8);
    EXPECT_EQ(RoundHalfEven(9.5), 10);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(-2.6), -3);
}

struct AccessKeyCase {
    const char* name;
    const char* caption;
    // Empty when the caption yields no access key.
    const char* key;
};

// A doubled ampersand is a literal one and is skipped once; a second doubled pair ends the search,
// so the "d" in "A&&B&&C&d" is not found. Lowering reaches past ASCII, from U+00DC to U+00FC, but
// U+00D7 lies among the Latin-1 capitals without being a letter and must stay as it is.
constexpr std::array kAccessKeyCases = {
    AccessKeyCase{"FirstLetter", "&Open", "o"},
    AccessKeyCase{"NoAmpersand", "Save", ""},
    AccessKeyCase{"DoubledOnly", "Fish && Chips", ""},
    AccessKeyCase{"AfterOneDoubled", "A&&B&c", "c"},
    AccessKeyCase{"SecondDoubledEndsSearch", "A&&B&&C&d", ""},
    AccessKeyCase{"TrailingAmpersand", "Close&", ""},
    AccessKeyCase{"AmpersandAlone", "&", ""},
    AccessKeyCase{"DoubledBetweenLetters", "R&&D", ""},
    AccessKeyCase{"UpperCaseLowered", "E&Xit", "x"},
    AccessKeyCase{"Latin1CapitalLowered", "&\u00DCber", "\u00FC"},
    AccessKeyCase{"MultiplicationSignKept", "2&\u00D72", "\u00D7"},
    AccessKeyCase{"Empty", "", ""},
};

class AccessKeyTest : public ::testing::TestWithParam<AccessKeyCase> {};

TEST_P(AccessKeyTest, Derives)
{
    EXPECT_EQ(AccessKeyOf(GetParam().caption), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessKeyTest, ::testing::ValuesIn(kAccessKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The host's keys are emptied before the new one is set, hence two calls for "&Open". A caption
// without a key, such as "Save", therefore cannot leave the old "o" behind.
TEST_F(ButtonTest, CaptionReplacesHostAccessKeys)
{
    showAt(100, 30);
    button.setCaption("&Open");
    EXPECT_EQ(host.accessKeys(), "o");
    EXPECT_EQ(host.calls({"setAccessKeys"}),
              (std::vector<std::string>{"setAccessKeys", "setAccessKeys:o"}));
    button.setCaption("Save");
    EXPECT_EQ(host.accessKeys(), "");
}

} // namespace
} // namespace button
