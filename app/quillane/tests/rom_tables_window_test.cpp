// The ROM menu's "Tables..." window under the offscreen platform: it shows how the open ROM's
// tables were found, and says so when no ROM is open; a profile passed over is noted in the status
// bar at the open and in the window.

#include "app/quillane/form1_window.h"
#include "app/quillane/main_window.h"
#include "app/quillane/modal_dialogs.h"
#include "app/quillane/program.h"
#include "app/quillane/rom_tables_window.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/offset_text.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include <memory>

class RomTablesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<rom::testing::TempDir>();
        // Data stays empty, so no profile lies beside the program; the profile test writes its own
        // under user-data.
        std::filesystem::create_directories(m_dir->path() / "app" / "Data");
        ::setenv("XDG_DATA_HOME", (m_dir->path() / "user-data").c_str(), 1);
        m_settings = std::make_unique<QSettings>(
            QString::fromStdString((m_dir->path() / "quillane.conf").string()),
            QSettings::IniFormat);
        m_startFolders = std::make_unique<quillane::ModalDialogs>(m_settings.get());
        // The test keeps no owner for the form: it is handed to the main window below and reached
        // through m_window->form().
        auto* form = new quillane::Form1Window(quillane::LoadForm1Data(&m_loader), m_dialogs,
                                               m_dir->path() / "app");
        m_window = std::make_unique<quillane::MainWindow>(form, m_dialogs, *m_settings,
                                                          m_startFolders.get());
        m_window->show();
        // A failed check here leaves init(), and Qt Test then skips the test function instead of
        // running it on a window that is not there.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The window goes while the settings and dialogs it refers to still exist, and before its
        // folder is removed.
        m_window.reset();
        m_dir.reset();
    }

    void sayWhenNoRomIsOpen()
    {
        // trigger() must return with the window open, not wait for it to be closed, since the
        // checks follow directly.
        m_window->romTables().tablesAction()->trigger();
        QVERIFY(m_window->romTables().window() != nullptr);
        QCOMPARE(m_window->romTables().window()->text()->toPlainText(), QString("No ROM is open."));
    }

    void showHowEachTableWasFound()
    {
        // A hack's layout, and no profile: the game's pointers lead to the moved tables.
        rom::demo::DemoRomLayout layout;
        layout.movedTables = true;
        const std::filesystem::path rom = m_dir->path() / "hack.gba";
        rom::demo::WriteDemoRom(rom, layout);
        QVERIFY(m_window->form().form().openRom(rom));
        // The game's code, followed to the moved tables, finds every table: no scan.
        QVERIFY(!m_window->form().session().rom()->located().scanned);

        // The shortcut is used here and the action in the other tests, so both ways into the
        // window are covered.
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
        QVERIFY(m_window->romTables().window() != nullptr);
        QCOMPARE(m_window->romTables().window()->windowTitle(),
                 QString("How the Tables Were Found"));
        const QString text = m_window->romTables().window()->text()->toPlainText();
        QVERIFY2(text.contains("FireRed (English), revision 0"), qPrintable(text));
        // The places are spelled out in decimal and hex: 14 * 0x100000 = 0xE00000 = 14680064. The
        // 355 names are also why the TM entries below are checked against 0 to 354.
        QVERIFY2(text.contains("the move-name table: 14680064 (0xE00000), 355 records of 13 "
                               "bytes, found by the game's code"),
                 qPrintable(text));
        QVERIFY2(text.contains("the TM table: 14745600 (0xE10000), 58 records of 2 bytes, found "
                               "by the game's code"),
                 qPrintable(text));
        QVERIFY2(text.contains("passed: all 58 entries are move numbers from 0 to 354"),
                 qPrintable(text));
        // This place is computed from the same layout the ROM was written with, so the expected
        // text follows the demo ROM if its tables move. The match stops before the routine's
        // address, which is left open.
        const std::int64_t battle = rom::demo::LearnerPlacesOf(layout).battleMoves;
        QVERIFY2(
            text.contains(QString::fromStdString(
                "the battle-move table: " + std::to_string(battle) + " (" + rom::HexOffset(battle) +
                "), 355 records of 12 bytes, found by the game's code (the game's routine ")),
            qPrintable(text));
        // Asked again after the window has been filled: showing the tables must not start a scan
        // either.
        QVERIFY(!m_window->form().session().rom()->located().scanned);
    }

    void noteAProfilePassedOverAtOpenAndInTheTables()
    {
        // The user's own profile gives a TM place that is no number: the game's code finds the
        // table, and the window says which profile line was passed over, without a message box.
        const rom::demo::DemoRomLayout layout;
        const std::filesystem::path rom = m_dir->path() / "fire.gba";
        rom::demo::WriteDemoRom(rom, layout);
        const std::filesystem::path profile =
            m_dir->path() / "user-data" / "quillane-pro" / "Data" / "BPRE.ini";
        std::filesystem::create_directories(profile.parent_path());
        rom::testing::WriteFile(profile,
                                "[Nameoffset]\noffset=" + std::to_string(layout.nameOffset) +
                                    "\n[Dataoffset]\noffset=abc\n");
        QVERIFY(m_window->form().form().openRom(rom));

        // The text ends where the routine's address would follow, so it is matched as a beginning
        // or a part, never as the whole note.
        const QString warning = QString::fromStdString(
            "profile " + profile.string() +
            " line 4: [Dataoffset] offset \"abc\" is not a number; the TM table at " +
            rom::HexOffset(layout.tmOffset) + ", found by the game's routine IsHMMove at ");
        QVERIFY(m_window->statusBar() != nullptr);
        const QString note = m_window->statusBar()->currentMessage();
        QVERIFY2(note.startsWith("Profile: " + warning), qPrintable(note));
        // Compared in full, so the form and the status bar must also agree on the part after the
        // warning.
        QCOMPARE(m_window->form().note(), note);
        QVERIFY(m_dialogs.messages().empty());

        m_window->romTables().tablesAction()->trigger();
        QVERIFY(m_window->romTables().window() != nullptr);
        const QString text = m_window->romTables().window()->text()->toPlainText();
        QVERIFY2(text.contains("  note: " + warning), qPrintable(text));

        // An open without that profile takes the note away.
        std::filesystem::remove(profile);
        // The same ROM is opened again in the same window, so the profile has to be looked for at
        // each open and the old note cleared.
        QVERIFY(m_window->form().form().openRom(rom));
        QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    }

private:
    std::unique_ptr<rom::testing::TempDir> m_dir;
    qtui::QtPictureLoader m_loader;
    // One recorder serves all the tests and is not emptied between them, so a check for no
    // messages also covers the tests that ran before.
    quillane::testing::ScriptedDialogs m_dialogs;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<quillane::ModalDialogs> m_startFolders;
    // Declared last, so it is destroyed first, before the settings, dialogs and loader declared
    // above it.
    std::unique_ptr<quillane::MainWindow> m_window;
};

QTEST_MAIN(RomTablesWindowTest)
#include "rom_tables_window_test.moc"
