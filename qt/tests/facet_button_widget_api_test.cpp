/*
 * Drives a live button through its setters, Qt's meta-object system and simulated input, then
 * checks the outcome both on the widget and on the inner button that qtui::buttonOf() returns. A
 * fresh WidgetRig is built before each slot and each data row and torn down after it, so a change
 * to a button does not reach the next test; the application's palette is shared and has to be
 * restored. QSignalSpy counts single signals, while signalLog records the order across several, so
 * logQtSignals() must run after the setup and before the input.
 */
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_conversions.h"
#include "qt/tests/widget_rig.h"

#include <QMetaProperty>
#include <QPainter>
#include <QSignalSpy>

#include <optional>

using qtui::FacetButtonWidget;
using qtui::testing::WidgetRig;

namespace {

// A 48 x 48 icon of one colour, with a transparent border of 8 pixels.
QIcon squareIcon(const QColor& colour)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The square covers pixels 8 to 39 both ways, so (24, 24), which the icon test reads at full
    // size, lies inside it.
    painter.fillRect(8, 8, 32, 32, colour);
    return QIcon(pixmap);
}

} // namespace

// Tests the Qt button API of FacetButtonWidget: the properties that stand for
// the button's own, their change notifications, Qt's signals around the
// button's events, the shortcut, auto-repeat and icons.
class FacetButtonWidgetApiTest : public QObject {
    Q_OBJECT

private:
    // Optional so that the widgets can be destroyed and built anew around each test.
    std::optional<WidgetRig> rig;
    // One list for several signals, because separate spies would give counts but not the order
    // between them.
    QStringList signalLog;

    // Qt's button signals of `w`, beside the button's own Click.
    void logQtSignals(FacetButtonWidget* w)
    {
        connect(w, &FacetButtonWidget::pressed, this, [this] { signalLog << "pressed"; });
        connect(w, &FacetButtonWidget::released, this, [this] { signalLog << "released"; });
        connect(w, &FacetButtonWidget::Click, this, [this] { signalLog << "Click"; });
        // The bool is written as 0 or 1, which gives the "clicked 0" and "clicked 1" of the
        // expected lists.
        connect(w, &FacetButtonWidget::clicked, this,
                [this](bool checked) { signalLog << QString("clicked %1").arg(checked); });
        connect(w, &FacetButtonWidget::toggled, this,
                [this](bool checked) { signalLog << QString("toggled %1").arg(checked); });
    }

private slots:
    void init()
    {
        // When the rig is not ready the check fails init(), and QTest then skips the test
        // function.
        rig.emplace();
        QVERIFY(rig->ready);
        signalLog.clear();
    }
    void cleanup() { rig.reset(); }

