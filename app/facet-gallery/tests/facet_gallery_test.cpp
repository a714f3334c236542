/*
 * Runs the real gallery window and checks what its buttons report after its controls are used.
 * Each test starts with a new window from init, finds controls by object name and then asks all
 * the buttons the same question through everyButton. Buttons are reached by index, one less than
 * their style number, so index 12 is style 13. The palette belongs to the whole application and
 * not to one window, so a window that went dark has to put it back when it is destroyed.
 */
#include "app/facet-gallery/gallery_look.h"
#include "app/facet-gallery/gallery_window.h"
#include "app/facet-gallery/snapshot.h"
#include "button/model/facet_button.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_conversions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>

#include <sys/resource.h>

using facet_gallery::GalleryWindow;
using qtui::FacetButtonWidget;

using ButtonCheck = std::function<bool(FacetButtonWidget&)>;
// Lets a check travel in a test-data column: addColumn and QFETCH carry values as registered meta
// types.
Q_DECLARE_METATYPE(ButtonCheck)

// Tests the gallery: its wall of styles, the switches that reach every
// button, the event log, stored settings and the snapshots.
class FacetGalleryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GalleryWindow> window;

    template <typename T>
    T* control(const char* name) const
    {
        // The search needs both the type and the object name to match, at any depth in the window.
        // A miss aborts the run, so callers use the result without a null check.
        T* found = window->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }

    // Stops at the first button that fails. It is true for an empty wall too, so the count in
    // showsEveryStyleOnce is what gives the other tests their meaning. A false result says that at
    // least one button fails, not that all do.
    bool everyButton(const ButtonCheck& check) const
    {
        for (FacetButtonWidget* b : window->buttons()) {
            if (!check(*b)) {
                return false;
            }
        }
        return true;
    }

    QString logText() const { return window->eventLog()->toPlainText(); }

