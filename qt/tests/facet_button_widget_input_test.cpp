/*
 * Sends mouse and key input to a window with three buttons and compares the text log the rig keeps
 * with the sequence expected. An entry is the event name followed by its arguments, so "MouseDown
 * 1 0 20 15" means button 1, shift mask 0, x 20 and y 15. What the log cannot show is read from
 * lastState(), from the button's own state or from Qt's focus and mouse grab. Handlers added by a
 * test run after the rig's, so they can change an argument the log has already recorded.
 */
#include "qt/facet_button_widget_private.h"
#include "qt/tests/widget_rig.h"

#include <QSignalSpy>

#include <optional>

using qtui::FacetButtonWidget;
using qtui::testing::lastState;
using qtui::testing::WidgetRig;

// Tests that Qt's mouse, keyboard, focus, shortcut and timer events reach the
// button's handlers in the order and with the arguments a container relies on.
class FacetButtonWidgetInputTest : public QObject {
    Q_OBJECT

private:
    // Built by init() and dropped by cleanup(), so focus, hover, check state and log entries do
    // not carry over into the next test.
    std::optional<WidgetRig> rig;

private slots:
    void init()
    {
        rig.emplace();
        QVERIFY(rig->ready);
    }
    void cleanup() { rig.reset(); }

    void leftClickArrivingFromOutside()
    {
        FacetButtonWidget* a = rig->a;
        QStringList& log = rig->log.entries;
        // Qt runs slots in the order they were connected. This one comes after the button's own,
        // so what the button logs during a timeout stands just before that timeout's "tick".
        connect(&qtui::overTimerOf(*a), &QTimer::timeout, this, [&log] { log << "tick"; });

        rig->pointTo(a, {25, 15});
        QCOMPARE(log, (QStringList{"MouseMove 0 0 25 15", "MouseOver"}));
        QVERIFY(qtui::overTimerOf(*a).isActive());
        rig->press(a, Qt::LeftButton, {25, 15});
        rig->release(a, Qt::LeftButton, {25, 15});
        // How many ticks fall between press and release depends on timing, so they are dropped
        // before the exact comparison.
        log.removeAll("tick");
        QCOMPARE(log, (QStringList{"MouseMove 0 0 25 15", "MouseOver", "MouseDown 1 0 25 15",
                                   "MouseUp 1 0 25 15", "Click"}));

        // Leaving raises nothing; the next tick ends the hover.
        rig->pointTo(rig->window.get(), {5, 70});
        QTRY_VERIFY(log.contains("MouseOut"));
        // Raised inside a tick: the test's own slot on the timer runs next.
        QCOMPARE(log.value(log.indexOf("MouseOut") + 1), QString("tick"));
        // The tick that ends the hover must also stop the timer, so that no later tick raises a
        // second MouseOut.
        QVERIFY(!qtui::overTimerOf(*a).isActive());
        QCOMPARE(log.count("MouseOut"), 1);
    }

    // The hover must end when another widget lies under the pointer, even if the pointer is still
    // within the button's rectangle. The cover starts at (60, 10), so its point (10, 10) is (70,
    // 20) in the window.
    void leavingOntoAWindowOverTheButtonEndsTheHover()
    {
        FacetButtonWidget* a = rig->a;
        auto* cover = new QWidget(rig->window.get());
        cover->setGeometry(60, 10, 50, 30);
        cover->show();
        rig->pointTo(a, {10, 15});
        QVERIFY(rig->log.entries.contains("MouseOver"));
        rig->pointTo(cover, {10, 10});
        QTRY_COMPARE(rig->log.entries.last(), QString("MouseOut"));
        QCOMPARE(qtui::buttonOf(*a).state().IsOver, button::kFalse);
    }