    void everyPropertyNotifiesItsChange()
    {
        // Starting at propertyOffset() leaves out what QWidget and QObject declare; only the
        // class's own properties are held to the rule.
        const QMetaObject& meta = FacetButtonWidget::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            QVERIFY2(property.hasNotifySignal() || property.isConstant(), property.name());
        }
    }

    // A write notifies once; writing the same value again notifies nothing.
    void aWriteNotifiesOnce_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        // The name serves as the row's tag and as the property to look up, so it must be the exact
        // property name.
        const auto row = [](const char* name, const QVariant& value) {
            QTest::newRow(name) << QByteArray(name) << value;
        };
        // Each value must differ from what the rig's button starts with, or the first write would
        // be no change and notify nothing. That is why Enabled, ShowFocusRect, UseMaskColor and
        // userMode are written as false.
        row("text", QString("&Print"));
        row("Caption", QString("Pri&nt"));
        row("checkable", true);
        row("CheckBoxBehaviour", true);
        row("checked", true);
        row("Value", true);
        row("iconSize", QSize(24, 24));
        row("autoRepeat", true);
        row("autoRepeatDelay", 50);
        row("autoRepeatInterval", 20);
        row("shortcut", QKeySequence("Ctrl+P"));
        row("BackColor", QColor(10, 20, 30));
        row("BackOver", QColor(40, 50, 60));
        row("ForeColor", QColor(Qt::red));
        row("ForeOver", QColor(Qt::blue));
        row("MaskColor", QColor(Qt::magenta));
        // fromValue keeps the enum's type in the variant, so that it compares equal to what the
        // property reads back.
        row("ButtonType", QVariant::fromValue(FacetButtonWidget::StyleOval));
        row("Enabled", false);
        row("FontBold", true);
        row("FontItalic", true);
        row("FontUnderline", true);
        row("FontSize", 14);
        row("FontName", QString("DejaVu Serif"));
        row("ColorScheme", QVariant::fromValue(FacetButtonWidget::SchemeClassic));
        row("ShowFocusRect", false);
        row("MousePointer", QVariant::fromValue(FacetButtonWidget::PointerCross));
        row("HandPointer", true);
        row("SoftBevel", true);
        row("PicturePosition", QVariant::fromValue(FacetButtonWidget::PicAboveCaption));
        row("UseMaskColor", false);
        row("UseGreyscale", true);
        row("SpecialEffect", QVariant::fromValue(FacetButtonWidget::EffectEmbossed));
        row("displayAsDefault", true);
        row("userMode", false);
    }

    void aWriteNotifiesOnce()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        FacetButtonWidget* a = rig->a;
        const QMetaObject* meta = a->metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty(name.constData()));
        // The spy takes the notify signal from the property itself, so a row needs no signal name.
        // isValid() catches a property that has none.
        QSignalSpy notified(a, property.notifySignal());
        QVERIFY(notified.isValid());
        QVERIFY(property.write(a, value));
        QCOMPARE(property.read(a), value);
        QCOMPARE(notified.count(), 1);
        // The second write must still be accepted; it is the count that has to stay at 1.
        QVERIFY(property.write(a, value));
        QCOMPARE(notified.count(), 1);
    }

    void qtNamesAreTheButtonsOwnProperties()
    {
        FacetButtonWidget* a = rig->a;
        a->setText("Pri&nt");
        // The ampersand stays in the stored caption: text is the raw caption, not the text as
        // shown.
        QCOMPARE(qtui::buttonOf(*a).Caption(), std::string("Pri&nt"));
        a->setCheckable(true);
        QVERIFY(qtui::buttonOf(*a).CheckBoxBehaviour());
        a->setChecked(true);
        QVERIFY(qtui::buttonOf(*a).Value());
        // The other direction: a change on the inner button must show through the Qt name, so the
        // widget may not keep a text of its own that could lag behind.
        qtui::buttonOf(*a).setCaption("Other");
        QCOMPARE(a->text(), QString("Other"));
    }

    void aChangeMadeOnTheButtonItselfNotifies()
    {
        FacetButtonWidget* a = rig->a;
        QSignalSpy text(a, &FacetButtonWidget::textChanged);
        QSignalSpy type(a, &FacetButtonWidget::ButtonTypeChanged);
        // Goes past the widget's setters, so the notifications have to come from the button's
        // change and not from the setter that was called.
        qtui::buttonOf(*a).setCaption("Straight");
        qtui::buttonOf(*a).setButtonType(button::StyleOval);
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.at(0).at(0).toString(), QString("Straight"));
        QCOMPARE(type.count(), 1);
    }

    void colourWritesAndReads()
    {
        FacetButtonWidget* a = rig->a;
        a->setBackColor(QColor(0x12, 0x34, 0x56));
        QCOMPARE(qtui::buttonOf(*a).BackColor(), 0x563412u); // stored as 0x00BBGGRR
        QCOMPARE(a->BackColor(), QColor(0x12, 0x34, 0x56));
        // A system colour reads as the palette draws it, and follows a change of the palette.
        a->setBackColor(quint32{0x8000000F});
        QCOMPARE(a->BackColor(), QApplication::palette().color(QPalette::Active, QPalette::Button));
        // Made after the write above, so the count covers the palette change alone.
        QSignalSpy changed(a, &FacetButtonWidget::BackColorChanged);
        const QPalette original = QApplication::palette();
        QPalette dark = original;
        dark.setColor(QPalette::Button, QColor(30, 30, 30));
        QApplication::setPalette(dark);
        // Waits, because the change may reach the button only once events are processed.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(30, 30, 30));
        // The palette belongs to the application and not to the rig, so cleanup() would not put it
        // back.
        QApplication::setPalette(original);
    }

    void resetGivesANewButtonsColours()
    {
        // An untouched button supplies the expected values, so the test need not repeat the
        // default colours.
        FacetButtonWidget fresh;
        FacetButtonWidget* a = rig->a;
        a->setBackColor(QColor(Qt::green));
        a->setMaskColor(QColor(Qt::green));
        a->setForeColor(QColor(Qt::green));
        const QMetaObject* meta = a->metaObject();
        for (const char* name : {"BackColor", "MaskColor", "ForeColor"}) {
            // reset() gives false for a property without a reset function, so this also checks
            // that all three have one.
            QVERIFY(meta->property(meta->indexOfProperty(name)).reset(a));
        }
        // Compares the stored numbers, since a system colour and a plain one can read as the same
        // QColor.
        QCOMPARE(qtui::buttonOf(*a).BackColor(), qtui::buttonOf(fresh).BackColor());
        QCOMPARE(qtui::buttonOf(*a).MaskColor(), qtui::buttonOf(fresh).MaskColor());
        QCOMPARE(qtui::buttonOf(*a).ForeColor(), qtui::buttonOf(fresh).ForeColor());
    }

    // The checkable row expects the toggle between pressed and released, so a handler of released
    // or clicked already finds the new state; clicked carries it as 1.
    void leftClickSignalsInQtsOrder_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("push") << false << QStringList{"pressed", "released", "Click", "clicked 0"};
        QTest::newRow("checkable")
            << true << QStringList{"pressed", "toggled 1", "released", "Click", "clicked 1"};
    }

    void leftClickSignalsInQtsOrder()
    {
        QFETCH(bool, checkable);
        QFETCH(QStringList, expected);
        FacetButtonWidget* a = rig->a;
        // Set before the log is connected, so that the list holds the click's signals and nothing
        // from the setup.
        a->setCheckable(checkable);
        logQtSignals(a);
        rig->click(a, Qt::LeftButton, {20, 15});
        QCOMPARE(signalLog, expected);
    }

    void spaceSignalsInQtsOrder()
    {
        FacetButtonWidget* a = rig->a;
        logQtSignals(a);
        a->setFocus();
        // Focus arrives through the window system, so the key must wait for it.
        QTRY_VERIFY(a->hasFocus());
        QTest::keyPress(a, Qt::Key_Space);
        // Pressing the key only lowers the button; the click belongs to the release.
        QCOMPARE(signalLog, QStringList{"pressed"});
        QVERIFY(a->isDown());
        QTest::keyRelease(a, Qt::Key_Space);
        QCOMPARE(signalLog, (QStringList{"pressed", "released", "Click", "clicked 0"}));
        QVERIFY(!a->isDown());
    }

    void rightClickAndReleaseOutsideDoNotClick()
    {
        FacetButtonWidget* a = rig->a;
        logQtSignals(a);
        rig->click(a, Qt::RightButton, {20, 15});
        QCOMPARE(signalLog, QStringList{});
        rig->press(a, Qt::LeftButton, {20, 15});
        // Let go over the other button: the press ends with released but without a click. The log
        // was not emptied, so the list also shows that the right click added nothing.
        rig->release(rig->b, Qt::LeftButton, {20, 15});
        QCOMPARE(signalLog, (QStringList{"pressed", "released"}));
    }

    void clickSlotAndAccessibleActionClickLikeTheAccessKey()
    {
        FacetButtonWidget* a = rig->a;
        a->setCheckable(true);
        logQtSignals(a);
        a->click();
        // No pressed or released here, unlike a mouse click, and the toggle still comes before
        // Click.
        QCOMPARE(signalLog, (QStringList{"toggled 1", "Click", "clicked 1"}));
        a->setButtonEnabled(false);
        a->click();
        // Still the three entries from the first call: a disabled button ignores click().
        QCOMPARE(signalLog.size(), 3);
    }

    void shortcutReplacesTheAccessKeyUntilTheNextCaption()
    {
        FacetButtonWidget* a = rig->a;
        QCOMPARE(a->shortcut(), QKeySequence("Alt+A"));
        QSignalSpy clicks(a, &FacetButtonWidget::clicked);
        a->setShortcut(QKeySequence("Ctrl+K"));
        // Keys go to the window and not to the button, so only a shortcut can turn them into a
        // click. Alt+A must be dead while Ctrl+K is set.
        QTest::keyClick(rig->window.get(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(clicks.count(), 0);
        QTest::keyClick(rig->window.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(clicks.count(), 1);
        // The new caption brings its own access key, and shortcut() gives Alt+Z in place of
        // Ctrl+K.
        a->setCaption("&Zulu");
        QCOMPARE(a->shortcut(), QKeySequence("Alt+Z"));
        QTest::keyClick(rig->window.get(), Qt::Key_Z, Qt::AltModifier);
        // One click from Ctrl+K and one from Alt+Z.
        QCOMPARE(clicks.count(), 2);
    }

    void autoRepeatClicksWhileHeld()
    {
        FacetButtonWidget* a = rig->a;
        a->setAutoRepeat(true);
        a->setAutoRepeatDelay(20);
        a->setAutoRepeatInterval(10);
        QSignalSpy clicks(a, &FacetButtonWidget::clicked);
        rig->press(a, Qt::LeftButton, {20, 15});
        // With a delay of 20 ms and an interval of 10 ms the third click is due about 40 ms after
        // the press. Three clicks before the release cannot come from the release.
        QTRY_VERIFY(clicks.count() >= 3);
        rig->release(a, Qt::LeftButton, {20, 15});
        // Counted after the release, so the test leaves open whether the release itself clicks.
        // The 50 ms that follow would fit about five more repeats if the timer still ran.
        const int afterRelease = clicks.count();
        QTest::qWait(50);
        QCOMPARE(clicks.count(), afterRelease);
        QVERIFY(!qtui::buttonOf(*a).Value());
    }

    void autoRepeatLeavesACheckableButtonAlone()
    {
        FacetButtonWidget* a = rig->a;
        a->setCheckable(true);
        a->setAutoRepeat(true);
        a->setAutoRepeatDelay(5);
        a->setAutoRepeatInterval(5);
        QSignalSpy toggles(a, &FacetButtonWidget::toggled);
        rig->press(a, Qt::LeftButton, {20, 15});
        // At 5 ms each, about twelve repeats would fit into this wait, and each would flip the
        // state; the one toggle expected is that of the click itself.
        QTest::qWait(60);
        rig->release(a, Qt::LeftButton, {20, 15});
        QCOMPARE(toggles.count(), 1);
        QVERIFY(a->isChecked());
    }

    void iconBecomesThePictureAtIconSize()
    {
        FacetButtonWidget* a = rig->a;
        QCOMPARE(a->iconSize(), QSize(16, 16));
        a->setIcon(squareIcon(Qt::red));
        const platform::PictureRef small = qtui::buttonOf(*a).PictureNormal();
        QVERIFY(small);
        QCOMPARE(small->width, 16);
        QCOMPARE(small->kind, platform::Picture::Kind::Icon);
        // The picture is made again from the icon the button kept, so it gains the full 48 pixels
        // instead of being scaled up from 16.
        a->setIconSize(QSize(48, 48));
        // Fetched again, since the earlier reference still holds the 16-pixel picture.
        const platform::PictureRef large = qtui::buttonOf(*a).PictureNormal();
        QCOMPARE(large->width, 48);
        QCOMPARE(large->pixel(24, 24), platform::rgb(255, 0, 0));
        QVERIFY(!a->icon().isNull());
    }

    void aPictureSetAsAPixmapDropsTheIconAndHasNoReference()
    {
        FacetButtonWidget* a = rig->a;
        a->setIcon(squareIcon(Qt::red));
        QPixmap blue(8, 4);
        blue.fill(Qt::blue);
        a->setPictureNormal(blue);
        // The icon now offers the pixmap's size and no longer the 48 x 48 one. value(0) gives an
        // invalid size for an empty list, so a missing icon fails the comparison without a crash.
        QCOMPARE(a->icon().availableSizes().value(0), QSize(8, 4));
        QCOMPARE(a->pictureNormalPixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(a->PictureNormal(), QString());
        // Without a reference there is nothing the stored data could keep.
        platform::PropertyStore store;
        QVERIFY_THROWS_EXCEPTION(platform::StoreError, qtui::writePropertiesOf(*a, store));
    }
};

// Makes the QApplication that the widgets and the palette calls need before the first slot runs.
QTEST_MAIN(FacetButtonWidgetApiTest)
#include "facet_button_widget_api_test.moc"