private slots:
    // Qt Test calls this before each test function and each data row, so settings made on one
    // window's buttons do not reach the next test. The waits are needed because the tests send
    // real mouse and key events, which an unexposed or inactive window may not get.
    void init()
    {
        window = std::make_unique<GalleryWindow>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Runs after failed tests as well. A test that has already destroyed the window leaves an
    // empty pointer, on which reset does nothing.
    void cleanup() { window.reset(); }

    void showsEveryStyleOnce()
    {
        QCOMPARE(window->buttons().size(), facet_gallery::kStyleCount);
        for (int i = 0; i < window->buttons().size(); ++i) {
            // Fixes the order that later tests rely on: index 0 is style 1 and index 4 is style 5.
            QCOMPARE(window->buttons()[i]->ButtonType(), i + 1);
            QCOMPARE(window->buttons()[i]->Caption(), QString("&Save"));
        }
    }

    void togglesReachEveryButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ButtonCheck>("checked");
        QTest::newRow("soft bevel")
            << "softBevel" << ButtonCheck([](FacetButtonWidget& b) { return b.SoftBevel(); });
        QTest::newRow("check-box behaviour")
            << "checkBoxBehaviour"
            << ButtonCheck([](FacetButtonWidget& b) { return b.CheckBoxBehaviour(); });
        QTest::newRow("greyscale")
            << "useGreyscale" << ButtonCheck([](FacetButtonWidget& b) { return b.UseGreyscale(); });
        QTest::newRow("default button")
            << "displayAsDefault"
            << ButtonCheck([](FacetButtonWidget& b) { return b.displayAsDefault(); });
        // The switch is the reverse of the property: design mode on means user mode off.
        QTest::newRow("design mode")
            << "designMode" << ButtonCheck([](FacetButtonWidget& b) { return !b.userMode(); });
        QTest::newRow("hand pointer")
            << "handPointer" << ButtonCheck([](FacetButtonWidget& b) { return b.HandPointer(); });
    }

    void togglesReachEveryButton()
    {
        QFETCH(QString, name);
        QFETCH(ButtonCheck, checked);
        auto* box = control<QCheckBox>(name.toUtf8().constData());
        QVERIFY(!box->isChecked());
        // Shows that the check can fail before the click; otherwise a check that is true from the
        // start would pass without the switch doing anything.
        QVERIFY(!everyButton(checked));
        box->click();
        QVERIFY(everyButton(checked));
        box->click();
        // The check is negated inside the lambda. Negating everyButton's result instead would pass
        // as soon as a single button was switched back.
        QVERIFY(everyButton([&](FacetButtonWidget& b) { return !checked(b); }));
    }

    void enabledSwitchDisablesEveryButton()
    {
        auto* box = control<QCheckBox>("enabled");
        QVERIFY(box->isChecked());
        box->click();
        // Asks both the button's own property and the Qt widget, since the two must agree: one is
        // what gets stored and drawn, the other decides whether Qt delivers input.
        QVERIFY(everyButton([](FacetButtonWidget& b) { return !b.Enabled() && !b.isEnabled(); }));
    }

    void choicesReachEveryButton_data()
    {
        QTest::addColumn<QString>("name");
        // A position in the combo box, which need not equal the value of the constant checked:
        // colour scheme 1, for one, is at position 0.
        QTest::addColumn<int>("index");
        QTest::addColumn<ButtonCheck>("applied");
        QTest::newRow("classic scheme")
            << "colorScheme" << 2 << ButtonCheck([](FacetButtonWidget& b) {
                   return b.ColorScheme() == FacetButtonWidget::SchemeClassic;
               });
        QTest::newRow("shadowed effect")
            << "specialEffect" << 3 << ButtonCheck([](FacetButtonWidget& b) {
                   return b.SpecialEffect() == FacetButtonWidget::EffectShadowed;
               });
        QTest::newRow("picture behind")
            << "picturePosition" << 4 << ButtonCheck([](FacetButtonWidget& b) {
                   return b.PicturePosition() == FacetButtonWidget::PicBehindCaption;
               });
    }

    void choicesReachEveryButton()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(ButtonCheck, applied);
        // A combo box signals an index change only if the index differs, so a row has to name a
        // position other than the one the window starts with.
        control<QComboBox>(name.toUtf8().constData())->setCurrentIndex(index);
        QVERIFY(everyButton(applied));
    }

    void picturesReachEveryButton()
    {
        auto* over = control<QComboBox>("pictureOver");
        const int star = over->findData("gallery:star");
        // findData gives -1 when no entry matches; zero is refused as well, so the star cannot be
        // the first entry.
        QVERIFY(star > 0);
        // Qt sends activated for a user's choice and not for setCurrentIndex, so the test emits it
        // by hand. The box's current entry does not move; the row travels in the argument.
        emit over->activated(star);
        QVERIFY(
            everyButton([](FacetButtonWidget& b) { return b.PictureOver() == "gallery:star"; }));
        auto* normal = control<QComboBox>("pictureNormal");
        emit normal->activated(normal->findData(QString()));
        QVERIFY(everyButton([](FacetButtonWidget& b) { return b.PictureNormal().isEmpty(); }));
    }

    void captionTypedReachesEveryButton()
    {
        auto* caption = control<QLineEdit>("caption");
        // With the old text selected, the first key replaces it; otherwise the typed keys would be
        // added to the caption already there.
        caption->selectAll();
        QTest::keyClicks(caption, "&Go");
        QVERIFY(everyButton([](FacetButtonWidget& b) { return b.Caption() == "&Go"; }));
    }

    void logShowsEventsWithTheirArguments()
    {
        FacetButtonWidget* oval = window->buttons()[12];
        const QPoint centre = oval->rect().center();
        // Enters the button five pixels left of the centre, so the move and the later click are at
        // different points.
        QTest::mouseMove(oval, centre - QPoint(5, 0));
        // The click goes to the top-level window at the mapped point, and Qt finds the button
        // under it. The log must then give the position in the button's own coordinates, which is
        // why it is compared with centre and not with the mapped point.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          oval->mapTo(window.get(), centre));
        const QString log = logText();
        QVERIFY2(log.contains("[13 Oval] MouseOver"), qPrintable(log));
        QVERIFY2(log.contains(QString("[13 Oval] MouseDown Button=1 Shift=0 X=%1 Y=%2")
                                  .arg(centre.x())
                                  .arg(centre.y())),
                 qPrintable(log));
        QVERIFY2(log.contains("[13 Oval] Click Value=False"), qPrintable(log));
        QCOMPARE(window->selected(), oval);
        // A point near the window's corner, off the oval. Leaving may be reported later from the
        // event loop, so the next check retries.
        QTest::mouseMove(window.get(), QPoint(2, 2));
        QTRY_VERIFY(logText().contains("[13 Oval] MouseOut"));
    }

    void savedSettingsLoadBackIntoTheSelectedButton()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("button.txt");
        FacetButtonWidget* etched = window->buttons()[4];
        // Saving and loading both work on the selected button, so the selection has to come first.
        window->select(etched);
        etched->setSoftBevel(true);
        etched->setBackColor(0x336699);
        etched->setCaption("Sto&re");
        window->saveSelected(path);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        // The section is named after the style number, 5 for index 4, and the picture is stored by
        // its gallery name, not by its pixels.
        QVERIFY2(text.contains("[cmdStyle5]") && text.contains("tx=\"Sto&re\"") &&
                     text.contains("picn=picture(\"gallery:disc\")"),
                 text.constData());

        // Moves the button away from the saved values, so that the checks after the load cannot
        // pass on what was already there.
        etched->setSoftBevel(false);
        etched->setCaption("Other");
        window->loadSelected(path);
        QVERIFY(etched->SoftBevel());
        QCOMPARE(etched->Caption(), QString("Sto&re"));
        QCOMPARE(qtui::buttonOf(*etched).BackColor(), 0x336699u);
        // The switches show what was loaded.
        QVERIFY(control<QCheckBox>("softBevel")->isChecked());
        QCOMPARE(control<QLineEdit>("caption")->text(), QString("Sto&re"));
    }

    void loadRefusesFilesThatAreNotOneButton()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(std::exception, window->loadSelected(dir.filePath("none.txt")));
        QFile two(dir.filePath("two.txt"));
        QVERIFY(two.open(QIODevice::WriteOnly));
        // Both styles are valid by themselves, so the number of sections is the reason to refuse
        // this file.
        two.write("[a]\nbtype=1\n[b]\nbtype=2\n");
        // Closing flushes the text to disk; before that, the load could read an empty file.
        two.close();
        QVERIFY_THROWS_EXCEPTION(std::exception, window->loadSelected(two.fileName()));
        QFile bad(dir.filePath("bad.txt"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // A quoted text where a number belongs: the file has one section, but its value is of the
        // wrong kind.
        bad.write("[a]\nbtype=\"three\"\n");
        bad.close();
        QVERIFY_THROWS_EXCEPTION(std::exception, window->loadSelected(bad.fileName()));
    }

    void snapshotsOnePngPerStyleWithFiveLooks()
    {
        QTemporaryDir dir;
        facet_gallery::WriteSnapshots(dir.path());
        const QStringList files = QDir(dir.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), facet_gallery::kStyleCount);
        // The two-digit style number makes name order equal style order, so the first and last
        // names are styles 1 and 14.
        QCOMPARE(files.first(), QString("style-01-outlined-bevel.png"));
        QCOMPARE(files.last(), QString("style-14-framed-gradient.png"));
        const QImage oval(QDir(dir.path()).filePath("style-13-oval.png"));
        const int cells = 5;
        // One gap on the left, then five cells of a button and the gap after it.
        QCOMPARE(oval.width(), 10 + cells * (facet_gallery::kButtonWidth + 10));
        // The oval's corners show the sheet, not the button's face.
        QCOMPARE(oval.pixelColor(10, 10), QColor(236, 233, 216));
    }

    // The palette switch: every style drawn in the system scheme takes the dark palette, and
    // is drawn as before once the switch is back on light.
    void paletteSwitchShowsEveryStyleLightAndDark()
    {
        // Puts all the buttons on the scheme that follows the system palette. A button with
        // another scheme could keep its colours and fail the comparison below. Scheme 1 is shown
        // at position 0 of the box.
        window->setColorSchemeOfAll(1);
        QCOMPARE(control<QComboBox>("colorScheme")->currentIndex(), 0);
        QList<QImage> light;
        for (FacetButtonWidget* b : window->buttons()) {
            // The list holds its own image values, so a later redraw of the button does not change
            // them.
            light.append(b->image());
        }
        const QColor lightFace = QApplication::palette().color(QPalette::Button);

        control<QComboBox>("palette")->setCurrentIndex(1);
        QVERIFY(window->isDark());
        const QColor darkFace = facet_gallery::DarkPalette().color(QPalette::Button);
        QCOMPARE(QApplication::palette().color(QPalette::Button), darkFace);
        for (int i = 0; i < window->buttons().size(); ++i) {
            FacetButtonWidget& b = *window->buttons()[i];
            QCOMPARE(qtui::toQColor(qtui::buttonOf(b).state().FaceColor), darkFace);
            // Compares the whole drawing, since a new face colour in the state does not prove that
            // the button was drawn again.
            QVERIFY2(b.image() != light[i], qPrintable(facet_gallery::StyleName(i + 1)));
        }

        control<QComboBox>("palette")->setCurrentIndex(0);
        QCOMPARE(QApplication::palette().color(QPalette::Button), lightFace);
        for (int i = 0; i < window->buttons().size(); ++i) {
            QCOMPARE(window->buttons()[i]->image(), light[i]);
        }
    }

    // The see-through style shows the wall under it, in whichever palette the wall now has.
    void seeThroughStyleFollowsThePaletteSwitch()
    {
        // Counts pixels that equal one of the colours exactly; a blended pixel, such as one at the
        // edge of a letter, does not count.
        const auto countOf = [](const QImage& image, const QList<QColor>& colours) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    count += colours.contains(image.pixelColor(x, y)) ? 1 : 0;
                }
            }
            return count;
        };
        // The two colours of the wall's checks in each palette. No colour is in both lists, so a
        // count for one palette cannot pick up pixels of the other.
        const QList<QColor> lightWall = {QColor(200, 214, 200), QColor(170, 196, 170)};
        const QList<QColor> darkWall = {QColor(52, 66, 52), QColor(36, 50, 36)};
        FacetButtonWidget& seeThrough = *window->buttons()[FacetButtonWidget::StyleTransparent - 1];
        // Retries, because the button can copy the wall only once there is a wall to copy. The
        // checks after the switches do not retry: the button must be redrawn by the time
        // setCurrentIndex returns.
        QTRY_VERIFY(countOf(seeThrough.image(), lightWall) > 0);
        const int light = countOf(seeThrough.image(), lightWall);

        control<QComboBox>("palette")->setCurrentIndex(1);
        QCOMPARE(countOf(seeThrough.image(), lightWall), 0);
        // As many as before, give or take the caption's edge pixels that match a wall colour.
        QVERIFY(std::abs(countOf(seeThrough.image(), darkWall) - light) < light / 100);

        control<QComboBox>("palette")->setCurrentIndex(0);
        QCOMPARE(countOf(seeThrough.image(), darkWall), 0);
        QCOMPARE(countOf(seeThrough.image(), lightWall), light);
    }

    void loadRefusesValuesTheButtonCannotTake_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("style 99") << QByteArray("btype=99")
                                  << QString("line 2: btype=99: BTYPE is a style from 1 to 14");
        QTest::newRow("style 0") << QByteArray("btype=0")
                                 << QString("line 2: btype=0: BTYPE is a style from 1 to 14");
        QTest::newRow("scheme 5")
            << QByteArray("coltype=5")
            << QString("line 2: coltype=5: COLTYPE is a colour scheme from 1 to 4");
        QTest::newRow("picture position -1")
            << QByteArray("picpos=-1")
            << QString("line 2: picpos=-1: PICPOS is a picture position from 0 to 4");
        QTest::newRow("effect 4") << QByteArray("fx=4")
                                  << QString("line 2: fx=4: FX is an effect from 0 to 3");
        QTest::newRow("palette-relative colour")
            << QByteArray("bcol=&H2000000&")
            << QString("line 2: bcol=&H2000000&: BCOL is a colour 0x00BBGGRR, or a system colour "
                       "0x80000000 to 0x8000001E");
    }

    void loadRefusesValuesTheButtonCannotTake()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile file(dir.filePath("bad.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The caption after the bad line is valid. It must not reach the button, which shows that
        // a refused file changes nothing, whatever the order of its lines.
        file.write("[a]\n" + line + "\ntx=\"Loaded\"\n");
        file.close();
        FacetButtonWidget& selected = *window->buttons()[2];
        window->select(&selected);
        try {
            window->loadSelected(file.fileName());
            QFAIL("loaded");
        } catch (const std::exception& error) {
            QCOMPARE(QString::fromUtf8(error.what()), file.fileName() + ": " + reason);
        }
        // Index 2 is style 3, and both the style and the caption are still those of a new window.
        QCOMPARE(selected.ButtonType(), 3);
        QCOMPARE(selected.Caption(), QString("&Save"));
    }

    // A disk that takes 512 bytes, as a full one would: every file is whole or not there at
    // all, and the reason is said.
    void writesFilesWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        QFile old(dir.filePath("button.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // By default the signal for exceeding the file size limit ends the process. Ignored, it
        // lets the write fail with an error that the code can report.
        const auto before = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Lowers the soft limit alone. The hard limit stays as it was, because a process without
        // privileges could not raise it again.
        const rlimit full{512, limit.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
        // Failures are kept in strings and compared later: a failed QCOMPARE returns at once and
        // would leave the limit in force for the following tests.
        QString snapshotFailure;
        try {
            facet_gallery::WriteSnapshots(dir.filePath("snapshots"));
        } catch (const std::exception& error) {
            snapshotFailure = QString::fromUtf8(error.what());
        }
        QString saveFailure;
        // 600 characters of caption alone take the saved text past 512 bytes.
        window->buttons()[0]->setCaption(QString(600, 'x'));
        window->select(window->buttons()[0]);
        try {
            window->saveSelected(old.fileName());
        } catch (const std::exception& error) {
            saveFailure = QString::fromUtf8(error.what());
        }
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, before);

        // The first style's sheet is already too large, so the error names that file and no later
        // style is tried.
        QCOMPARE(snapshotFailure, "cannot write " + dir.filePath("snapshots") +
                                      "/style-01-outlined-bevel.png: File too large");
        QCOMPARE(QDir(dir.filePath("snapshots")).entryList(QDir::Files), QStringList());
        QCOMPARE(saveFailure, "cannot write " + old.fileName() + ": File too large");
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The failed save must leave the earlier contents in place, not an empty or shortened
        // file.
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"button.txt"});
    }

    void aDarkGalleryLeavesTheLightPaletteBehind()
    {
        const QColor lightFace = QApplication::palette().color(QPalette::Button);
        window->setDark(true);
        // Destroys the window here and not in cleanup, because the palette has to be checked after
        // the window is gone.
        window.reset();
        QCOMPARE(QApplication::palette().color(QPalette::Button), lightFace);
    }
};

// Makes a main with a QApplication, which widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(FacetGalleryTest)
#include "facet_gallery_test.moc"
