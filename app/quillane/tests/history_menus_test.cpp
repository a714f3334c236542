// The main window's Edit menu and File > Export Patch... under the offscreen platform: undo and
// redo take back and make again every save in the journal, the window's and another run's alike,
// a ROM whose last save was cut off part-way is put back when it opens if the user says so, and
// an exported patch gives the edited ROM from the original. Dialogs are answered by the test;
// the journal lives in the test's own folder.

#include "app/patching/patch_format.h"
#include "app/quillane/form1_window.h"
#include "app/quillane/history_menus.h"
#include "app/quillane/list_box.h"
#include "app/quillane/main_window.h"
#include "app/quillane/program.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "rom/demo/demo_rom.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include <fstream>
#include <memory>

namespace {

using quillane::MainWindow;
using quillane::testing::ScriptedDialogs;
using rom::testing::ReadFile;

// The entries of TM03 and TM26 in the demo FireRed image.
constexpr std::int64_t kTm03 = 0x45A810;
constexpr std::int64_t kTm26 = 0x45A83E;

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

std::string withByte(std::string bytes, std::int64_t offset, char value)
{
    bytes.replace(std::size_t(offset), 1, 1, value);
    return bytes;
}

patching::Bytes bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

} // namespace

class HistoryMenusTest : public QObject {
    Q_OBJECT

private:
    void clickRow(quillane::ListBox& list, int row)
    {
        list.scrollToItem(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(row)).center());
    }

    void openInWindow()
    {
        m_dialogs.answer(pathText(m_rom));
        m_window->openAction()->trigger();
        QVERIFY(m_window->form().session().rom() != nullptr);
    }

    // A save made by another run of the program, through the same save engine.
    void saveElsewhere(int machine, std::uint16_t move)
    {
        rom::RomImage image = rom::RomImage::Open(m_rom, {m_dir->path() / "app" / "Data"});
        image.setMachineMove(machine, move, {.keepItemText = true});
    }

    quillane::HistoryMenus& menus() { return m_window->historyMenus(); }
    std::string rom() const { return ReadFile(m_rom); }

    qtui::QtPictureLoader m_loader;
    std::unique_ptr<rom::testing::TempDir> m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<MainWindow> m_window;
    std::filesystem::path m_rom;
    std::string m_original;

