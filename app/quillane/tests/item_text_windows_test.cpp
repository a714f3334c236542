// The TM item that follows its move, in the windows: All TMs shows each machine's item text and
// follows the move when it changes; its change dialog and the main window's (TMs > Change
// Move..., F2) offer "Keep the item text", unchecked; unchecked, a set writes the entry and the
// item's description pointer in one save and says both, checked the entry alone.

#include "app/quillane/all_tms_window.h"
#include "app/quillane/form1_window.h"
#include "app/quillane/learner_menus.h"
#include "app/quillane/list_box.h"
#include "app/quillane/main_window.h"
#include "app/quillane/move_choice.h"
#include "app/quillane/program.h"
#include "app/quillane/tests/item_text_check.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "app/quillane/tests/windows_fixture.h"
#include "rom/demo/demo_items.h"
#include "rom/demo/demo_rom.h"
#include "rom/machine_item_text.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

using quillane::testing::EntryAndItemTextOnly;
using quillane::testing::ScriptedDialogs;
using rom::testing::DifferingBytes;
using rom::testing::ReadFile;

// Each test begins with a demo ROM already open in a main window, gives onWindows() a hook that
// works on the next dialog, and then compares the ROM file's bytes from before and after. The hook
// has run by the time the action or key press that opens the dialog returns, so what follows that
// line sees the finished save. One layout writes the ROM and also yields the expected
// descriptions, which therefore do not come from the windows under test. EntryAndItemTextOnly()
// judges a set where the text follows, DifferingBytes() one where it is kept.
const rom::demo::DemoRomLayout kLayout;
// Counted from zero. The header at this column is checked before any cell, so a moved column fails
// there and not in a puzzling comparison of texts.
constexpr int kItemTextColumn = 5;

} // namespace

class ItemTextWindowsTest : public QObject, quillane::testing::WindowsFixture {
    Q_OBJECT

private:
    // Valid only while a ROM is open, since the session's pointer is followed unchecked; init()
    // sees to that. It asks the session at each call, so after a save it gives the ROM the session
    // holds by then.
    const rom::RomImage& rom() { return *m_window->form().session().rom(); }

private slots:
    void init()
    {
        setUpWindow("demo.gba", [](const std::filesystem::path& file) {
            rom::demo::WriteDemoRom(file, kLayout);
        });
        // A failing QVERIFY returns only from the function it stands in, so a failure inside
        // setUpWindow() would let init() run on and use a window that may not be ready.
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
    }

    void cleanup() { tearDownWindow(); }

