/*
 * Checks the Qt-backed font used by the platform's text layout: sizes and fallback, measuring,
 * drawing down to the pixel, sharing, and captions that stay inside their measured rectangles. The
 * drawing slots put text on small surfaces and examine the pixels, often by comparing two drawings
 * that differ in one respect. The exact figures rest on the DejaVu fonts being installed. main
 * chooses a platform without a display before it creates the application that fonts need.
 */
#include "qt/qt_font.h"

#include "platform/surface.h"
#include "platform/tests/caption_fit.h"
#include "platform/text_layout.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::Color;
using platform::Rect;
using platform::Surface;
using qtui::FontSpec;
using qtui::QtFont;

constexpr Color kWhite = 0xFFFFFF;
// Drawing wraps and centres. In a rectangle measured for the same text the centring has no room to
// shift it, so the text starts at the rectangle's top left.
constexpr unsigned kCaption =
    platform::TextWordBreak | platform::TextCenter | platform::TextVCenter;

FontSpec fontSpec(const std::string& face, double points, bool bold = false)
{
    FontSpec s;
    s.face = face;
    s.sizePoints = points;
    s.setBold(bold);
    return s;
}

// Pixels where two equally sized surfaces differ.
std::vector<platform::Point> differences(const Surface& a, const Surface& b)
{
    std::vector<platform::Point> out;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                out.push_back({x, y});
            }
        }
    }
    return out;
}

// Starts from a new white surface at each call, so two results can differ only through the
// arguments. The rectangle is a copy because drawText takes it by reference and can write to it.
Surface drawn(const QtFont& font, const std::string& text, Rect rect, Color ink = 0)
{
    Surface surface(120, 40, kWhite);
    surface.setTextColor(ink);
    platform::drawText(&surface, font, text, rect, kCaption);
    return surface;
}

} // namespace

// Lets a FontSpec be a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(qtui::FontSpec)

