#include "button/testing/sample_icon.h"
#include "qt/facet_button_widget_private.h"
#include "qt/tests/widget_rig.h"

#include <QImage>
#include <QPalette>

#include <optional>
#include <utility>

using qtui::FacetButtonWidget;
using qtui::testing::WidgetRig;

namespace {

enum Variant { Plain, Default, Disabled, Down, HoverCustom, PictureBehind };

QImage shown(FacetButtonWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Another button draws, which takes the surface all buttons draw in.
void drawAnother(FacetButtonWidget* other)
{
    qtui::buttonOf(*other).Redraw(button::StateDown, true);
}

} // namespace

// Buttons keep no pixels of their own: they draw into one shared surface and
// keep what each drawing was made from. These tests check that what a button
// shows is its last drawing, whoever drew since and whatever its record
// became since, as a surface of its own would show it.
class ButtonDrawingTest : public QObject {
    Q_OBJECT

private:
    std::optional<WidgetRig> rig;

private slots:
    void init()
    {
        rig.emplace();
        QVERIFY(rig->ready);
    }
    void cleanup() { rig.reset(); }

    void showsItsOwnDrawingAfterAnotherDrew_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("variant");
        for (int style = 1; style <= 14; ++style) {
            for (const auto& [variant, name] : {std::pair{Plain, "plain"},
                                                {Default, "default button"},
                                                {Disabled, "disabled"},
                                                {Down, "down"},
                                                {HoverCustom, "hover, custom colours"},
                                                {PictureBehind, "picture behind the caption"}}) {
                QTest::addRow("style %d, %s", style, name) << style << int(variant);
            }
        }
    }

    void showsItsOwnDrawingAfterAnotherDrew()
    {
        QFETCH(int, style);
        QFETCH(int, variant);
        FacetButtonWidget* a = rig->a;
        button::FacetButton& facet = qtui::buttonOf(*a);
        facet.setButtonType(style);
        std::uint8_t look = button::StateUp;
        switch (variant) {
        case Default:
            a->setDisplayAsDefault(true);
            break;
        case Disabled:
            facet.setEnabled(false);
            break;
        case Down:
            look = button::StateDown;
            break;
        case HoverCustom:
            facet.setColorScheme(button::SchemeCustom);
            facet.setBackOver(platform::rgb(200, 60, 40));
            facet.state().IsOver = button::kTrue;
            break;
        case PictureBehind:
            facet.setPictureNormal(button::sampleIcon());
            facet.setPicturePosition(button::PicBehindCaption);
            break;
        default:
            break;
        }
        facet.Redraw(look, true);
        const QImage drawn = shown(a);
        drawAnother(rig->b);
        QCOMPARE(shown(a), drawn);
        QCOMPARE(a->image(), drawn);
        // Made again a second time, from the same record, it is still the same.
        drawAnother(rig->c);
        QCOMPARE(shown(a), drawn);
    }

    // While drawing is off the record changes and the pixels do not, even when
    // the window paints the button again; Refresh then draws once.
    void keepsItsLastDrawingWhileDrawingIsOff()
    {
        FacetButtonWidget* a = rig->a;
        const QImage before = shown(a);
        qtui::buttonOf(*a).DisableRefresh();
        a->setCaption("Changed");
        qtui::buttonOf(*a).setBackColor(platform::rgb(20, 120, 60));
        qtui::buttonOf(*a).setFontBold(true);
        drawAnother(rig->b);
        rig->window->repaint();
        QCOMPARE(shown(a), before);

        qtui::buttonOf(*a).Refresh();
        const QImage after = shown(a);
        QVERIFY(after != before);
        drawAnother(rig->b);
        QCOMPARE(shown(a), after);
    }

    // A container's change made while drawing is off (the palette, being the
    // default button) reaches the pixels only with the next drawing.
    void drawingAgainUsesTheEnvironmentItWasMadeIn()
    {
        FacetButtonWidget* a = rig->a;
        qtui::buttonOf(*a).setButtonType(button::StyleFramedGradient);
        const QImage before = shown(a);
        qtui::buttonOf(*a).DisableRefresh();
        a->setDisplayAsDefault(true);
        QPalette red = a->palette();
        red.setColor(QPalette::Button, QColor(255, 0, 0));
        a->setPalette(red);
        drawAnother(rig->b);
        QCOMPARE(shown(a), before);
    }

    // A caption change draws only where caption and picture go, over the last drawing still in
    // the shared surface: the button shows what its whole drawing, made again, shows.
    void aCaptionChangeShowsTheWholeDrawing_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("hovered");
        for (int style = 1; style <= 14; ++style) {
            QTest::addRow("style %d", style) << style << false;
            QTest::addRow("style %d, hovered", style) << style << true;
        }
    }

    void aCaptionChangeShowsTheWholeDrawing()
    {
        QFETCH(int, style);
        QFETCH(bool, hovered);
        FacetButtonWidget* a = rig->a;
        button::FacetButton& facet = qtui::buttonOf(*a);
        facet.setButtonType(style);
        facet.setPictureNormal(button::sampleIcon());
        facet.setSpecialEffect(button::EffectEmbossed);
        facet.state().IsOver = hovered ? button::kTrue : button::kFalse;
        facet.Redraw(button::StateUp, true);
        for (const QString& caption : {QStringLiteral("Saved"), QStringLiteral("S"),
                                       QStringLiteral(""), QStringLiteral("&Save as")}) {
            a->setText(caption);
            const QImage changed = shown(a);
            drawAnother(rig->b);
            QCOMPARE(shown(a), changed);
        }
    }

    // Buttons of different sizes take turns in the one surface.
    void buttonsOfOtherSizesKeepTheirOwnDrawings()
    {
        FacetButtonWidget* a = rig->a;
        FacetButtonWidget* b = rig->b;
        b->resize(60, 24);
        QCOMPARE(qtui::surfaceOf(*b).width(), 60);
        const QImage small = shown(b);
        const QImage large = shown(a);
        QCOMPARE(small.size(), QSize(60, 24) * b->devicePixelRatio());
        drawAnother(rig->c);
        QCOMPARE(shown(b), small);
        QCOMPARE(shown(a), large);
    }
};

QTEST_MAIN(ButtonDrawingTest)
#include "button_drawing_test.moc"