    void allTmsShowsEachItemTextAndItFollowsTheMove()
    {
        const std::string before = ReadFile(m_rom);
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::AllTmsWindow&>(dialog);
            driven = true;
            QTableWidget& table = *window.table();
            QCOMPARE(table.horizontalHeaderItem(kItemTextColumn)->text(), QString("Item text"));
            // Each machine's text as the ROM holds it, on one line; a tutor has none.
            const std::vector<rom::MachineItemText> texts = rom::MachineItemTexts(rom());
            // Rows 0 to 57 are the 50 TMs and then the 8 HMs, in the order of the texts; row 58 is
            // the first tutor.
            for (int row = 0; row < 58; ++row) {
                QVERIFY2(texts[std::size_t(row)].text, texts[std::size_t(row)].problem.c_str());
                const QString text = QString::fromStdString(*texts[std::size_t(row)].text);
                // The tooltip keeps the text's line breaks, while the cell shows a space for each
                // of them.
                QCOMPARE(table.item(row, kItemTextColumn)->toolTip(), text);
                QCOMPARE(table.item(row, kItemTextColumn)->text(),
                         QString(text).replace('\n', ' '));
            }
            QCOMPARE(table.item(58, kItemTextColumn)->text(), QString());

            // TM05 (ROAR) is given TELEPORT with the box unchecked: its text follows.
            bool offered = false;
            // The chooser answers F2 in place of a dialog. It gives the move alone, without asking
            // to keep the text, and records whether the box was offered for this row.
            window.setMoveChooser(
                [&](QWidget*, const QString&, const QStringList&, int,
                    bool offerKeepItemText) -> std::optional<quillane::AllTmsWindow::MoveAnswer> {
                    offered = offerKeepItemText;
                    return quillane::AllTmsWindow::MoveAnswer(100);
                });
            table.setFocus();
            table.setCurrentCell(4, 0);
            QTest::keyClick(&table, Qt::Key_F2);
            QVERIFY(offered);
            QCOMPARE(table.item(4, 1)->text(), QString("100 TELEPORT"));
            const QString teleport =
                QString::fromStdString(rom::demo::DemoMoveDescription(kLayout, 100))
                    .replace('\n', ' ');
            QCOMPARE(table.item(4, kItemTextColumn)->text(), teleport);
        });
        menus().allTmsAction()->trigger();
        // Without this flag a window that never opened would skip every check in the hook and the
        // test would still pass them by.
        QVERIFY(driven);
        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        const std::string& message = m_dialogs.messages()[0].text;
        // Move 100 is 0x64, and an entry is stored low byte first, hence 64 00.
        QVERIFY2(message.starts_with("Saved TM05: it now teaches TELEPORT (move 100) instead of "
                                     "ROAR (move 46); wrote 64 00 at "),
                 message.c_str());
        QVERIFY2(message.find(". TM05's item text now describes TELEPORT (its description at ") !=
                     std::string::npos,
                 message.c_str());
        QCOMPARE(EntryAndItemTextOnly(rom(), 4, before, ReadFile(m_rom)), std::string());
    }

    void theChangeDialogsOfferToKeepTheItemTextUnchecked()
    {
        // The dialog the program shows: the box for a machine, unchecked; none for a tutor.
        const QStringList moves = {"1 POUND", "2 KARATE CHOP"};
        quillane::MoveChoice machine(m_window.get(), "The move TM01 teaches:", moves, 0, true);
        QVERIFY(machine.keepItemTextBox() != nullptr);
        QCOMPARE(machine.keepItemTextBox()->text(), QString("&Keep the item text"));
        QVERIFY(!machine.keepItemText());
        machine.keepItemTextBox()->setChecked(true);
        QVERIFY(machine.keepItemText());
        quillane::MoveChoice tutor(m_window.get(), "The move TUTOR01 teaches:", moves, 0);
        QVERIFY(tutor.keepItemTextBox() == nullptr);
        // Asking is allowed when there is no box, and the answer is then no.
        QVERIFY(!tutor.keepItemText());
    }

    void theMainWindowsChangeDialogKeepsTheItemTextWhenAsked()
    {
        QCOMPARE(menus().changeMoveAction()->shortcut(), QKeySequence("F2"));
        QVERIFY(m_window->form().list1()->actions().contains(menus().changeMoveAction()));
        chooseTm(5);
        std::string before = ReadFile(m_rom);
        // Entries take two bytes each, so TM06, at index 5, starts 10 bytes into the table; this
        // is its low byte.
        const std::size_t entry = std::size_t(rom().tmTable()->offset + 2 * 5);

        // Checked: TM06 teaches move 10, its item keeps its text.
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& choice = dynamic_cast<quillane::MoveChoice&>(dialog);
            driven = true;
            QCOMPARE(choice.windowTitle(), QString("Change Move"));
            QVERIFY(choice.keepItemTextBox() != nullptr);
            QVERIFY(!choice.keepItemTextBox()->isChecked());
            choice.keepItemTextBox()->setChecked(true);
            // Rows count from 0 and moves from 1, so row 9 is move 10.
            choice.list()->setCurrentRow(9);
            choice.accept();
        });
        QTest::keyClick(m_window->form().list1(), Qt::Key_F2);
        QVERIFY(driven);
        // One offset alone: move 10 needs just the low byte, and a changed item pointer would add
        // offsets of its own.
        QCOMPARE(DifferingBytes(before, ReadFile(m_rom)), std::vector<std::size_t>{entry});
        QCOMPARE(m_window->form().list2()->selectedRow(), 9);
        QCOMPARE(m_dialogs.messages().back().text,
                 std::string("Your TM Data was saved successfully."));
        QVERIFY(m_dialogs.messages().back().detail.find(
                    "TM06's item text was left: kept as it was, as asked.") != std::string::npos);

        // Unchecked, as it opens: the next move, and the item follows it in the same save.
        before = ReadFile(m_rom);
        onWindows([&](QDialog& dialog) {
            auto& choice = dynamic_cast<quillane::MoveChoice&>(dialog);
            // The check made in the first dialog must not carry over to the next one.
            QVERIFY(!choice.keepItemTextBox()->isChecked());
            QCOMPARE(choice.list()->currentRow(), 9);
            choice.list()->setCurrentRow(10);
            choice.accept();
        });
        menus().changeMoveAction()->trigger();
        QCOMPARE(std::uint8_t(ReadFile(m_rom)[entry]), std::uint8_t(11));
        QCOMPARE(EntryAndItemTextOnly(rom(), 5, before, ReadFile(m_rom)), std::string());
        QVERIFY(m_dialogs.messages().back().detail.find("TM06's item text now describes ") !=
                std::string::npos);
        // One save, one entry of the journal.
        QCOMPARE(rom().journal().entries().size(), std::size_t(2));

        // Cancelled, nothing is written.
        before = ReadFile(m_rom);
        onWindows([](QDialog& dialog) { dialog.reject(); });
        menus().changeMoveAction()->trigger();
        QCOMPARE(ReadFile(m_rom), before);
    }
};

QTEST_MAIN(ItemTextWindowsTest)
#include "item_text_windows_test.moc"
