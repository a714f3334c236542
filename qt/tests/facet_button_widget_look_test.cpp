/*
 * Changes a property, the palette, a font or the parent's background and then reads pixels, masks,
 * cursors or stored text to see that the change arrived. Accessors such as surfaceOf() and
 * buttonOf() reach behind the widget, so a result seen through Qt can be compared with the surface
 * and the button that produced it. Changes that travel through Qt's events are awaited with QTRY
 * macros, while those made by the widget's own setters are checked at once. The rig is new for
 * each test, but the palette belongs to the application and has to be put back. The caption test
 * needs a device pixel ratio of 2 and is skipped otherwise.
 */
#include "button/model/button_painter.h"
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_conversions.h"
#include "qt/qt_picture_loader.h"
#include "qt/tests/widget_rig.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>

using qtui::FacetButtonWidget;
using qtui::testing::WidgetRig;

namespace {

// Draws nothing and counts the calls, so a test can tell that a redraw was asked for even when the
// picture would come out the same.
class CountingPainter : public button::ButtonPainter {
public:
    void paint(button::FacetButton&, std::uint8_t) override { ++paints; }
    int paints = 0;
};

} // namespace

// Tests what a FacetButtonWidget shows and keeps: the presented surface and
// mask, the system colours and ambient changes, stored properties, Qt
// properties and pictures.
class FacetButtonWidgetLookTest : public QObject {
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

