// The program's main window under the offscreen platform: the menu bar above the editor's
// controls, the File menu and its shortcuts, the window's size and place between runs, the
// recent files, and ROMs dropped on the window. The dialogs are answered by the test; the
// settings live in a file of the test's own folder.

#include "app/quillane/form1_window.h"
#include "app/quillane/list_box.h"
#include "app/quillane/main_window.h"
#include "app/quillane/modal_dialogs.h"
#include "app/quillane/program.h"
#include "app/quillane/program_settings.h"
#include "app/quillane/tests/item_text_check.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "qt/facet_button_widget.h"
#include "rom/demo/demo_rom.h"
#include "rom/testing/temp_dir.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

using quillane::MainWindow;
using quillane::testing::ScriptedDialogs;

// Where the demo ROM's TM list starts in the file. Entries take two bytes, low byte first, so TM03
// (index 2) is at + 4 and + 5.
constexpr std::int32_t kTmOffset = 4565004;

// Paths given to the program and paths expected back go through this one conversion, so they
// compare equal as text.
QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Turns a menu into a list of texts, so that one comparison checks its order, its wording and what
// is enabled. A separator becomes "--" and a disabled entry gets " (off)": a menu holding Open, a
// separator and a disabled Save gives "&Open...", "--", "&Save (off)".
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        texts.append(action->isSeparator()
                         ? QString("--")
                         : action->text() + (action->isEnabled() ? "" : " (off)"));
    }
    return texts;
}

// The text must match exactly, with its "&" signs. The result is null when no entry matches, so
// the caller needs a text that the menu holds.
QAction* actionNamed(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots, with init and cleanup around each test and the _data slots
// supplying the rows of the test they are named after. Tests share no files: init makes a new
// folder and starts the program in it. A test may call start again to play a restart, which
// replaces the window and the settings object but keeps the folder, and with it the settings file
// and the ROMs. The scripted dialogs also stay, so their messages add up across a restart.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // A fresh start of the program on the test's settings file, as after a restart.
    void start(const std::filesystem::path& settingsFile = "quillane.conf")
    {
        // The old window was given the settings and the start folders it works with, so it has to
        // go before they are replaced below.
        m_window.reset();
        m_settings = std::make_unique<QSettings>(pathText(m_dir->path() / settingsFile),
                                                 QSettings::IniFormat);
        m_startFolders = std::make_unique<quillane::ModalDialogs>(m_settings.get());
        // The test keeps no pointer of its own to the form and reaches it through the window, so a
        // restart leaves no stale one behind.
        auto* form = new quillane::Form1Window(quillane::LoadForm1Data(&m_loader), m_dialogs,
                                               m_dir->path() / "app");
        m_window = std::make_unique<MainWindow>(form, m_dialogs, *m_settings, m_startFolders.get());
        m_window->show();
        // A failed QVERIFY in a helper returns from the helper alone; the test that called it goes
        // on, though it is marked as failed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The name may contain folders, which are made as needed. A valid demo ROM is written whatever
    // the extension, which the drop test relies on.
    std::filesystem::path makeRom(const std::string& name)
    {
        const std::filesystem::path path = m_dir->path() / name;
        std::filesystem::create_directories(path.parent_path());
        rom::demo::WriteDemoRom(path, {});
        return path;
    }

    quillane::Form1Window& form() { return m_window->form(); }

    // Measured and not fixed, because the height of a menu bar depends on the style and the font.
    int menuBarHeight() const { return m_window->menuBar()->height(); }

    // The row is scrolled into view first, since a row outside the visible part has its centre
    // where no click can reach it. The click goes to the viewport, which is the widget that
    // receives the mouse in an item view.
    void clickRow(quillane::ListBox& list, int row)
    {
        list.scrollToItem(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(row)).center());
    }

    // Drags the URLs over the window's point and drops them there, through the window's own
    // dispatch of drag events, as the platform's drag and drop hands them over. Returns whether
    // the window took the drop.
    bool drop(const QList<QUrl>& urls, QPoint at)
    {
        QMimeData data;
        data.setUrls(urls);
        QWindow* window = m_window->windowHandle();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        // When the window refuses the drag on entry, the drag leaves and no drop follows, so the
        // test does not force a drop on it.
        if (!enter.isAccepted()) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(window, &leave);
            return false;
        }
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &move);
        // No button is given here, since a drop happens when the button has been released.
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::NoButton, {});
        QCoreApplication::sendEvent(window, &dropped);
        // The window opens what it took once the drop has been answered, from its event queue:
        // run that now rather than wait for it, however long an open takes on a busy machine.
        QCoreApplication::sendPostedEvents(m_window.get(), QEvent::MetaCall);
        return dropped.isAccepted();
    }

    qtui::QtPictureLoader m_loader;
    std::unique_ptr<rom::testing::TempDir> m_dir;
    // The window keeps working with this same object, so assigning a fresh one to it clears the
    // recorded messages without a restart.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<quillane::ModalDialogs> m_startFolders;
    // Declared last, so it is destroyed first, ahead of the settings, start folders and dialogs it
    // works with. Keep it below them.
    std::unique_ptr<MainWindow> m_window;

