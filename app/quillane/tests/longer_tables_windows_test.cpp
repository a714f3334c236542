// The program's windows on the generated hack bases: with the longer tables (754 moves, 1206
// species, TM01..TM100 and HM01..HM08) the TM list holds every TM in its specified place, All
// TMs every machine, the Learners grid every species, a machine whose bit is not known opens
// read-only with the reason, and each save writes exactly its bytes; a ROM whose tables are in
// no format the program knows opens read-only naming the game and what was found, and nothing
// is written.

#include "app/quillane/all_tms_window.h"
#include "app/quillane/form1_window.h"
#include "app/quillane/learner_menus.h"
#include "app/quillane/learners_window.h"
#include "app/quillane/list_box.h"
#include "app/quillane/main_window.h"
#include "app/quillane/program.h"
#include "app/quillane/rom_tables_window.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "app/quillane/tests/windows_fixture.h"
#include "qt/facet_button_widget.h"
#include "rom/demo/demo_longer_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/testing/temp_dir.h"
#include "rom/tmhm_compatibility.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

namespace demo = rom::demo;
using quillane::testing::ScriptedDialogs;
using rom::testing::DifferingBytes;
using rom::testing::ReadFile;

// The tests work out from these offsets which bytes of the file a save may change. A TM list entry
// takes two bytes and a species' mask eight, so TM100 (index 99) lies at tmList + 198 and species
// 1200 at compatibility + 9600.
constexpr auto kPlaces = demo::kLongerPlaces;

} // namespace

// Qt Test calls the private slots: initTestCase once, init and cleanup around each test. A test
// opens the ROM, reads the file, drives the program by keys and compares the file again byte by
// byte. Dialogs are handled by a callback given to onWindows before the key that opens them.
// Checks inside a callback that never ran would pass unnoticed, so the callback sets a flag or a
// counter that the test looks at afterwards.
class LongerTablesWindowsTest : public QObject, quillane::testing::WindowsFixture {
    Q_OBJECT

private:
    // Passes the path straight to the main window, so no answer for an Open dialog has to be
    // prepared. The result must be checked by the caller.
    bool open(const std::filesystem::path& rom)
    {
        return m_window->openRom(QString::fromStdString(rom.string()));
    }

private slots:
    void initTestCase()
    {
        // One image for every test; each copies it.
        m_image = demo::BuildDemoRom(demo::LongerTablesLayout());
    }

    // The ROM file is written anew from m_image before each test, so what one test saves is not
    // seen by the next.
    void init()
    {
        setUpWindow("longer.gba", [this](const std::filesystem::path& file) {
            rom::testing::WriteFile(file, m_image);
        });
    }

    void cleanup() { tearDownWindow(); }

    void theTmListHoldsEveryTmInItsPlace()
    {
        quillane::ListBox& list = *m_window->form().list1();
        // Both places are taken before the ROM is opened, because the point is to compare them
        // with those after the list has grown from 50 to 100 rows.
        const QRect place = list.geometry();
        const QRect frame = list.parentWidget()->geometry();
        QCOMPARE(list.count(), 50);

        QVERIFY(open(m_rom));
        QCOMPARE(list.count(), 100);
        // A row is the TM's number less one. Rows 49 and 99 are the last of the usual 50 and the
        // last of the longer list.
        QCOMPARE(list.item(49)->text(), QString("TM50"));
        QCOMPARE(list.item(99)->text(), QString("TM100"));
        // Only the list's contents grow: its place and its frame's stay as specified.
        QCOMPARE(list.geometry(), place);
        QCOMPARE(list.parentWidget()->geometry(), frame);
        QCOMPARE(m_window->form().list2()->count(), demo::kLongerMoves);

        // TM100 shows its move, and saving ICE BEAM writes its two bytes alone.
        chooseTm(99);
        // Moves are numbered from 1 and rows from 0, hence the subtraction: TM100 teaches move
        // 698, which is row 697.
        QCOMPARE(m_window->form().list2()->currentRow(), int(demo::LongerTmMoves()[99]) - 1);
        QVERIFY(m_window->form().cmdSave()->isEnabled());
        const std::string before = ReadFile(m_rom);
        // Row 57 is move 58, or 0x3A, the value looked for in the file below.
        m_window->form().list2()->setCurrentRow(57);
        m_window->form().save();
        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        QCOMPARE(m_dialogs.messages()[0].text, std::string("Your TM Data was saved successfully."));
        // TM100's entry starts 99 * 2 = 198 bytes into the list. Both of its bytes are expected to
        // differ because the old move 698 is 0x02BA and the new one 0x003A; with an old move below
        // 256 the high byte would stay the same.
        QCOMPARE(DifferingBytes(before, ReadFile(m_rom)),
                 (std::vector<std::size_t>{std::size_t(kPlaces.tmList + 198),
                                           std::size_t(kPlaces.tmList + 199)}));
        // The low byte comes first. The length 2 is needed because the text holds a zero byte, at
        // which a plain literal would end after one character.
        QCOMPARE(ReadFile(m_rom).substr(std::size_t(kPlaces.tmList + 198), 2),
                 std::string("\x3A\x00", 2));
    }