    // Runs at QT_SCALE_FACTOR 1 and 2: the surface has the screen's device
    // pixels, and the widget shows exactly them.
    void presentsItsSurfaceAtTheDevicesPixels()
    {
        FacetButtonWidget* a = rig->a;
        // grab() renders in device pixels. Format_RGB32 gives one opaque 32-bit value per pixel,
        // which can be compared directly with the surface's values.
        const QImage shown = a->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = a->devicePixelRatioF();
        const platform::Surface& surface = qtui::surfaceOf(*a);
        QCOMPARE(surface.scale(), qRound(ratio));
        QCOMPARE(shown.size(), a->size() * ratio);
        QCOMPARE(QSize(surface.deviceWidth(), surface.deviceHeight()), shown.size());
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                // Rows follow each other without gaps, deviceWidth() values apart. With a width of
                // 200, device pixel (3, 1) is at index 203.
                const auto want = surface.data()[y * surface.deviceWidth() + x];
                if (shown.pixel(x, y) != want) {
                    QFAIL(qPrintable(QString("device pixel %1,%2").arg(x).arg(y)));
                }
            }
        }
    }

    // At a ratio of 2 the caption's glyphs use the device pixels (some 2 x 2
    // block holds two colours), while the face around them keeps the pixel
    // rules: whole blocks.
    void drawsTheCaptionSharpAtRatioTwo()
    {
        FacetButtonWidget* a = rig->a;
        if (qtui::surfaceOf(*a).scale() != 2) {
            // At a ratio of 1 a pixel is a single device pixel, so there is no block that could be
            // split.
            QSKIP("the screen's device pixel ratio is not 2 (run under QT_SCALE_FACTOR=2)");
        }
        const platform::Surface& surface = qtui::surfaceOf(*a);
        const platform::Rect caption = qtui::buttonOf(*a).state().CaptionRect;
        const auto at = [&](int x, int y) { return surface.data()[y * surface.deviceWidth() + x]; };
        // Takes a logical pixel, as the caption rectangle does, and compares its four device
        // pixels: (3, 5) covers (6, 10), (7, 10), (6, 11) and (7, 11). The helper at() takes
        // device coordinates instead.
        const auto wholeBlock = [&](int x, int y) {
            return at(2 * x, 2 * y) == at(2 * x + 1, 2 * y) &&
                   at(2 * x, 2 * y) == at(2 * x, 2 * y + 1) &&
                   at(2 * x, 2 * y) == at(2 * x + 1, 2 * y + 1);
        };
        int splitInCaption = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (caption.contains(x, y)) {
                    splitInCaption += wholeBlock(x, y) ? 0 : 1;
                } else if (!wholeBlock(x, y)) {
                    QFAIL(qPrintable(
                        QString("pixel %1,%2 outside the caption is split").arg(x).arg(y)));
                }
            }
        }
        // Blocks in the caption rectangle may be whole, as in the gaps between letters. One split
        // block is enough to show drawing at device resolution.
        QVERIFY(splitInCaption > 0);
    }

    void installsTheShapeAsMask_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("cutPixels");
        QTest::newRow("double bevel is a plain rectangle") << 2 << 0;
        QTest::newRow("outlined bevel loses its four corners") << 1 << 4;
        QTest::newRow("rounded gradient loses three pixels a corner") << 3 << 12;
        QTest::newRow("etched loses two corners") << 5 << 2;
    }

    void installsTheShapeAsMask()
    {
        QFETCH(int, style);
        QFETCH(int, cutPixels);
        FacetButtonWidget* a = rig->a;
        a->setButtonType(static_cast<FacetButtonWidget::ButtonStyle>(style));
        QCOMPARE(a->mask(), qtui::toQRegion(qtui::buttonOf(*a).shapeRegion()));
        // Counts the pixels missing from the mask. A style that cuts nothing must still install a
        // full rectangle: with no mask set, QWidget::mask() is an empty region that contains no
        // point, and a 100 x 30 button would count 3000 cut pixels instead of 0.
        int cut = 0;
        for (int y = 0; y < a->height(); ++y) {
            for (int x = 0; x < a->width(); ++x) {
                cut += a->mask().contains(QPoint(x, y)) ? 0 : 1;
            }
        }
        QCOMPARE(cut, cutPixels);
    }

    void paletteChangeRedrawsWithTheNewSystemColours()
    {
        FacetButtonWidget* a = rig->a;
        const QPalette original = QApplication::palette();
        QPalette red = original;
        red.setColor(QPalette::Button, QColor(255, 0, 0));
        QApplication::setPalette(red);
        QTRY_COMPARE(qtui::surfaceOf(*a).pixel(6, 6), platform::rgb(255, 0, 0));
        // The application palette outlives the rig, so it must be restored for later tests. The
        // way back is checked too: the face has to return to the original colour.
        QApplication::setPalette(original);
        QTRY_COMPARE(qtui::surfaceOf(*a).pixel(6, 6),
                     qtui::fromQColor(original.color(QPalette::Button)));
    }

    void parentFontChangeIsAnAmbientChange()
    {
        FacetButtonWidget* a = rig->a;
        CountingPainter counter;
        // The button's own font stays as it was, so its look may not change at all. Counting paint
        // calls shows the redraw that comparing pictures could miss.
        qtui::setPainterOf(*a, &counter);
        const platform::FontDescription before = qtui::buttonOf(*a).Font();
        QFont bigger = rig->window->font();
        bigger.setPointSize(bigger.pointSize() + 6);
        rig->window->setFont(bigger);
        QTRY_VERIFY(counter.paints > 0);
        // The button keeps its own font; only the redraw follows.
        QVERIFY(qtui::buttonOf(*a).Font() == before);
        // The counter is a local object, while the rig lives until cleanup(), so the button must
        // let go of the pointer before this function ends.
        qtui::setPainterOf(*a, nullptr);
    }

    // The copy is taken while the button is out of the way, not before.
    void transparentStyleShowsTheParentUnderIt()
    {
        QWidget* window = rig->window.get();
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(200, 40, 60));
        window->setPalette(palette);
        // Laid out at a fixed size, as containers do.
        FacetButtonWidget* a = rig->a;
        a->setFixedSize(100, 30);
        a->hide();
        a->setButtonType(FacetButtonWidget::StyleTransparent);
        a->show();
        // The two points lie near opposite corners of the 100 x 30 button, so a copy that covered
        // only part of it would fail.
        QCOMPARE(qtui::surfaceOf(*a).pixel(1, 1), platform::rgb(200, 40, 60));
        QCOMPARE(qtui::surfaceOf(*a).pixel(98, 28), platform::rgb(200, 40, 60));
        // Uncovering the parent for the copy must not leave a trace: both the size and the minimum
        // set by setFixedSize() have to be as before.
        QCOMPARE(a->size(), QSize(100, 30));
        QCOMPARE(a->minimumSize(), QSize(100, 30));
    }

    void displayAsDefaultIsAnAmbientChange()
    {
        FacetButtonWidget* a = rig->a;
        const QImage plain = a->image();
        a->setDisplayAsDefault(true);
        QVERIFY(a->image() != plain);
        a->setDisplayAsDefault(false);
        // Turning the setting off must give back exactly the first picture, with nothing of the
        // default look left behind.
        QCOMPARE(a->image(), plain);
    }

    // In user mode, where the rig starts, BackColor changes alone: BackOver stays 0x111111 after
    // BackColor becomes 0x222222. With user mode off, setting 0x333333 changes both.
    void designModeMakesBackColorSetBackOver()
    {
        FacetButtonWidget* a = rig->a;
        a->setBackOver(0x111111);
        a->setBackColor(0x222222);
        QCOMPARE(a->BackOver(), 0x111111u);
        a->setUserMode(false);
        a->setBackColor(0x333333);
        QCOMPARE(a->BackOver(), 0x333333u);
    }

    // Writes the properties to a section, turns that into text, parses the text and builds a
    // second button from it. Comparing the two images covers properties that are not checked by
    // name. The picture is a real file because the button is given a reference to it, and the
    // folder must exist until the copy has been loaded.
    void storedPropertiesRoundTrip()
    {
        QTemporaryDir dir;
        const QString picturePath = dir.filePath("badge.png");
        QImage badge(12, 10, QImage::Format_RGB32);
        badge.fill(QColor(0, 128, 255));
        QVERIFY(badge.save(picturePath));

        FacetButtonWidget* a = rig->a;
        a->setButtonType(FacetButtonWidget::StyleRoundedGradient);
        a->setColorScheme(FacetButtonWidget::SchemeCustom);
        a->setBackColor(0x804020);
        a->setCaption("Sa&ve");
        a->setSoftBevel(true);
        a->setPictureNormal("file:" + picturePath);
        platform::StoredData saved;
        qtui::writePropertiesOf(*a, saved.section("cmdCopy"));

        const qtui::QtPictureLoader loader;
        const platform::StoredData text = platform::StoredData::parse(saved.serialize(), &loader);
        const platform::PropertyStore* loaded = text.find("cmdCopy");
        QVERIFY(loaded != nullptr);
        auto* copy = qtui::newStoredButton("cmdCopy", *loaded, rig->window.get());
        // The same size as the first button, since the images are compared as a whole; it sits
        // lower so that they do not overlap.
        copy->setGeometry(10, 45, 100, 30);
        copy->show();
        QVERIFY(QTest::qWaitForWindowExposed(copy));
        QCOMPARE(copy->Caption(), QString("Sa&ve"));
        QCOMPARE(copy->PictureNormal(), "file:" + picturePath);
        // The window gave the first button the focus, which its look shows.
        a->clearFocus();
        QCOMPARE(copy->image(), a->image());
    }

    void qtPropertiesReachTheButton_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("ButtonType") << QByteArray("ButtonType")
                                    << QVariant::fromValue(FacetButtonWidget::StyleOval) << "BTYPE";
        QTest::newRow("Caption") << QByteArray("Caption") << QVariant("&Open") << "TX";
        QTest::newRow("ColorScheme")
            << QByteArray("ColorScheme") << QVariant::fromValue(FacetButtonWidget::SchemeClassic)
            << "COLTYPE";
        QTest::newRow("ForeColor")
            << QByteArray("ForeColor") << QVariant(QColor(Qt::red)) << "FCOL";
        QTest::newRow("SoftBevel") << QByteArray("SoftBevel") << QVariant(true) << "SOFT";
        QTest::newRow("SpecialEffect")
            << QByteArray("SpecialEffect") << QVariant::fromValue(FacetButtonWidget::EffectEngraved)
            << "FX";
        QTest::newRow("CheckBoxBehaviour")
            << QByteArray("CheckBoxBehaviour") << QVariant(true) << "CHECK";
        QTest::newRow("HandPointer") << QByteArray("HandPointer") << QVariant(true) << "HAND";
    }

    // setProperty() returns true only for a declared property that accepts the value, so a
    // misspelt name fails here. Each change must be announced exactly once, with the key from the
    // row, such as TX for Caption.
    void qtPropertiesReachTheButton()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        FacetButtonWidget* a = rig->a;
        QSignalSpy changes(a, &FacetButtonWidget::propertyChanged);
        QVERIFY(a->setProperty(name.constData(), value));
        QCOMPARE(a->property(name.constData()), value);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), key);
    }

    // Designer, QMetaProperty and style sheets see the enum-like properties
    // by their value names, and a name written as text reaches the button.
    void enumLikePropertiesHaveNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("valueName");
        QTest::addColumn<int>("value");
        QTest::newRow("ButtonType")
            << QByteArray("ButtonType") << QByteArray("StyleFramedGradient") << 14;
        QTest::newRow("ColorScheme")
            << QByteArray("ColorScheme") << QByteArray("SchemeParent") << 4;
        QTest::newRow("PicturePosition")
            << QByteArray("PicturePosition") << QByteArray("PicBehindCaption") << 4;
        QTest::newRow("SpecialEffect")
            << QByteArray("SpecialEffect") << QByteArray("EffectShadowed") << 3;
        QTest::newRow("MousePointer")
            << QByteArray("MousePointer") << QByteArray("PointerHourglass") << 11;
    }

    void enumLikePropertiesHaveNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, valueName);
        QFETCH(int, value);
        FacetButtonWidget* a = rig->a;
        const QMetaObject* meta = a->metaObject();
        // For an unknown name indexOfProperty() gives -1 and property() an invalid object, whose
        // isEnumType() is false, so the next check fails cleanly.
        const QMetaProperty property = meta->property(meta->indexOfProperty(name.constData()));
        QVERIFY(property.isEnumType());
        QCOMPARE(QByteArray(property.enumerator().valueToKey(value)), valueName);
        // Qt looks the text up among the enumeration's names and writes the matching number, so
        // StyleFramedGradient must read back as 14.
        QVERIFY(a->setProperty(name.constData(), QString::fromLatin1(valueName)));
        QCOMPARE(a->property(name.constData()).toInt(), value);
    }

    void styleSheetSetsAnEnumLikePropertyByName()
    {
        FacetButtonWidget* a = rig->a;
        a->setStyleSheet("facet--FacetButtonWidget { qproperty-ButtonType: StyleOval; }");
        // Values given with qproperty- are applied when the widget is polished. Asking for that
        // here makes the result readable at once, without waiting for an event.
        a->ensurePolished();
        QCOMPARE(a->ButtonType(), FacetButtonWidget::StyleOval);
        QCOMPARE(qtui::buttonOf(*a).ButtonType(), 13);
    }

    void handPointerShowsAHandCursorAndArrowAfter()
    {
        FacetButtonWidget* a = rig->a;
        a->setHandPointer(true);
        // Qt reports BitmapCursor for a cursor made from an image, so the hand is the button's own
        // picture and not Qt's PointingHandCursor. MousePointer reads 99 along with it.
        QCOMPARE(a->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(a->MousePointer(), 99);
        a->setHandPointer(false);
        QCOMPARE(a->cursor().shape(), Qt::ArrowCursor);
    }

    void pictureLoaderReadsFilesAndResources_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::newRow("resource by name") << "res:pictures/dot-3x2.png";
        QTest::newRow("resource by path") << ":/pictures/dot-3x2.png";
        QTest::newRow("file") << "file:" QUILLANE_TEST_PICTURES "/dot-3x2.png";
    }

    void pictureLoaderReadsFilesAndResources()
    {
        QFETCH(QString, reference);
        const platform::PictureRef picture = qtui::QtPictureLoader().load(reference.toStdString());
        QCOMPARE(picture->width, 3);
        QCOMPARE(picture->height, 2);
        QCOMPARE(picture->kind, platform::Picture::Kind::Icon);
        // Alpha is stored pixel by pixel from the top left: the first pixel is fully transparent,
        // the second fully opaque.
        QCOMPARE(picture->alpha.at(0), std::uint8_t(0));
        QCOMPARE(picture->alpha.at(1), std::uint8_t(255));
        QCOMPARE(picture->pixel(1, 0), platform::rgb(0x33, 0x66, 0xCC));
        QCOMPARE(picture->pixel(2, 1), platform::rgb(0xFF, 0, 0));
        // 3 pixels at 96 per inch, in 0.01 mm.
        QCOMPARE(picture->himetricWidth, 79);
        QCOMPARE(QString::fromStdString(picture->source), reference);
    }

    // Buttons that show one picture file share it, until the file changes.
    void pictureLoaderSharesAPictureUntilItsFileChanges()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("face.png");
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
        const qtui::QtPictureLoader loader;
        const std::string reference = "file:" + path.toStdString();
        // Holding this reference keeps the first picture alive, so its address cannot be reused
        // and the pointer comparisons really tell a shared picture from a new one.
        const platform::PictureRef first = loader.load(reference);
        QCOMPARE(loader.load(reference).get(), first.get());
        QImage larger(6, 2, QImage::Format_RGB32);
        larger.fill(Qt::blue);
        QVERIFY(larger.save(path));
        const platform::PictureRef second = loader.load(reference);
        QVERIFY(second.get() != first.get());
        QCOMPARE(second->width, 6);
        QCOMPARE(second->pixel(0, 0), platform::rgb(0, 0, 255));
    }

    // What the widget paints is the surface's buffer itself, in a form Qt draws without converting.
    void presentsTheSurfacesOwnBuffer()
    {
        const platform::Surface& surface = qtui::surfaceOf(*rig->a);
        const QImage view = qtui::surfaceView(surface);
        // Equal addresses prove that no pixels were copied. The view therefore depends on the
        // surface and must not be used after it is gone.
        QCOMPARE(view.constBits(), reinterpret_cast<const uchar*>(surface.data()));
        QCOMPARE(view.format(), QImage::Format_RGB32);
        QCOMPARE(qtui::fromQColor(view.pixelColor(5, 5)), surface.pixel(5, 5));
    }

    // Failure is reported by an exception, not by an empty picture. The second path exists but is
    // a folder, so checking for existence would not be enough.
    void pictureLoaderRejectsWhatItCannotRead()
    {
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 qtui::QtPictureLoader().load("file:/nonexistent/none.png"));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 qtui::QtPictureLoader().load("file:" QUILLANE_TEST_PICTURES));
    }
};

// QTEST_MAIN creates the QApplication that widgets need before any test runs. The moc output is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(FacetButtonWidgetLookTest)
#include "facet_button_widget_look_test.moc"