    // Click comes after KeyUp: Space clicks on release, not on press. KeyDown carries key code and
    // shift mask, KeyPress the character alone.
    void spaceClicksAfterItsKeyEvents()
    {
        rig->a->setFocus();
        QTRY_VERIFY(rig->a->hasFocus());
        QTest::keyClick(rig->a, Qt::Key_Space);
        QCOMPARE(rig->log.entries,
                 (QStringList{"KeyDown 32 0", "KeyPress 32", "KeyUp 32 0", "Click"}));
    }

    void accessKeyRaisesOnlyClick()
    {
        // The log does not say which button raised an entry. The spy shows that the Click came
        // from b, though the key was sent to the window.
        QSignalSpy clicks(rig->b, &FacetButtonWidget::Click);
        QTest::keyClick(rig->window.get(), Qt::Key_B, Qt::AltModifier);
        QCOMPARE(rig->log.entries, (QStringList{"Click"}));
        QCOMPARE(clicks.count(), 1);
    }

    // The pushed column is the look expected between press and release. The log numbers left,
    // right and middle as 1, 2 and 4, and Shift with Ctrl adds up to 3 in the shift mask.
    void mouseButtons_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("left clicks")
            << Qt::LeftButton << Qt::KeyboardModifiers() << true
            << QStringList{"MouseDown 1 0 20 15", "MouseUp 1 0 20 15", "Click"};
        QTest::newRow("left with Shift and Ctrl passes shift 3")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)
            << true << QStringList{"MouseDown 1 3 20 15", "MouseUp 1 3 20 15", "Click"};
        QTest::newRow("right is not pushed and does not click")
            << Qt::RightButton << Qt::KeyboardModifiers() << false
            << QStringList{"MouseDown 2 0 20 15", "MouseUp 2 0 20 15"};
        QTest::newRow("middle is pushed and does not click")
            << Qt::MiddleButton << Qt::KeyboardModifiers() << true
            << QStringList{"MouseDown 4 0 20 15", "MouseUp 4 0 20 15"};
    }

    void mouseButtons()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, pushed);
        QFETCH(QStringList, events);
        FacetButtonWidget* a = rig->a;
        rig->press(a, button, {20, 15}, modifiers);
        QCOMPARE(lastState(a), pushed ? button::StateDown : button::StateUp);
        rig->release(a, button, {20, 15}, modifiers);
        QCOMPARE(lastState(a), button::StateUp);
        QCOMPARE(rig->log.entries, events);
    }

    // MouseDown passes its arguments by reference, and the button goes on with what the handlers
    // leave in them. A left press changed to 2 counts as a right one: no pushed look and no Click.
    void mouseDownHandlerMakingTheButtonRightStopsPushAndClick()
    {
        FacetButtonWidget* a = rig->a;
        connect(a, &FacetButtonWidget::MouseDown, this,
                [](qint16& b, qint16&, float&, float&) { b = 2; });
        rig->press(a, Qt::LeftButton, {20, 15});
        QCOMPARE(lastState(a), button::StateUp);
        rig->release(a, Qt::LeftButton, {20, 15});
        // The rig's slot logged 1 before the handler changed it, and MouseUp reports the button of
        // the release itself. The button remembers the changed number, 2.
        QCOMPARE(rig->log.entries, (QStringList{"MouseDown 1 0 20 15", "MouseUp 1 0 20 15"}));
        QCOMPARE(qtui::buttonOf(*a).state().LastMouseButton, 2);
    }

    // A key code of 0 left by the handler cancels what the key would do: Space neither pushes nor
    // clicks, and Right, which otherwise moves the focus from a to b, leaves it on a.
    void keyDownHandlerClearingKeyCodeStopsPushClickAndFocusMove()
    {
        FacetButtonWidget* a = rig->a;
        connect(a, &FacetButtonWidget::KeyDown, this, [](qint16& k, qint16&) { k = 0; });
        a->setFocus();
        QTRY_VERIFY(a->hasFocus());
        QTest::keyPress(a, Qt::Key_Space);
        QCOMPARE(lastState(a), button::StateUp);
        QTest::keyRelease(a, Qt::Key_Space);
        QTest::keyClick(a, Qt::Key_Right);
        QVERIFY(!rig->log.entries.contains("Click"));
        QVERIFY(a->hasFocus());
    }

    void checkBoxClickShowsTheNewValueToTheContainer()
    {
        FacetButtonWidget* a = rig->a;
        a->setCheckBoxBehaviour(true);
        QList<bool> seen;
        // Value() is read inside the handler because the value must change before Click is raised:
        // true on the first click, false on the second.
        connect(a, &FacetButtonWidget::Click, this, [&] { seen << a->Value(); });
        rig->click(a, Qt::LeftButton, {20, 15});
        QCOMPARE(lastState(a), button::StateDown);
        rig->click(a, Qt::LeftButton, {20, 15});
        QCOMPARE(lastState(a), button::StateUp);
        QCOMPARE(seen, (QList<bool>{true, false}));
    }

    // Another key pressed while Space is held cancels the click, but both keys still get their
    // KeyUp.
    void spaceThenAnotherKeyThenSpaceReleasedDoesNotClick()
    {
        FacetButtonWidget* a = rig->a;
        a->setFocus();
        QTRY_VERIFY(a->hasFocus());
        QTest::keyPress(a, Qt::Key_Space);
        QTest::keyClick(a, Qt::Key_A);
        QTest::keyRelease(a, Qt::Key_Space);
        // For the A key, KeyDown and KeyUp carry the key code 65, while KeyPress carries the typed
        // lower-case letter, 97.
        QCOMPARE(rig->log.entries, (QStringList{"KeyDown 32 0", "KeyPress 32", "KeyDown 65 0",
                                                "KeyPress 97", "KeyUp 65 0", "KeyUp 32 0"}));
        QCOMPARE(lastState(a), button::StateDown);
    }

    void enterNeverClicks_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Enter on the keypad") << Qt::Key_Enter;
    }

    void enterNeverClicks()
    {
        QFETCH(Qt::Key, key);
        rig->a->setFocus();
        QTRY_VERIFY(rig->a->hasFocus());
        QTest::keyClick(rig->a, key);
        QCOMPARE(rig->log.entries, (QStringList{"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"}));
    }

    void arrowKeysMoveTheFocus_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Right to the next") << 0 << Qt::Key_Right << 1;
        QTest::newRow("Down to the next") << 1 << Qt::Key_Down << 2;
        QTest::newRow("Left to the previous") << 1 << Qt::Key_Left << 0;
        QTest::newRow("Up to the previous") << 2 << Qt::Key_Up << 1;
        QTest::newRow("Right from the last wraps round") << 2 << Qt::Key_Right << 0;
        QTest::newRow("Left from the first wraps round") << 0 << Qt::Key_Left << 2;
    }

    void arrowKeysMoveTheFocus()
    {
        QFETCH(int, from);
        QFETCH(Qt::Key, key);
        QFETCH(int, to);
        const QList<FacetButtonWidget*> buttons{rig->a, rig->b, rig->c};
        buttons[from]->setFocus();
        QTRY_VERIFY(buttons[from]->hasFocus());
        QTest::keyClick(buttons[from], key);
        QTRY_VERIFY(buttons[to]->hasFocus());
        // The button keeps a focus flag beside Qt's own. It must change at both ends of the move,
        // or two buttons would count as focused.
        QCOMPARE(qtui::buttonOf(*buttons[to]).state().HasFocus, button::kTrue);
        QCOMPARE(qtui::buttonOf(*buttons[from]).state().HasFocus, button::kFalse);
    }

    // The second press arrives as a double click. It raises MouseDown with the position 0 0,
    // pushes the button and grabs the mouse, but its release raises MouseUp without another Click.
    void doubleClickPushesAndRaisesNoSecondClick()
    {
        FacetButtonWidget* a = rig->a;
        QList<std::uint8_t> statesAtUp;
        QList<bool> grabbedAtUp;
        // State and grab are sampled inside MouseUp because both are gone once the release is
        // handled. mouseGrabber() reports explicit grabs only, so the first, ordinary press gives
        // false and the second true.
        connect(a, &FacetButtonWidget::MouseUp, this, [&](qint16&, qint16&, float&, float&) {
            statesAtUp << lastState(a);
            grabbedAtUp << (QWidget::mouseGrabber() == a);
        });
        QTest::mouseDClick(rig->handle(), Qt::LeftButton, {}, rig->inWindow(a, {20, 15}));
        QCOMPARE(rig->log.entries, (QStringList{"MouseDown 1 0 20 15", "MouseUp 1 0 20 15", "Click",
                                                "MouseDown 1 0 0 0", "MouseUp 1 0 20 15"}));
        QCOMPARE(statesAtUp, (QList<std::uint8_t>{button::StateDown, button::StateDown}));
        QCOMPARE(grabbedAtUp, (QList<bool>{false, true}));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(lastState(a), button::StateUp);
    }

    // After a right press the double click raises no MouseDown and takes no grab. Its release is
    // still reported, hence two MouseUp entries for one MouseDown.
    void doubleClickAfterARightFirstPressDoesNothing()
    {
        QTest::mouseDClick(rig->handle(), Qt::RightButton, {}, rig->inWindow(rig->a, {20, 15}));
        QCOMPARE(rig->log.entries,
                 (QStringList{"MouseDown 2 0 20 15", "MouseUp 2 0 20 15", "MouseUp 2 0 20 15"}));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    // The button's own setter must also turn off Qt's enabled flag. Neither Alt+B nor a click may
    // then leave an entry, mouse events included.
    void disabledButtonIgnoresItsAccessKeyAndClicks()
    {
        FacetButtonWidget* b = rig->b;
        b->setButtonEnabled(false);
        QVERIFY(!b->isEnabled());
        QTest::keyClick(rig->window.get(), Qt::Key_B, Qt::AltModifier);
        rig->click(b, Qt::LeftButton, {20, 15});
        QCOMPARE(rig->log.entries, QStringList{});
    }

    // The opposite direction: QWidget::setEnabled() must reach the button's Enabled(). A single
    // ENAB notice shows that the two settings do not echo each other.
    void containerDisablingTheWidgetDisablesTheButton()
    {
        QStringList keys;
        connect(rig->b, &FacetButtonWidget::propertyChanged, this,
                [&](const QString& key) { keys << key; });
        rig->b->setEnabled(false);
        QVERIFY(!rig->b->Enabled());
        QCOMPARE(keys, (QStringList{"ENAB"}));
        rig->b->setEnabled(true);
        QVERIFY(rig->b->Enabled());
    }

    void cutCorners_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("hits");
        QTest::newRow("top-left corner pixel") << QPoint(0, 0) << false;
        QTest::newRow("right of the top-left corner") << QPoint(1, 0) << false;
        QTest::newRow("below the top-left corner") << QPoint(0, 1) << false;
        QTest::newRow("top-right corner pixel") << QPoint(99, 0) << false;
        QTest::newRow("bottom-right corner pixel") << QPoint(99, 29) << false;
        QTest::newRow("inside the top-left rounding") << QPoint(1, 1) << true;
        QTest::newRow("inside the top-right rounding") << QPoint(98, 1) << true;
    }

    // Style 3 cuts three pixels at each corner from the window's shape.
    void cutCorners()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, hits);
        FacetButtonWidget* a = rig->a;
        a->setButtonType(FacetButtonWidget::StyleRoundedGradient);
        QCOMPARE(QApplication::widgetAt(a->mapToGlobal(point)) == a, hits);
        rig->click(a, Qt::LeftButton, point);
        QCOMPARE(rig->log.entries.contains("Click"), hits);
        // On a miss the whole log must stay empty: a cut pixel gives the button no move, press or
        // release, not just no Click.
        QCOMPARE(rig->log.entries.isEmpty(), !hits);
    }
};

QTEST_MAIN(FacetButtonWidgetInputTest)
#include "facet_button_widget_input_test.moc"