    void allTmsListsEveryMachineAndChangesHm08()
    {
        QVERIFY(open(m_rom));
        const std::string before = ReadFile(m_rom);
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            // The cast to a reference throws if another kind of dialog has opened, so the checks
            // below cannot run on the wrong window.
            auto& window = dynamic_cast<quillane::AllTmsWindow&>(dialog);
            driven = true;
            QTableWidget& table = *window.table();
            // Emerald's 30 tutors follow the 108 machines.
            QCOMPARE(table.rowCount(), 108 + 30);
            // The rows run through the TMs, then the HMs, then the tutors: 0 to 99, 100 to 107,
            // and from 108 on. The checks look at both sides of each border.
            QCOMPARE(table.item(0, 0)->text(), QString("TM01"));
            QCOMPARE(table.item(99, 0)->text(), QString("TM100"));
            // The number shown counts from 1 and the list of names from 0, so move 698 has its
            // name at index 697.
            QCOMPARE(table.item(99, 1)->text(),
                     QString("698 %1").arg(QString::fromStdString(demo::LongerMoveNames()[697])));
            QCOMPARE(table.item(100, 0)->text(), QString("HM01"));
            QCOMPARE(table.item(107, 0)->text(), QString("HM08"));
            QCOMPARE(table.item(107, 1)->text(), QString("291 DIVE"));
            QCOMPARE(table.item(108, 0)->text(), QString("TUTOR01"));
            // Who learns TM51 on and the HMs is not known, and their tips say why.
            QCOMPARE(table.item(49, 0)->toolTip(), QString());
            // NoBitReason takes the machine's index from 0, so 50 stands for TM51. TM50, one row
            // above, still has its bit and therefore an empty tip.
            QCOMPARE(table.item(50, 0)->toolTip(),
                     "Who learns it is not known: " +
                         QString::fromStdString(rom::NoBitReason(50, demo::kLongerMachines)) + ".");
            QVERIFY(table.item(107, 0)->toolTip().contains("HM08 has no known bit"));
            QCOMPARE(table.item(108, 0)->toolTip(), QString());

            // TM51 is a TM, told of no field use; HM08 is an HM, the list's 108th entry.
            QString asked;
            // Empty at first, so the chooser gives no move back and the first F2 merely records
            // the question asked for TM51. It is filled before the second F2.
            std::optional<std::uint16_t> answer;
            // Stands in for the dialog that asks for a move. An answer is held back unless the
            // full list of moves was offered, so a shorter list makes the check for ICE BEAM below
            // fail.
            window.setMoveChooser([&](QWidget*, const QString& label, const QStringList& moves, int,
                                      bool) -> std::optional<quillane::AllTmsWindow::MoveAnswer> {
                asked = label;
                if (moves.size() != demo::kLongerMoves || !answer) {
                    return std::nullopt;
                }
                return quillane::AllTmsWindow::MoveAnswer(*answer);
            });
            table.setFocus();
            table.setCurrentCell(50, 0);
            QTest::keyClick(&table, Qt::Key_F2);
            QCOMPARE(asked, QString("The move TM51 teaches:"));
            answer = 58;
            table.setCurrentCell(107, 0);
            QTest::keyClick(&table, Qt::Key_F2);
            QVERIFY(asked.startsWith("HM08's use outside battle is tied to its move"));
            QCOMPARE(table.item(107, 1)->text(), QString("58 ICE BEAM"));
            // No save key is pressed in this window: choosing the move is all the test does before
            // it expects the message and the changed file.
            QCOMPARE(table.item(107, 4)->text(), QString("changed"));
        });
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(driven);
        // One message, although two machines were asked about: TM51 got no answer and so must not
        // be reported as saved.
        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        QVERIFY(m_dialogs.messages()[0].text.starts_with(
            "Saved HM08: it now teaches ICE BEAM (move 58) instead of DIVE (move 291)"));
        // HM08's entry, the list's 108th, and its entry of the HM move list.
        const rom::TablePlace hmList =
            *m_window->form().session().rom()->located().hmMoveList().place;
        // HM08 has index 107 among all machines (100 TMs, then 7 HMs before it) but index 7 in the
        // HM move list. Its entries therefore start 214 and 14 bytes into the two tables.
        const std::size_t entry = std::size_t(kPlaces.tmList + 2 * 107);
        const std::size_t listEntry = std::size_t(hmList.offset + 2 * 7);
        // DIVE is 291, or 0x0123, and ICE BEAM 58, or 0x003A, so low and high byte change in both
        // tables, four bytes in all.
        std::vector<std::size_t> expected = {listEntry, listEntry + 1, entry, entry + 1};
        // The vectors are compared in order, and sorting spares the test from assuming which of
        // the two tables lies first in the ROM.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(DifferingBytes(before, ReadFile(m_rom)), expected);
    }

    void theLearnersOfSpecies1200AreSaved()
    {
        QVERIFY(open(m_rom));
        // TM05: bit 4, the lowest byte of each mask.
        chooseTm(4);
        const std::string before = ReadFile(m_rom);
        // The expected tick comes from the generated table and not from a fixed value, so the test
        // holds whether or not species 1200 starts as a learner.
        const bool learns = (demo::LongerCompatibility()[1200] >> 4) & 1;
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::LearnersWindow&>(dialog);
            driven = true;
            QAbstractItemModel& model = *window.grid()->model();
            // Species 0 has no row, so the row is the species' number less one: species 1200 is at
            // row 1199.
            QCOMPARE(model.rowCount(), demo::kLongerSpecies - 1);
            QCOMPARE(
                model.index(1199, 0).data().toString(),
                QString("1200 %1").arg(QString::fromStdString(demo::LongerSpeciesNames()[1200])));
            QCOMPARE(model.index(1199, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked, learns);
            window.filter()->setText("1200");
            QTest::keyClick(window.filter(), Qt::Key_Return);
            // The row number stays 1199 while the filter is set, so filtering does not renumber
            // the rows.
            QCOMPARE(window.grid()->currentIndex().row(), 1199);
            QTest::keyClick(window.grid(), Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        });
        QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(driven);
        // Masks are eight bytes long, and bit 4 falls in the first of them, so one byte at 1200 *
        // 8 = 9600 into the table is all that may change.
        const std::size_t mask = std::size_t(kPlaces.compatibility + 1200 * 8);
        QCOMPARE(DifferingBytes(before, ReadFile(m_rom)), std::vector<std::size_t>{mask});
        // Space flips the tick, so the bit is expected to be the opposite of what it was; 0x10 is
        // bit 4. The casts bring both sides to one unsigned type, since char may be signed and ^
        // yields an int.
        QCOMPARE(std::uint8_t(ReadFile(m_rom)[mask]), std::uint8_t(before[mask] ^ 0x10));
    }

    void aTmWithoutAKnownBitOpensReadOnlyWithTheReason()
    {
        QVERIFY(open(m_rom));
        // Row 50 is TM51, the first machine without a known bit.
        chooseTm(50);
        const std::string before = ReadFile(m_rom);
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::LearnersWindow&>(dialog);
            driven = true;
            QVERIFY(window.warning()->isVisible());
            QVERIFY(window.warning()->text().contains(
                QString::fromStdString(rom::NoBitReason(50, demo::kLongerMachines))));
            QAbstractItemModel& model = *window.grid()->model();
            QCOMPARE(model.rowCount(), demo::kLongerSpecies - 1);
            // An invalid value means that the row has no check box at all. An unticked box would
            // wrongly say that species 25 does not learn the TM.
            QVERIFY(!model.index(24, 0).data(Qt::CheckStateRole).isValid());
            QVERIFY(!(model.flags(model.index(24, 0)) & Qt::ItemIsUserCheckable));
            QVERIFY(!window.saveButton()->isEnabled());
            QVERIFY(!window.checkFilter()->isEnabled());
            QCOMPARE(window.count()->text(), QString("who learns TM51 is not known"));
            // Neither keys nor Select All change anything.
            window.grid()->setCurrentIndex(model.index(24, 0));
            QTest::keyClick(window.grid(), Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
            // The shortcut is tried as well as the button, because a disabled button alone does
            // not show that the keys do nothing.
            QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(window.count()->text(), QString("who learns TM51 is not known"));
        });
        QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(driven);
        QCOMPARE(ReadFile(m_rom), before);
        QCOMPARE(m_dialogs.messages().size(), std::size_t(0));
    }

    void anUnknownFormatOpensReadOnlyNamingTheGame()
    {
        const std::filesystem::path rom = m_dir->path() / "unknown.gba";
        demo::WriteDemoRom(rom, demo::UnknownFormatLayout());
        // Read before the ROM is opened, unlike in the tests above, so that the comparison at the
        // end also covers the opening itself.
        const std::string before = ReadFile(rom);

        // A ROM in an unknown format still counts as opened: the call succeeds, the path is set
        // and the form is read-only.
        QVERIFY(open(rom));
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPEE (read only)"));
        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        const editor::EditorMessage& said = m_dialogs.messages()[0];
        QCOMPARE(int(said.icon), int(editor::MessageIcon::Information));
        QVERIFY2(said.text.starts_with("BPEE \"POKEMON EMER\" (Emerald (English), revision 0) "
                                       "keeps its tables in a format the program does not "
                                       "know: it is open for reading only"),
                 said.text.c_str());
        QVERIFY2(said.detail.find("found: the TM table at 0x180C000") != std::string::npos,
                 said.detail.c_str());
        QVERIFY(said.text.find("An Error occured") == std::string::npos);
        QVERIFY(!m_window->form().form().romPath().empty());
        QVERIFY(m_window->form().form().readOnly());
        QVERIFY(!m_window->form().cmdSave()->isEnabled());
        QCOMPARE(m_window->form().list2()->count(), 0);

        // A TM chosen shows nothing and enables nothing; Save and the windows write nothing.
        chooseTm(3);
        QVERIFY(!m_window->form().cmdSave()->isEnabled());
        QVERIFY(!m_window->form().list2()->isEnabled());
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        int windows = 0;
        // Here the callback must not run, so it counts the windows instead of driving them.
        onWindows([&](QDialog&) { ++windows; });
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(windows, 0);
        // The first message came from opening and the second from Ctrl+T, so the Ctrl+S before it
        // added none.
        QCOMPARE(m_dialogs.messages().size(), std::size_t(2));
        QVERIFY(m_dialogs.messages()[1].text.starts_with("Nothing of this ROM can be shown: "));

        menus().refreshTutorsMenu();
        // The menu is not left empty: its one entry is disabled and carries the reason as its
        // text.
        QCOMPARE(menus().tutorsMenu()->actions().size(), 1);
        QVERIFY(!menus().tutorsMenu()->actions()[0]->isEnabled());
        QVERIFY(menus().tutorsMenu()->actions()[0]->text().contains("a format the program does "
                                                                    "not know"));

        // ROM > Tables says what was found.
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
        // This window is still there once the key press has returned, so it is read directly and
        // not through onWindows.
        QVERIFY(m_window->romTables().window() != nullptr);
        const QString text = m_window->romTables().window()->text()->toPlainText();
        QVERIFY2(text.contains("Emerald (English), revision 0, \"POKEMON EMER\""),
                 qPrintable(text));
        QVERIFY2(text.contains("format: not one the program knows"), qPrintable(text));
        // The offset is given in decimal and in hex: 0x180C000 is 25214976.
        QVERIFY2(text.contains("the TM table: 25214976 (0x180C000)"), qPrintable(text));
        QCOMPARE(ReadFile(rom), before);

        // Another ROM opens as usual after it.
        QVERIFY(open(m_rom));
        // The title without "(read only)" and the 100 rows show that nothing of the read-only
        // state carries over to the next ROM.
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPEE"));
        QCOMPARE(m_window->form().list1()->count(), 100);
    }

private:
    // Built once in initTestCase and only read after that. A test that changed it would change the
    // ROM of the tests after it.
    std::vector<std::uint8_t> m_image;
};

QTEST_MAIN(LongerTablesWindowsTest)
#include "longer_tables_windows_test.moc"
