// Edit > History... under the offscreen platform: the window lists the open ROM's entries of the
// journal (when, what, which table, the bytes, the report), and Undo to Here and Redo to Here,
// reached from the keyboard, take the ROM back to the chosen entry and forward again, byte for
// byte. The journal lives in the test's own folder.

#include "app/quillane/history_menus.h"
#include "app/quillane/history_window.h"
#include "app/quillane/tests/history_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

class HistoryWindowTest : public QObject, public quillane::testing::HistoryFixture {
    Q_OBJECT

private:
    quillane::HistoryWindow& shown()
    {
        m_window->historyMenus().historyAction()->trigger();
        quillane::HistoryWindow* window = m_window->historyMenus().historyWindow();
        return *window;
    }

    void choose(quillane::HistoryWindow& window, int row)
    {
        QTreeWidget& entries = *window.entries();
        entries.setFocus();
        // From the newest entry up, with the keyboard.
        QTest::keyClick(&entries, Qt::Key_End);
        for (int k = entries.topLevelItemCount() - 1; k > row; --k) {
            QTest::keyClick(&entries, Qt::Key_Up);
        }
        QCOMPARE(entries.indexOfTopLevelItem(entries.currentItem()), row);
    }

    // A button reached with the keyboard: focused, and Space.
    static void press(QPushButton& button)
    {
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
    }

private slots:
    void init() { setUpWindow(); }

    void cleanup() { tearDownWindow(); }

    void theEditMenuOpensIt()
    {
        QAction* history = m_window->historyMenus().historyAction();
        QCOMPARE(history->text(), QString("&History..."));
        QCOMPARE(history->shortcut(), QKeySequence("Ctrl+H"));
        QVERIFY(m_window->historyMenus().menu()->actions().contains(history));
        quillane::HistoryWindow& window = shown();
        QCOMPARE(window.entries()->topLevelItemCount(), 0);
        QCOMPARE(window.note()->text(), QString("No ROM is open."));
        QVERIFY(!window.undoButton()->isEnabled());
    }

    void itListsTheEntriesAndUndoesAndRedoesToTheOneChosen()
    {
        const std::string original = rom();
        saveElsewhere(25, 58);
        saveElsewhere(2, 10);
        const std::string second = rom();
        saveElsewhere(0, 1);
        openInWindow();
        quillane::HistoryWindow& window = shown();
        QTreeWidget& entries = *window.entries();
        QCOMPARE(entries.topLevelItemCount(), 3);
        QTreeWidgetItem& tm26 = *entries.topLevelItem(0);
        QCOMPARE(tm26.text(0), QString("1"));
        QVERIFY(tm26.text(1).endsWith(" UTC"));
        QCOMPARE(tm26.text(2), QString("save"));
        QCOMPARE(tm26.text(3), QString("done"));
        QCOMPARE(tm26.text(4), QString("the entry of TM26 at 0x45A83E"));
        QCOMPARE(tm26.text(5), QString("0x45A83E 59 \u2192 3A"));
        choose(window, 0);
        QVERIFY(window.report()->toPlainText().startsWith("wrote 3A 00 at 0x45A83E in "));

        // Undo to the first save takes back all three, the newest first.
        QVERIFY(window.undoButton()->isEnabled());
        QVERIFY(!window.redoButton()->isEnabled());
        press(*window.undoButton());
        QCOMPARE(rom(), original);
        QVERIFY(
            QString::fromStdString(m_dialogs.messages().back().text).startsWith("undid save 3"));
        QCOMPARE(entries.topLevelItemCount(), 6);
        QCOMPARE(entries.topLevelItem(0)->text(3), QString("done, undone"));
        QCOMPARE(entries.topLevelItem(5)->text(2), QString("undo of 1"));

        // Redo to the second save makes the first two again, and leaves the third undone.
        choose(window, 1);
        QVERIFY(!window.undoButton()->isEnabled());
        press(*window.redoButton());
        QCOMPARE(rom(), second);
        QCOMPARE(entries.topLevelItem(1)->text(3), QString("done"));
        QCOMPARE(entries.topLevelItem(2)->text(3), QString("done, undone"));
        // The main window shows the file as it is.
        QVERIFY(m_window->form().session().rom() != nullptr);
        QCOMPARE(m_window->form().session().rom()->machineMove(25), std::uint16_t(58));

        choose(window, 0);
        press(*window.undoButton());
        QCOMPARE(rom(), original);
    }

    void aSetWithItsItemTextIsOneRowUndoneWhole()
    {
        const std::string original = rom();
        saveElsewhere(25, 58, false);
        openInWindow();
        quillane::HistoryWindow& window = shown();
        QTreeWidget& entries = *window.entries();
        QCOMPARE(entries.topLevelItemCount(), 1);
        QTreeWidgetItem& set = *entries.topLevelItem(0);
        QCOMPARE(
            set.text(4),
            QString("the entry of TM26 at 0x45A83E and the description pointer of TM26's item"));
        QVERIFY(set.text(5).contains("0x45A83E 59 \u2192 3A"));
        QVERIFY(set.text(5).contains("0x3DE634 C9 \u2192 FB"));
        choose(window, 0);
        press(*window.undoButton());
        QCOMPARE(rom(), original);
        QCOMPARE(entries.topLevelItemCount(), 2);
        QCOMPARE(entries.topLevelItem(1)->text(2), QString("undo of 1"));
    }
};

QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"
