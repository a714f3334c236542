/*
 * Drives one button in a small top-level window with real pointer moves and presses, and checks
 * its logged events, hover state, over timer and the pixels on the screen. initTestCase builds the
 * window, the button and the log, and the slots that follow share them in the order they are
 * declared. The pointer's place therefore carries over from slot to slot: mouseOutFollowsLeaving
 * needs the hover that the slot before it leaves behind, while later slots first bring the pointer
 * to a known place. Changes reach the button and the screen some time after xdotool returns, so
 * the checks on them poll.
 */
#include "button/input/button_input.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_conversions.h"
#include "qt/tests/widget_rig.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <memory>

using qtui::FacetButtonWidget;
using qtui::testing::EventLog;
using qtui::testing::lastState;

// Tests the button with a real pointer on a real X server (Xvfb, driven by
// xdotool): what the screen shows while hovering and holding, and MouseOut
// after the pointer has gone.
class FacetButtonWidgetXvfbTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    // A child of the window, which deletes it. It stays null if initTestCase skips.
    FacetButtonWidget* save = nullptr;
    EventLog log;

    // Blocks until the program ends. QProcess::execute gives a negative code when the program
    // cannot start or crashes, so those count as failures too.
    static bool xdotool(const QStringList& arguments)
    {
        return QProcess::execute("xdotool", arguments) == 0;
    }

    // xdotool's own --sync waits long for a move to where the pointer already is.
    bool pointTo(QPoint global)
    {
        // The program's exit does not prove that Qt sees the pointer there yet, so the position is
        // polled as well. False means that the command failed or the wait ran out.
        return xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())}) &&
               QTest::qWaitFor([global] { return QCursor::pos() == global; });
    }

    // For the 193 x 41 button the local centre is (96, 20), the position that the logged MouseDown
    // must carry.
    QPoint centre() const { return save->mapToGlobal(save->rect().center()); }

    // The screen under the button equals the button's surface inside its shape.
    bool screenShowsTheSurface() const
    {
        const QPoint origin = save->mapToGlobal(QPoint(0, 0));
        // Window 0 grabs the screen itself, so anything lying over the button is in the picture
        // too.
        const QImage shown =
            save->screen()
                ->grabWindow(0, origin.x(), origin.y(), save->width(), save->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        // The loop below reads both images at the same coordinates, so a grab of another size is
        // rejected first.
        if (shown.size() != save->size()) {
            return false;
        }
        const QImage drawn = save->image();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                // Pixels outside the mask show whatever lies behind the button and are left out.
                if (save->mask().contains(QPoint(x, y)) && shown.pixel(x, y) != drawn.pixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb") {
            QSKIP("needs an X server (run under xvfb-run)");
        }
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) {
            QSKIP("needs xdotool");
        }
        window = std::make_unique<QWidget>();
        window->setWindowTitle("FacetButtonWidget under X");
        // With the window in this corner, the point (600, 600) lies well outside it and serves as
        // the pointer's resting place.
        window->setGeometry(0, 0, 260, 100);
        // The editor's Save button.
        save = new FacetButtonWidget("cmdSave", window.get());
        save->setGeometry(20, 20, 193, 41);
        save->setButtonType(FacetButtonWidget::StyleRoundedGradient);
        save->setColorScheme(FacetButtonWidget::SchemeCustom);
        save->setBackColor(0x804000);
        // Unlike the back colour, so that the hover changes the picture and can be told from the
        // resting look.
        save->setBackOver(0xC06000);
        save->setForeColor(0xFFFFFF);
        save->setCaption("Save");
        log.watch(save);
        // The pointer is moved away before the window shows; a window opening under it would start
        // with a hover.
        QVERIFY(pointTo(QPoint(600, 600)));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(screenShowsTheSurface());
    }

    void hoverLookShowsWhileThePointerIsOver()
    {
        // Taken before the pointer arrives, as the resting look to compare the hover with.
        const QImage up = save->image();
        QVERIFY(pointTo(centre()));
        QTRY_VERIFY(log.entries.contains("MouseOver"));
        QCOMPARE(qtui::buttonOf(*save).state().IsOver, button::kTrue);
        QVERIFY(save->image() != up);
        QTRY_VERIFY(screenShowsTheSurface());
        // The pointer's leave will tell the hover's end: nothing polls while it rests.
        QVERIFY(!qtui::overTimerOf(*save).isActive());
    }

    void mouseOutFollowsLeaving()
    {
        log.entries.clear();
        QVERIFY(pointTo(QPoint(600, 600)));
        // For an empty log the index is -1 and value() gives an empty string, so the check goes on
        // polling until an entry comes.
        QTRY_COMPARE(log.entries.value(log.entries.size() - 1), QString("MouseOut"));
        QCOMPARE(qtui::buttonOf(*save).state().IsOver, button::kFalse);
        QVERIFY(!qtui::overTimerOf(*save).isActive());
        QTRY_VERIFY(screenShowsTheSurface());
    }

    // Local points: (0, 0) is inside the rectangle but outside the mask; (200, 20) is past the
    // last column, 192, yet at x 220 of the 260 wide window.
    void leavingByAnyWayEndsTheHoverAtOnce_data()
    {
        QTest::addColumn<QPoint>("local");
        QTest::newRow("into the cut top-left corner") << QPoint(0, 0);
        QTest::newRow("onto the window beside the button") << QPoint(200, 20);
        QTest::newRow("off the window") << QPoint(400, 300);
    }

    // Nothing polls while the pointer rests, so the leave itself ends the hover.
    void leavingByAnyWayEndsTheHoverAtOnce()
    {
        QFETCH(QPoint, local);
        QVERIFY(pointTo(centre()));
        QTRY_VERIFY(qtui::buttonOf(*save).state().IsOver == button::kTrue);
        QVERIFY(!qtui::overTimerOf(*save).isActive());
        // Cleared once the hover stands, so the count below covers this leave alone and would show
        // a second MouseOut.
        log.entries.clear();
        QVERIFY(pointTo(save->mapToGlobal(local)));
        QTRY_VERIFY(log.entries.contains("MouseOut"));
        QCOMPARE(log.entries.count("MouseOut"), 1);
        QCOMPARE(qtui::buttonOf(*save).state().IsOver, button::kFalse);
        QVERIFY(!qtui::overTimerOf(*save).isActive());
    }

    void closingAWindowOverTheHoveredButtonIsAnArrival()
    {
        QVERIFY(pointTo(centre()));
        QTRY_VERIFY(qtui::buttonOf(*save).state().IsOver == button::kTrue);
        QWidget cover;
        // The same place and size as the button's window, so the pointer loses and regains the
        // button without moving.
        cover.setGeometry(0, 0, 260, 100);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTRY_COMPARE(log.entries.value(log.entries.size() - 1), QString("MouseOut"));
        log.entries.clear();
        cover.close();
        QTRY_COMPARE(log.entries.value(log.entries.size() - 1), QString("MouseOver"));
        QTRY_VERIFY(screenShowsTheSurface());
    }

    void pushedLookShowsWhileHeld()
    {
        // The previous slot ends with the button hovered; leaving first makes the hover before the
        // press a new arrival.
        QVERIFY(pointTo(QPoint(600, 600)));
        QTRY_VERIFY(qtui::buttonOf(*save).state().IsOver == button::kFalse);
        QVERIFY(pointTo(centre()));
        QTRY_VERIFY(qtui::buttonOf(*save).state().IsOver == button::kTrue);
        log.entries.clear();
        QVERIFY(xdotool({"mousedown", "1"}));
        QTRY_COMPARE(lastState(save), button::StateDown);
        QTRY_VERIFY(screenShowsTheSurface());
        // A held pointer brings no crossing events: the timer watches the hover.
        QVERIFY(qtui::overTimerOf(*save).isActive());
        QVERIFY(xdotool({"mouseup", "1"}));
        QTRY_VERIFY(log.entries.contains("Click"));
        QCOMPARE(lastState(save), button::StateUp);
        // The log was cleared after the hover settled, so the press must be its first entry:
        // button 1, no shift keys, at (96, 20).
        QVERIFY(log.entries.startsWith("MouseDown 1 0 96 20"));
    }

    void releaseOffTheButtonEndsTheHover()
    {
        QVERIFY(pointTo(centre()));
        QTRY_VERIFY(qtui::buttonOf(*save).state().IsOver == button::kTrue);
        log.entries.clear();
        QVERIFY(xdotool({"mousedown", "1"}));
        QTRY_COMPARE(lastState(save), button::StateDown);
        QVERIFY(pointTo(QPoint(600, 600)));
        // The look goes back to up while the mouse button is still held; the release that follows
        // must then bring MouseOut and no Click.
        QTRY_COMPARE(lastState(save), button::StateUp);
        QVERIFY(xdotool({"mouseup", "1"}));
        QTRY_VERIFY(log.entries.contains("MouseOut"));
        QVERIFY(!log.entries.contains("Click"));
        QCOMPARE(log.entries.count("MouseOut"), 1);
        QCOMPARE(qtui::buttonOf(*save).state().IsOver, button::kFalse);
        QVERIFY(!qtui::overTimerOf(*save).isActive());
    }

    void overTestAgreesWithTheServer_data()
    {
        QTest::addColumn<QPoint>("local");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<bool>("over");
        QTest::newRow("centre") << QPoint(96, 20) << false << true;
        QTest::newRow("cut top-left corner") << QPoint(0, 0) << false << false;
        QTest::newRow("beside the cut corner") << QPoint(1, 0) << false << false;
        QTest::newRow("inside the rounding") << QPoint(1, 1) << false << true;
        // The last pixel of a 193 x 41 rectangle, cut off by the rounding.
        QTest::newRow("bottom-right pixel") << QPoint(192, 40) << false << false;
        QTest::newRow("right of the button") << QPoint(200, 20) << false << false;
        QTest::newRow("outside the window") << QPoint(400, 300) << false << false;
        QTest::newRow("under another window") << QPoint(96, 20) << true << false;
    }

    // The tick's test, from the pointer's events, against the server's answer.
    void overTestAgreesWithTheServer()
    {
        QFETCH(QPoint, local);
        QFETCH(bool, covered);
        QFETCH(bool, over);
        // Destroyed when the slot returns, so the cover of one row does not lie over the next.
        std::unique_ptr<QWidget> cover;
        if (covered) {
            cover = std::make_unique<QWidget>();
            cover->setGeometry(0, 0, 260, 100);
            cover->show();
            QVERIFY(QTest::qWaitForWindowExposed(cover.get()));
        }
        QVERIFY(pointTo(save->mapToGlobal(local)));
        // Polls Qt's own lookup until it gives the expected answer, then asks the button's test
        // the same question.
        QTRY_COMPARE(QApplication::widgetAt(QCursor::pos()) == save, over);
        QTRY_COMPARE(qtui::inputOf(*save).IsCursorOverControl(), over);
    }

    void cleanupTestCase() { window.reset(); }
};

QTEST_MAIN(FacetButtonWidgetXvfbTest)
#include "facet_button_widget_xvfb_test.moc"