private slots:
    void settingsThatCannotBeWrittenAreSaidOnce()
    {
        // A file where the settings' folder would be: no one, the superuser neither, can write
        // there, as on a full disk.
        rom::testing::WriteFile(m_dir->path() / "blocked", "");
        start(std::filesystem::path("blocked") / "quillane.conf");
        const std::filesystem::path rom = makeRom("demo.gba");
        // Whatever was recorded while starting is dropped here, so the count below covers just the
        // opening of the ROM.
        m_dialogs = ScriptedDialogs();

        QVERIFY(m_window->openRom(pathText(rom)));
        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        const std::string said = m_dialogs.messages()[0].text;
        QVERIFY2(said.starts_with("The recent files and the window's place cannot be saved in " +
                                  (m_dir->path() / "blocked" / "quillane.conf").string() + ": "),
                 said.c_str());
        QVERIFY(said.ends_with(". They are kept until the program ends."));
        // Kept while the program runs, and not said again: another open, the window closed.
        QVERIFY(m_window->openRom(pathText(rom)));
        // The same path opened twice is listed once.
        QCOMPARE(m_window->recentFiles().paths(), QStringList{pathText(rom)});
        // Closing is another occasion to store the window's place, and it must not bring the
        // message a second time.
        m_window->close();
        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        // The file in the way must still be a file: the program may not remove it to make room for
        // its folder.
        QVERIFY(std::filesystem::is_regular_file(m_dir->path() / "blocked"));
    }

    // The app folder has to exist before Data is copied into it, and both have to be in place
    // before start, which gives the form that folder.
    void init()
    {
        m_dir = std::make_unique<rom::testing::TempDir>();
        std::filesystem::create_directories(m_dir->path() / "app");
        std::filesystem::copy(QUILLANE_SHIPPED_DATA, m_dir->path() / "app" / "Data");
        m_dialogs = ScriptedDialogs();
        start();
    }

    // The order matters: the window works with the start folders and the settings, and the start
    // folders hold a pointer to the settings. The folder goes last, because QSettings writes
    // unsaved changes to its file when it is destroyed.
    void cleanup()
    {
        m_window.reset();
        m_startFolders.reset();
        m_settings.reset();
        m_dir.reset();
    }

    void theMenuBarSitsAboveTheControlsAtTheirPlaces()
    {
        // With a height of zero the sums below would come out right even without a visible menu
        // bar.
        QVERIFY(menuBarHeight() > 0);
        QCOMPARE(m_window->menuBar()->geometry().top(), 0);
        QCOMPARE(m_window->size(), QSize(313, 217 + menuBarHeight()));
        QCOMPARE(form().geometry(), QRect(0, menuBarHeight(), 313, 217));
        // The position is mapped to the window, so it is the form's own place for the control, 112
        // by 168, moved down by the height of the bar.
        QCOMPARE(form().cmdOpen()->mapTo(m_window.get(), QPoint(0, 0)),
                 QPoint(112, 168 + menuBarHeight()));
        QCOMPARE(form().list1()->mapTo(m_window.get(), QPoint(0, 0)),
                 QPoint(16, 28 + menuBarHeight()));
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional"));
        QCOMPARE(m_window->windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});
        // The Open button has the focus from the start, before any key or click.
        QCOMPARE(QApplication::focusWidget(), form().cmdOpen());
    }

    void theFileMenuHasItsEntriesAndShortcuts()
    {
        // File first; the Edit menu (history_menus_test), the TMs menu (learner_windows_test) and
        // the ROM menu (rom_tables_window_test) follow it.
        QCOMPARE(m_window->menuBar()->actions().size(), 4);
        QCOMPARE(m_window->menuBar()->actions()[0]->menu(), m_window->fileMenu());
        QCOMPARE(m_window->menuBar()->actions()[1]->text(), QString("&Edit"));
        QCOMPARE(m_window->menuBar()->actions()[2]->text(), QString("&TMs"));
        QCOMPARE(m_window->menuBar()->actions()[3]->text(), QString("&ROM"));
        QCOMPARE(m_window->fileMenu()->title(), QString("&File"));
        // Without a ROM there is nothing to save or export, so these two entries are disabled
        // while Open and Quit are not.
        QCOMPARE(menuTexts(*m_window->fileMenu()),
                 (QStringList{"&Open...", "Open &Recent", "&Save (off)", "--",
                              "&Export Patch... (off)", "--", "&Quit"}));
        QCOMPARE(m_window->openAction()->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(m_window->saveAction()->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(m_window->quitAction()->shortcut(), QKeySequence("Ctrl+Q"));
    }

    void theKeyboardOpensSavesAndQuits()
    {
        const std::filesystem::path rom = makeRom("demo.gba");
        const std::string before = rom::testing::ReadFile(rom);
        m_window->activateWindow();
        // Qt runs a window's shortcuts only while that window is active, so the key presses below
        // must wait for it.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

        // The answer has to be ready before the key is pressed, since the dialog asks for it
        // during the key press.
        m_dialogs.answer(pathText(rom));
        QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_dialogs.requests().size(), 1u);
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPRE"));
        // Save is there only once a TM is chosen, as the button is.
        QVERIFY(!m_window->saveAction()->isEnabled());
        // The shortcut of a disabled action must do nothing: neither a success nor an error is
        // reported.
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_dialogs.messages().empty());

        // Row 2 is TM03, and choosing it is what enables Save.
        clickRow(*form().list1(), 2);
        QVERIFY(m_window->saveAction()->isEnabled());
        // Row 9 is move 10, because moves count from 1 and rows from 0.
        clickRow(*form().list2(), 9);
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_dialogs.messages().size(), 1u);
        QCOMPARE(m_dialogs.messages()[0].text, std::string("Your TM Data was saved successfully."));
        // TM03's entry now holds move 10, its item describes it, and nothing else changed.
        const std::string after = rom::testing::ReadFile(rom);
        QCOMPARE(std::uint8_t(after[kTmOffset + 4]), std::uint8_t(10));
        QCOMPARE(std::uint8_t(after[kTmOffset + 5]), std::uint8_t(0));
        QCOMPARE(quillane::testing::EntryAndItemTextOnly(*form().session().rom(), 2, before, after),
                 std::string());

        QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!m_window->isVisible());
    }

    void theWindowGrowsAndTheListsWithIt()
    {
        // The window is made 200 larger each way than the form's 313 by 217, and the bar's height
        // is added on top.
        m_window->resize(513, 417 + menuBarHeight());
        QCOMPARE(form().geometry(), QRect(0, menuBarHeight(), 513, 417));
        QCOMPARE(form().list1()->height(), 173 + 200);
        // The move list takes up the growth in both directions, the TM list just in height, and
        // the button keeps its height while it moves down and widens.
        QCOMPARE(form().list2()->size(), QSize(177 + 200, 69 + 200));
        QCOMPARE(form().cmdOpen()->geometry(), QRect(112, 168 + 200, 193 + 200, 41));
        // It cannot be made smaller than the form below its menu bar.
        m_window->resize(100, 100);
        // The request for 100 by 100 is not refused but raised to the smallest size allowed.
        QCOMPARE(m_window->size(), QSize(313, 217 + menuBarHeight()));
    }

    void theWindowKeepsItsSizeAndPlaceAcrossARestart()
    {
        m_window->setGeometry(QRect(QPoint(40, 30), QSize(420, 380)));
        // The geometry is read back and not taken from the request, so the test compares with what
        // the window really got.
        const QRect shown = m_window->geometry();
        m_window->quitAction()->trigger();
        start();
        QCOMPARE(m_window->geometry(), shown);
        // The window's 380 include the menu bar, so the form has 380 less the bar's height. What
        // this exceeds 217 by is added to the list's 173.
        QCOMPARE(form().list1()->height(), 173 + 380 - 217 - menuBarHeight());
    }

    void anOpenedRomIsRecentAndReopensAfterARestart()
    {
        const std::filesystem::path first = makeRom("roms/first.gba");
        const std::filesystem::path second = makeRom("more/second.gba");
        m_dialogs.answer(pathText(first));
        // One ROM is opened through the menu and the other by its path, so both ways are shown to
        // enter it among the recent files.
        m_window->openAction()->trigger();
        QVERIFY(m_window->openRom(pathText(second)));
        QCOMPARE(m_window->recentFiles().paths(), (QStringList{pathText(second), pathText(first)}));

        start();
        // The menu is filled when it is refreshed, so the test does that itself instead of opening
        // the menu.
        m_window->refreshRecentMenu();
        QCOMPARE(menuTexts(*m_window->recentMenu()),
                 (QStringList{"&1 " + pathText(second), "&2 " + pathText(first), "--",
                              "&Clear Recent Files"}));
        actionNamed(*m_window->recentMenu(), "&2 " + pathText(first))->trigger();
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPRE"));
        QCOMPARE(form().form().romPath(), first);
        QCOMPARE(form().list2()->count(), 354);
        // A ROM opened again moves to the front; it is not entered twice.
        QCOMPARE(m_window->recentFiles().paths(), (QStringList{pathText(first), pathText(second)}));
        QVERIFY(m_dialogs.messages().empty());
    }

    void theRecentFilesKeepTheLastEightOnceEach()
    {
        QStringList opened;
        for (int i = 1; i <= 10; ++i) {
            const QString rom = pathText(makeRom("rom" + std::to_string(i) + ".gba"));
            QVERIFY(m_window->openRom(rom));
            // The newest goes to the front, as in the program's list, so after the loop opened[0]
            // is rom10 and opened[9] is rom1.
            opened.prepend(rom);
        }
        // This is rom6, which is still among the last eight, so it has to move to the front
        // without pushing another one out.
        QVERIFY(m_window->openRom(opened[4]));
        QStringList expected = opened.mid(0, 8);
        // The first eight are rom10 down to rom3. Moving index 4 to the front gives rom6, 10, 9,
        // 8, 7, 5, 4, 3.
        expected.move(4, 0);
        QCOMPARE(m_window->recentFiles().paths(), expected);
    }

    void aFailedOpenIsNotRecent()
    {
        const std::filesystem::path unknown = m_dir->path() / "unknown.gba";
        rom::demo::DemoRomLayout layout;
        // The demo ROM is the usual one except for a game code that the program does not know, so
        // the code is what makes the open fail.
        layout.gameCode = "ZZZE";
        rom::demo::WriteDemoRom(unknown, layout);
        QVERIFY(!m_window->openRom(pathText(unknown)));
        QCOMPARE(m_dialogs.messages().size(), 1u);
        QVERIFY(m_window->recentFiles().paths().isEmpty());
    }

    void missingRecentFilesAreDroppedWithANote()
    {
        const QString kept = pathText(makeRom("kept.gba"));
        const QString gone = pathText(m_dir->path() / "gone.gba");
        // Set behind the running window's back. The refresh must therefore take the list from the
        // settings and not from a copy made earlier.
        m_settings->setValue(quillane::kRecentFilesKey, QStringList{gone, kept});
        m_window->refreshRecentMenu();
        // The numbers are given after the missing file has been dropped, so the remaining one is 1
        // although it was second in the list.
        QCOMPARE(menuTexts(*m_window->recentMenu()),
                 (QStringList{"&1 " + kept, "--", "Not found, removed: " + gone + " (off)", "--",
                              "&Clear Recent Files"}));
        QCOMPARE(m_window->recentFiles().paths(), QStringList{kept});
        // Shown again, the note has done its work.
        m_window->refreshRecentMenu();
        QCOMPARE(menuTexts(*m_window->recentMenu()),
                 (QStringList{"&1 " + kept, "--", "&Clear Recent Files"}));

        actionNamed(*m_window->recentMenu(), "&Clear Recent Files")->trigger();
        // No refresh is called after clearing, so the action has to bring the menu up to date
        // itself.
        QCOMPARE(menuTexts(*m_window->recentMenu()),
                 (QStringList{"No recent files (off)", "--", "&Clear Recent Files (off)"}));
        QVERIFY(m_settings->value(quillane::kRecentFilesKey).toStringList().isEmpty());
    }

    void aRecentFileGoneSinceTheMenuOpenedIsDroppedWithAMessage()
    {
        const std::filesystem::path rom = makeRom("soon-gone.gba");
        QVERIFY(m_window->openRom(pathText(rom)));
        // The restart closes the ROM, so that the plain window title checked at the end shows that
        // none was opened from the stale entry.
        start();
        m_window->refreshRecentMenu();
        // Removed after the menu was filled, so its entry is still there to be chosen. Another
        // refresh in between would drop it with the note tested above.
        std::filesystem::remove(rom);
        actionNamed(*m_window->recentMenu(), "&1 " + pathText(rom))->trigger();
        QCOMPARE(m_dialogs.messages().size(), 1u);
        QCOMPARE(QString::fromStdString(m_dialogs.messages()[0].text),
                 "The ROM " + pathText(rom) +
                     " is no longer there; it was removed from Open Recent.");
        QCOMPARE(m_dialogs.messages()[0].icon, editor::MessageIcon::Information);
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional"));
        QVERIFY(m_window->recentFiles().paths().isEmpty());
    }

    void anAmpersandInAPathIsShownAsItIs()
    {
        const QString rom = pathText(makeRom("R&D/demo.gba"));
        QVERIFY(m_window->openRom(rom));
        m_window->refreshRecentMenu();
        // In a menu's text Qt takes a single "&" as the mark of a shortcut letter, so "R&D" must
        // be written "R&&D" to appear as it is. The copy is needed because replace changes the
        // string it is called on.
        QCOMPARE(m_window->recentMenu()->actions().first()->text(),
                 "&1 " + QString(rom).replace("&", "&&"));
    }

    void theOpenDialogStartsInTheFolderOfTheLastRomAfterARestart()
    {
        QCOMPARE(m_startFolders->startFolder(), QString());
        const std::filesystem::path rom = makeRom("deep/folder/demo.gba");
        QVERIFY(m_window->openRom(pathText(rom)));
        start();
        // The start folders object was made anew by the restart, so the folder must have come from
        // the settings file.
        QCOMPARE(m_startFolders->startFolder(), pathText(rom.parent_path()));
        // A folder removed since is not offered.
        std::filesystem::remove_all(m_dir->path() / "deep");
        QCOMPARE(m_startFolders->startFolder(), QString());
    }

    void aDroppedRomOpens()
    {
        const std::filesystem::path rom = makeRom("dropped.gba");
        // The drop is aimed at a list inside the form and not at bare window, since a drop there
        // must also reach the window.
        const QPoint overTheMoveList =
            form().list2()->mapTo(m_window.get(), form().list2()->rect().center());
        QVERIFY(drop({QUrl::fromLocalFile(pathText(rom))}, overTheMoveList));
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPRE"));
        QCOMPARE(form().form().romPath(), rom);
        QCOMPARE(m_window->recentFiles().paths(), QStringList{pathText(rom)});
        // The ROM is opened without asking for a file.
        QVERIFY(m_dialogs.requests().empty());
    }

    void onlyAGbaFileIsTakenFromADrop_data()
    {
        QTest::addColumn<QStringList>("names");
        // The index within names of the file that must open, or -1 when the drop must be refused.
        QTest::addColumn<int>("opened");
        QTest::newRow("a text file") << QStringList{"notes.txt"} << -1;
        QTest::newRow("upper-case extension") << QStringList{"DEMO.GBA"} << 0;
        QTest::newRow("the first ROM of several files")
            << QStringList{"notes.txt", "b.gba", "c.gba"} << 1;
    }

    void onlyAGbaFileIsTakenFromADrop()
    {
        QFETCH(QStringList, names);
        QFETCH(int, opened);
        QList<QUrl> urls;
        for (const QString& name : names) {
            // All the files hold the same valid ROM, so what is taken or refused can depend on the
            // name alone.
            const std::filesystem::path path = makeRom(name.toStdString());
            urls.append(QUrl::fromLocalFile(pathText(path)));
        }
        // A remote address comes first and must be passed over. It moves the files along by one,
        // hence opened + 1 below: for the row with three files, index 1 is b.gba, at place 2 in
        // urls.
        urls.prepend(QUrl("https://example.invalid/remote.gba"));
        const bool taken = drop(urls, QPoint(50, 100));
        QCOMPARE(taken, opened >= 0);
        if (opened >= 0) {
            QCOMPARE(QString::fromStdString(form().form().romPath().string()),
                     urls[opened + 1].toLocalFile());
        } else {
            QVERIFY(form().form().romPath().empty());
        }
    }

    void aRomOnTheCommandLineIsTakenAsAPath_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("path");
        // The paths need not exist, as RomArgument is just asked for the path and nothing is
        // opened.
        QTest::newRow("absolute") << "/roms/../roms/a.gba"
                                  << "/roms/a.gba";
        // A relative argument is completed with the folder the program runs in, so the expected
        // path is worked out at run time.
        QTest::newRow("relative") << "sub/a.gba" << QDir::current().filePath("sub/a.gba");
        QTest::newRow("file URL") << "file:///roms/My%20ROM.gba"
                                  << "/roms/My ROM.gba";
        // "odd:" looks like the scheme of a URL, yet the argument has to be taken as a file name.
        QTest::newRow("colon in a name")
            << "odd:name.gba" << QDir::current().filePath("odd:name.gba");
    }

    void aRomOnTheCommandLineIsTakenAsAPath()
    {
        QFETCH(QString, argument);
        QFETCH(QString, path);
        QCOMPARE(quillane::RomArgument(argument), path);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
