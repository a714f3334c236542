// Writes one PNG with every FacetButton style (rows 1 to 14) in its up, hover,
// down, disabled and focused looks (columns), at 193 x 41 with the caption
// "Save", a 32 x 32 icon left of it, and the test font. Usage:
//   facet-contact-sheet [out.png] [custom]
// where "custom" draws the custom colour scheme instead of the classic greys.
#include "button/model/facet_button.h"
#include "button/render/facet_painter.h"
#include "button/render/tools/facet-contact-sheet/png_writer.h"
#include "button/render/tools/sample_icon.h"
#include "platform/testing/fake_button_host.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 193;
constexpr int kHeight = 41;
constexpr int kGap = 8;
constexpr int kLooks = 5;
constexpr int kStyles = 14;
constexpr platform::Color kSheet = platform::rgb(236, 233, 216);

enum class Look { Up, Hover, Down, Disabled, Focused };

// The parent window behind a see-through button: a coarse checkerboard.
void paintParent(platform::Surface& parent)
{
    parent.resize(kWidth + 20, kHeight + 20);
    for (int y = 0; y < parent.height(); ++y) {
        for (int x = 0; x < parent.width(); ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            parent.setPixel(x, y,
                            dark ? platform::rgb(120, 170, 120) : platform::rgb(200, 230, 200));
        }
    }
}

void drawCell(platform::Surface& sheet, int style, Look look, int left, int top,
              button::ColorSchemeValue scheme)
{
    platform::FakeButtonHost host;
    host.setClientSize(kWidth, kHeight);
    paintParent(host.parentSurface());
    host.setWindowRectValue({10, 10, 10 + kWidth, 10 + kHeight});
    host.setParentWindowRectValue({0, 0, kWidth + 20, kHeight + 20});
    host.setParentClientRectValue({0, 0, kWidth + 20, kHeight + 20});

    button::FacetPainter painter;
    button::FacetButton facet(host);
    facet.setPainter(&painter);
    facet.InitProperties();
    facet.Resize();
    facet.setColorScheme(scheme);
    if (scheme == button::SchemeCustom) {
        // A warm face that turns light blue, with a blue caption, under the pointer.
        facet.setBackColor(platform::rgb(214, 206, 190));
        facet.setBackOver(platform::rgb(190, 214, 240));
        facet.setForeOver(platform::rgb(0, 40, 160));
    }
    facet.setCaption("Save");
    facet.setPictureNormal(button::tools::sampleIcon());
    facet.setPicturePosition(button::PicLeftOfCaption);
    facet.setButtonType(style);
    facet.Show();

    button::ButtonState& s = facet.state();
    s.IsOver = button::toBool16(look == Look::Hover || look == Look::Down);
    s.HasFocus = button::toBool16(look == Look::Focused);
    s.Enabled = button::toBool16(look != Look::Disabled);
    facet.Redraw(look == Look::Down ? button::StateDown : button::StateUp, true);

    // Only what the window shape lets through shows on the sheet.
    const platform::Region& shape = facet.shapeRegion();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (shape.contains(x, y)) {
                sheet.setPixel(left + x, top + y, host.surface().pixel(x, y));
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "facet-contact-sheet.png";
    const bool custom = argc > 2 && std::string(argv[2]) == "custom";
    const auto scheme = custom ? button::SchemeCustom : button::SchemeClassic;
    platform::Surface sheet(kGap + kLooks * (kWidth + kGap), kGap + kStyles * (kHeight + kGap),
                            kSheet);
    for (int style = 1; style <= kStyles; ++style) {
        for (int look = 0; look < kLooks; ++look) {
            drawCell(sheet, style, static_cast<Look>(look), kGap + look * (kWidth + kGap),
                     kGap + (style - 1) * (kHeight + kGap), scheme);
        }
    }
    if (!button::tools::writePng(sheet, path)) {
        std::fprintf(stderr, "facet-contact-sheet: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