class QtFontTest : public QObject {
    Q_OBJECT

private slots:
    // At 96 dots per inch a size in points is multiplied by 96 / 72: 8.25 gives 11, and 10 gives
    // 13.33, which becomes 13.
    void sizesAtNinetySixDpi_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("8.25 pt") << 8.25 << 11;
        QTest::newRow("10 pt") << 10.0 << 13;
        QTest::newRow("12 pt") << 12.0 << 16;
        QTest::newRow("24 pt") << 24.0 << 32;
    }
    void sizesAtNinetySixDpi()
    {
        QFETCH(double, points);
        QFETCH(int, pixels);
        const QtFont font(fontSpec("DejaVu Sans", points));
        QCOMPARE(font.qfont().pixelSize(), pixels);
        // The first check reads the size asked for, this one the size of the font that Qt matched
        // to it.
        QCOMPARE(QFontInfo(font.qfont()).pixelSize(), pixels);
    }

    // The height of 13 and the ascent of 10 are those of the fallback at 11 pixels. Other slots
    // that ask for this face also measure and draw with the fallback.
    void missingFaceFallsBackToSansSerif()
    {
        const QtFont font(fontSpec("MS Sans Serif", 8.25));
        QCOMPARE(font.resolvedFamily(), QString("DejaVu Sans"));
        QCOMPARE(font.lineHeight(), 13);
        QCOMPARE(font.ascent(), 10);
    }

    void attributesReachTheQFont()
    {
        FontSpec s = fontSpec("MS Sans Serif", 8.25, true);
        s.italic = true;
        s.underline = true;
        s.strikethrough = true;
        const QtFont font(s);
        QCOMPARE(font.qfont().weight(), QFont::Bold);
        QVERIFY(font.qfont().italic());
        QVERIFY(font.qfont().underline());
        QVERIFY(font.qfont().strikeOut());
        // A wider run shows that the bold face reaches the measuring, not just the QFont's
        // attributes.
        QVERIFY(font.advance("Open ROM") >
                QtFont(fontSpec("MS Sans Serif", 8.25)).advance("Open ROM"));
    }

    void measuresWithQFontMetrics()
    {
        const QtFont font(fontSpec("MS Sans Serif", 8.25));
        const QFontMetrics metrics(font.qfont());
        QCOMPARE(font.advance("Open ROM"), metrics.horizontalAdvance("Open ROM"));
        // The text is UTF-8: five bytes for four characters. Measuring byte by byte would give
        // another width.
        QCOMPARE(font.advance("Grün"), metrics.horizontalAdvance(QString::fromUtf8("Grün")));
        Rect rect{33, 1, 191, 39};
        // With no surface and TextCalcRect the call just measures. The rectangle keeps its left
        // and top and shrinks to the text: the bottom becomes 1 + 13 = 14, and the access key's
        // mark adds no width.
        platform::drawText(nullptr, font, "&Open", rect,
                           platform::TextCalcRect | platform::TextWordBreak);
        QCOMPARE(rect, (Rect{33, 1, 33 + metrics.horizontalAdvance("Open"), 14}));
    }

    void drawsInTheTextColourWithTheSurfacesChannelOrder()
    {
        const QtFont font(fontSpec("DejaVu Sans", 24, true));
        // On black, whatever a channel holds comes from the ink.
        Surface surface(60, 40, 0);
        surface.setTextColor(platform::rgb(255, 0, 0));
        Rect rect{0, 0, 60, 40};
        platform::drawText(&surface, font, "Ill", rect, platform::TextWordBreak);
        int maxRed = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                const Color c = surface.pixel(x, y);
                QCOMPARE(c & 0xFFFF00u, 0u); // red only, and no alpha byte
                maxRed = std::max(maxRed, platform::redOf(c));
            }
        }
        QCOMPARE(maxRed, 255); // the stems are fully covered
    }

    void blendsEdgesOverTheBackground()
    {
        const QtFont font(fontSpec("MS Sans Serif", 8.25));
        const Surface surface = drawn(font, "Save", {0, 0, 120, 40}, platform::rgb(0, 0, 255));
        // On white, blue text leaves blue at 255 and red equal to green.
        bool partial = false;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                const Color c = surface.pixel(x, y);
                QCOMPARE(platform::blueOf(c), 255);
                // Smoothing that treats the colour channels separately would make red and green
                // differ at the glyphs' edges.
                QCOMPARE(platform::redOf(c), platform::greenOf(c));
                // Half coverage leaves red and green near 128. A value strictly between 0 and 255
                // proves that edges are blended and not merely set or left.
                partial = partial || (platform::redOf(c) > 0 && platform::redOf(c) < 255);
            }
        }
        QVERIFY(partial);
    }

    // The slots that compare two drawings pixel by pixel rest on this: the same input has to give
    // the same pixels.
    void drawingIsDeterministic()
    {
        const QtFont font(fontSpec("MS Sans Serif", 8.25));
        QVERIFY(differences(drawn(font, "Open ROM", {0, 0, 120, 40}),
                            drawn(font, "Open ROM", {0, 0, 120, 40}))
                    .empty());
    }

    void buttonsOfOneFontShareIt()
    {
        const auto a = QtFont::shared(fontSpec("MS Sans Serif", 8.25));
        const auto b = QtFont::shared(fontSpec("MS Sans Serif", 8.25));
        const auto bold = QtFont::shared(fontSpec("MS Sans Serif", 8.25, true));
        // Compares addresses: equal specifications must give one object, and a change of weight
        // another.
        QCOMPARE(a.get(), b.get());
        QVERIFY(bold.get() != a.get());
        QVERIFY(bold->fontSpec().bold);
    }

    // One font draws runs over and over, in turn, then many others and the
    // first ones again; each drawing must equal that of a font new to the run.
    void drawingAgainFromKeptRunsMatchesAFreshFont()
    {
        // Built directly and used for the whole slot, so it carries whatever it keeps from one run
        // to the next.
        const QtFont kept(fontSpec("MS Sans Serif", 8.25));
        std::vector<std::string> runs = {"Save", "Open", "&Add", "Sa&ve", "Fish && Chips", "Wy"};
        std::vector<std::string> order;
        for (int round = 0; round < 3; ++round) {
            order.insert(order.end(), runs.begin(), runs.end());
        }
        // The order holds 18 + 40 + 6 = 64 runs; these forty separate the repeats of the first six
        // from their last drawing.
        for (int i = 0; i < 40; ++i) {
            order.push_back("TM" + std::to_string(i));
        }
        order.insert(order.end(), runs.begin(), runs.end());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::string& run = order[i];
            // Two inks in turn for the same run show up a kept drawing that still holds its
            // earlier colour.
            for (const Color ink : {Color(0), Color(0x2040C0)}) {
                // Runs repeat every 6 steps and the shift every 7, so a run comes back at another
                // place with another clip: "Save" at steps 0, 6 and 12 gets shifts 0, 6 and 5.
                const int shift = int(i % 7);
                const Rect clip{shift * 3, 0, 100 - shift * 2, 40};
                Surface again(120, 40, 0x808080);
                kept.drawRun(again, 5 + shift, 8 - shift, run, ink, clip);
                Surface fresh(120, 40, 0x808080);
                // Made with the constructor and not through shared(), so that it has drawn nothing
                // before.
                const QtFont first(fontSpec("MS Sans Serif", 8.25));
                first.drawRun(fresh, 5 + shift, 8 - shift, run, ink, clip);
                QVERIFY2(differences(again, fresh).empty(), run.c_str());
                QCOMPARE(kept.advance(run), first.advance(run));
            }
        }
    }

    // Draws the caption with and without its mark in the same rectangle, so that the underline is
    // the whole difference between the two.
    void accessKeyUnderlinesTheO()
    {
        const QtFont font(fontSpec("MS Sans Serif", 8.25));
        Rect measured{0, 0, 120, 40};
        platform::drawText(nullptr, font, "&Open", measured,
                           platform::TextCalcRect | platform::TextWordBreak);
        const Surface with = drawn(font, "&Open", measured);
        const Surface without = drawn(font, "Open", measured);
        const std::vector<platform::Point> diff = differences(with, without);
        QVERIFY(!diff.empty());
        const int oWidth = font.advance("O");
        for (const platform::Point& p : diff) {
            QVERIFY(p.x >= 0 && p.x < oWidth);
            // The text starts at row 0 of the surface, so the font's underline position is the
            // surface row itself.
            QCOMPARE(p.y, font.underlinePosition());
            QCOMPARE(with.pixel(p.x, p.y), 0u);
        }
        QCOMPARE(static_cast<int>(diff.size()) <= oWidth, true);
    }

    void doubledAmpersandDrawsOneAndUnderlinesNothing()
    {
        const QtFont font(fontSpec("MS Sans Serif", 8.25));
        Rect measured{0, 0, 120, 40};
        platform::drawText(nullptr, font, "Fish && Chips", measured,
                           platform::TextCalcRect | platform::TextWordBreak);
        // The doubled mark must be measured as the single ampersand that is drawn.
        QCOMPARE(measured.width(), font.advance("Fish & Chips"));
        Surface direct(120, 40, kWhite);
        // The reference picture: the plain text drawn straight by the font, with no layout in
        // between.
        font.drawRun(direct, 0, 0, "Fish & Chips", 0, direct.bounds());
        QVERIFY(differences(drawn(font, "Fish && Chips", measured), direct).empty());
    }

    void drawRunStaysInsideItsClip()
    {
        const QtFont font(fontSpec("MS Sans Serif", 12, true));
        Surface surface(80, 30, kWhite);
        // The clip starts inside the text and ends at x 30, well before the end of six bold
        // letters, so the run has to be cut.
        const Rect clip{5, 4, 30, 12};
        font.drawRun(surface, 0, 0, "WWWWWW", 0, clip);
        bool inked = false;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 80; ++x) {
                if (surface.pixel(x, y) != kWhite) {
                    QVERIFY(clip.contains(x, y));
                    inked = true;
                }
            }
        }
        // Without this, a run that draws nothing would pass.
        QVERIFY(inked);
    }

    void everyCaptionFitsItsMeasuredRectangle_data()
    {
        QTest::addColumn<FontSpec>("fontSpec");
        FontSpec underlined = fontSpec("MS Sans Serif", 8.25);
        underlined.underline = true;
        underlined.strikethrough = true;
        QTest::newRow("button font") << fontSpec("MS Sans Serif", 8.25);
        QTest::newRow("bold") << fontSpec("MS Sans Serif", 8.25, true);
        FontSpec italic = fontSpec("DejaVu Serif", 12);
        italic.italic = true;
        QTest::newRow("12 pt serif") << fontSpec("DejaVu Serif", 12);
        QTest::newRow("12 pt serif italic") << italic;
        QTest::newRow("underline and strike-out") << underlined;
    }
    void everyCaptionFitsItsMeasuredRectangle()
    {
        QFETCH(FontSpec, fontSpec);
        const QtFont font(fontSpec);
        for (const std::string& text : platform::fit::captions(120)) {
            // Depends on the font and the text but not on the width, so one value serves all
            // widths.
            const int overhang = inkOverhang(font, text);
            for (const int width : platform::fit::widths()) {
                const platform::fit::Outcome out = platform::fit::check(font, text, width);
                // Names the caption, the width and the first stray pixel, since one data row
                // covers many combinations.
                const QByteArray where = QByteArray("\"") + text.c_str() + "\" width " +
                                         QByteArray::number(width) + " at (" +
                                         QByteArray::number(out.firstOutside.x) + ", " +
                                         QByteArray::number(out.firstOutside.y) + "), reach " +
                                         QByteArray::number(out.reach);
                QVERIFY2(out.outside == 0, where.constData());
                QVERIFY2(out.reach <= overhang, where.constData());
                // A caption made up of spaces, ampersands and line breaks may leave no ink; any
                // other must change some pixel.
                QVERIFY2(text.find_first_not_of(" &\r\n") == std::string::npos || out.changed > 0,
                         where.constData());
            }
        }
    }

private:
    // How far the ink of the caption's glyphs reaches past their advance
    // boxes: the only way the layout's lines can stray from its measure.
    static int inkOverhang(const QtFont& font, const std::string& text)
    {
        const QFontMetricsF metrics(font.qfont());
        qreal most = 0;
        for (const QChar ch : QString::fromStdString(text)) {
            const QRectF ink = metrics.boundingRect(ch);
            // The four terms are the overhang at the left, right, top and bottom. Tops are
            // negative above the baseline: a top of -11 with an ascent of 10 gives 1. Ink inside
            // the box gives negative terms, which the starting value of 0 outweighs.
            most = std::max({most, -ink.left(), ink.right() - metrics.horizontalAdvance(ch),
                             -(ink.top() + metrics.ascent()), ink.bottom() - metrics.descent()});
        }
        // Rounded up, because ink reaching 0.3 into a pixel already touches that pixel.
        return static_cast<int>(std::ceil(most));
    }
};

int main(int argc, char** argv)
{
    // Discovery and hand runs have no display; the offscreen platform needs none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must come before the application is constructed, which is when Qt reads the variable. A
        // platform chosen by the caller is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QtFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "qt_font_test.moc"
