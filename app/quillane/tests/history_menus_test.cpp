// The main window's Edit menu and File > Export Patch... under the offscreen platform: undo and
// redo take back and make again every save in the journal, the window's and another run's alike,
// a ROM whose last save was cut off part-way is put back when it opens if the user says so, and
// an exported patch gives the edited ROM from the original. Dialogs are answered by the test;
// the journal lives in the test's own folder.

#include "app/patching/patch_format.h"
#include "app/quillane/history_menus.h"
#include "app/quillane/list_box.h"
#include "app/quillane/tests/history_fixture.h"
#include "app/quillane/tests/item_text_check.h"

#include <QMenu>
#include <QTest>

#include <fstream>
#include <memory>

namespace {

using quillane::testing::pathText;
using rom::testing::ReadFile;

// The entries of TM03 and TM26 in the demo FireRed image.
constexpr std::int64_t kTm03 = 0x45A810;
constexpr std::int64_t kTm26 = 0x45A83E;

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

class HistoryMenusTest : public QObject, public quillane::testing::HistoryFixture {
    Q_OBJECT

private:
    void clickRow(quillane::ListBox& list, int row)
    {
        list.scrollToItem(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(row)).center());
    }

    quillane::HistoryMenus& menus() { return m_window->historyMenus(); }

    std::string m_original;

private slots:
    void init()
    {
        setUpWindow();
        m_original = rom();
    }

    void cleanup() { tearDownWindow(); }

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
        QCOMPARE(std::uint8_t(saved[kTm03]), std::uint8_t(10));
        QCOMPARE(quillane::testing::EntryAndItemTextOnly(*m_window->form().session().rom(), 2,
                                                         elsewhere, saved),
                 std::string());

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