private slots:
    void init()
    {
        m_dir = std::make_unique<rom::testing::TempDir>();
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString((m_dir->path() / "state").string()));
        std::filesystem::create_directories(m_dir->path() / "app");
        std::filesystem::copy(QUILLANE_SHIPPED_DATA, m_dir->path() / "app" / "Data");
        m_rom = m_dir->path() / "demo.gba";
        rom::demo::WriteDemoRom(m_rom, {});
        m_original = rom();
        m_dialogs = ScriptedDialogs();
        m_settings = std::make_unique<QSettings>(pathText(m_dir->path() / "quillane.conf"),
                                                 QSettings::IniFormat);
        auto* form = new quillane::Form1Window(quillane::LoadForm1Data(&m_loader), m_dialogs,
                                               m_dir->path() / "app");
        m_window = std::make_unique<MainWindow>(form, m_dialogs, *m_settings);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_settings.reset();
        m_dir.reset();
    }

    void theEditMenuHasUndoAndRedo()
    {
        QCOMPARE(menus().menu()->title(), QString("&Edit"));
        QCOMPARE(menus().undoAction()->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(menus().redoAction()->shortcut(), QKeySequence("Ctrl+Shift+Z"));
        // Nothing to take back before a ROM is open.
        QVERIFY(!menus().undoAction()->isEnabled());
        openInWindow();
        QVERIFY(menus().undoAction()->isEnabled());
        QVERIFY(menus().exportPatchAction()->isEnabled());
    }

    void undoAndRedoGoOverTheSavesOfEveryWindowAndRun()
    {
        saveElsewhere(25, 58);
        const std::string elsewhere = rom();
        openInWindow();
        // The window's own save: TM03 teaches move 10.
        clickRow(*m_window->form().list1(), 2);
        clickRow(*m_window->form().list2(), 9);
        m_window->saveAction()->trigger();
        const std::string saved = rom();
        QCOMPARE(saved, withByte(withByte(elsewhere, kTm03, 10), kTm03 + 1, 0));

        menus().undoAction()->trigger();
        QCOMPARE(rom(), elsewhere);
        QVERIFY(QString::fromStdString(m_dialogs.messages().back().text).startsWith("undid save"));
        menus().undoAction()->trigger();
        QCOMPARE(rom(), m_original);
        menus().undoAction()->trigger();
        QCOMPARE(m_dialogs.messages().back().icon, editor::MessageIcon::Critical);
        QVERIFY(
            QString::fromStdString(m_dialogs.messages().back().text).startsWith("nothing to undo"));
        QCOMPARE(rom(), m_original);

        menus().redoAction()->trigger();
        menus().redoAction()->trigger();
        QCOMPARE(rom(), saved);
        // The window shows what the file holds after each step.
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPRE"));
    }

    void aSaveCutOffPartWayIsPutBackWhenTheRomOpens()
    {
        // Move 258 changes both bytes of TM26's entry; a crash before the end of the save was
        // entered, with only the first byte on disk, leaves this behind.
        saveElsewhere(25, 258);
        std::filesystem::path journal;
        for (const auto& entry :
             std::filesystem::directory_iterator(m_dir->path() / "state/quillane-pro/journal")) {
            journal = entry.path();
        }
        std::string lines = ReadFile(journal);
        lines.erase(lines.rfind("end\t"));
        rom::testing::WriteFile(journal, lines);
        rom::testing::WriteFile(m_rom, withByte(rom(), kTm26 + 1, 0));

        m_dialogs.answerQuestion(true);
        openInWindow();
        QCOMPARE(m_dialogs.questions().size(), std::size_t(1));
        QVERIFY(m_dialogs.questions()[0].startsWith(
            "the last save to this ROM was interrupted: the entry of TM26 at 0x45A83E holds "
            "neither value (it held 59 00, was to hold 02 01, and holds 02 00); put it back?"));
        QCOMPARE(rom(), m_original);
        QVERIFY(QString::fromStdString(m_dialogs.messages().back().text).startsWith("Put back: "));
        QVERIFY(m_window->form().session().rom() != nullptr);
    }

    void anExportedPatchGivesTheEditedRomFromTheOriginal()
    {
        const std::filesystem::path original = m_dir->path() / "original.gba";
        std::filesystem::copy_file(m_rom, original);
        saveElsewhere(25, 58);
        saveElsewhere(2, 10);
        openInWindow();

        // Against the ROM as it was before its first save in the journal.
        m_dialogs.answerQuestion(true);
        m_dialogs.answer(pathText(m_dir->path() / "edit.ups"));
        menus().exportPatchAction()->trigger();
        // Against a file the user picks; a name without a format's ending gets BPS.
        m_dialogs.answerQuestion(false);
        m_dialogs.answer(pathText(original));
        m_dialogs.answer(pathText(m_dir->path() / "edit"));
        menus().exportPatchAction()->trigger();

        for (const char* name : {"edit.ups", "edit.bps"}) {
            const patching::AppliedPatch applied =
                patching::ApplyPatch(bytesOf(ReadFile(m_dir->path() / name)), bytesOf(m_original));
            QVERIFY(applied.checksumsChecked);
            QVERIFY(applied.target == bytesOf(rom()));
        }
        QCOMPARE(m_dialogs.messages().back().icon, editor::MessageIcon::Information);
        // A patch is never written over a file that is there.
        m_dialogs.answerQuestion(true);
        m_dialogs.answer(pathText(m_dir->path() / "edit.ups"));
        menus().exportPatchAction()->trigger();
        QCOMPARE(m_dialogs.messages().back().icon, editor::MessageIcon::Critical);
        QVERIFY(QString::fromStdString(m_dialogs.messages().back().text)
                    .contains("already exists; nothing was written over it"));
    }
};

QTEST_MAIN(HistoryMenusTest)
#include "history_menus_test.moc"
