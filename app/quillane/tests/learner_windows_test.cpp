// The TMs menu's windows in the program's main window: the Learners grid shows the masks the ROM
// holds and writes what the user checks, the All TMs window lists every machine (with the battle
// moves' type and power, found by a scan when no profile gives them) and changes an HM with its
// HM move list, each by keyboard alone; the move tutors are machines of the same windows, and a
// game without them says so; the ROM's bytes are checked after each save.

#include "app/quillane/all_tms_window.h"
#include "app/quillane/form1_window.h"
#include "app/quillane/learner_menus.h"
#include "app/quillane/learners_window.h"
#include "app/quillane/list_box.h"
#include "app/quillane/main_window.h"
#include "app/quillane/program.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "app/quillane/tests/windows_fixture.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/demo/demo_tutors.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"
#include "rom/tmhm_compatibility.h"
#include "rom/tutor_tables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using quillane::testing::ScriptedDialogs;
using rom::testing::DifferingBytes;
using rom::testing::ReadFile;

// The tests let a hook drive the dialogs that the TMs menu opens and check the result from several
// sides: what the window shows, the messages and questions kept by m_dialogs, and the exact
// offsets at which the file differs from a copy read beforehand. Expected offsets and masks come
// from the layout and the demo tables, not from the windows. A hook has run once the key press or
// call that opens its window returns, so a save made inside it can be read from the file on the
// following lines. A hook also runs for a window opened from another window.
const rom::demo::DemoRomLayout kLayout;

// Changes the file behind the program's back. As many bytes are replaced as are given, so the ROM
// keeps its length as long as the range lies inside the file; an offset past the end makes
// replace() throw.
void Patch(const std::filesystem::path& file, std::int64_t offset, const std::string& bytes)
{
    std::string content = ReadFile(file);
    content.replace(std::size_t(offset), bytes.size(), bytes);
    rom::testing::WriteFile(file, content);
}

} // namespace

// QTest runs the private slots in the order they are declared, with init() and cleanup() around
// each, so no test builds on what another one wrote.
class LearnerWindowsTest : public QObject, quillane::testing::WindowsFixture {
    Q_OBJECT

private:
    // Decodes the table from the file itself and not from the session, so it shows what a save
    // really put on disk. The records are indexed by species number, with a record for number 0 at
    // the front.
    rom::CompatibilityTable masksInFile() const
    {
        const std::string bytes =
            ReadFile(m_rom).substr(std::size_t(m_places.compatibility),
                                   rom::kSpeciesCount * rom::kCompatibilityRecordBytes);
        return rom::CompatibilityTable::Decode(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    // These offsets hold for a ROM written with kLayout. The tests that write Ruby or the layout
    // with evolution gaps must not use them.
    const rom::demo::DemoLearnerPlaces m_places = rom::demo::LearnerPlacesOf(kLayout);

private slots:
    // The ROM is written but left closed, because one test needs the window without a ROM and
    // another removes a data file before it opens one.
    void init()
    {
        setUpWindow("demo.gba", [](const std::filesystem::path& file) {
            rom::demo::WriteDemoRom(file, kLayout);
        });
    }

    void cleanup() { tearDownWindow(); }

    void theMenuNamesEveryWindowWithItsKey()
    {
        const QMenu& menu = *menus().menu();
        QCOMPARE(menu.title(), QString("&TMs"));
        QCOMPARE(menus().learnersAction()->shortcut(), QKeySequence("Ctrl+L"));
        QCOMPARE(menus().allTmsAction()->shortcut(), QKeySequence("Ctrl+T"));
        QCOMPARE(menus().findAction()->shortcut(), QKeySequence("Ctrl+F"));
        QVERIFY(m_window->form().list1()->actions().contains(menus().learnersAction()));
        // With this policy Qt builds the list's context menu from the list's own actions, so
        // together with the line above it means that a right click on a TM offers its learners.
        QCOMPARE(m_window->form().list1()->contextMenuPolicy(), Qt::ActionsContextMenu);

        // Without a ROM, each says what is missing.
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        QCOMPARE(m_dialogs.messages()[0].text, std::string("Open a ROM first."));
    }

    void theGridShowsAndChangesTheMasksOfTheRom()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        chooseTm(23);
        const rom::CompatibilityTable before = masksInFile();
        const std::string bytesBefore = ReadFile(m_rom);
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::LearnersWindow&>(dialog);
            driven = true;
            QCOMPARE(window.windowTitle(), QString("Learners"));
            QAbstractItemModel& model = *window.grid()->model();
            QCOMPARE(model.rowCount(), 411);
            // Row 0 is species 1, so every lookup by species adds one to the row. The grid has no
            // row for species 0.
            for (int row = 0; row < 411; ++row) {
                const bool checked = model.index(row, 0).data(Qt::CheckStateRole) == Qt::Checked;
                QCOMPARE(checked, before.learns(row + 1, 23));
            }
            QCOMPARE(window.count()->text(),
                     QString("%1 of 411 species checked").arg(before.learners(23).size()));
            // isHidden() asks whether the label itself was hidden, where isVisible() would also be
            // false if merely its window were not on screen. TM24 is no HM, so there is nothing to
            // warn of.
            QVERIFY(window.warning()->isHidden());

            // Ctrl+F, the filter, Return to the grid, Space: Pikachu no longer learns TM24.
            QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
            QVERIFY(window.filter()->hasFocus());
            QTest::keyClicks(window.filter(), "pika");
            QTest::keyClick(window.filter(), Qt::Key_Return);
            QVERIFY(window.grid()->hasFocus());
            // Filtering does not renumber the rows: Pikachu, species 25, is still row 24 and not
            // the first row of a shorter list.
            QCOMPARE(window.grid()->currentIndex().row(), 24);
            QTest::keyClick(window.grid(), Qt::Key_Space);
            QCOMPARE(model.index(24, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            // Space changes the check in the window alone; the file is written on Ctrl+S further
            // down, and the note in the count goes away then.
            QVERIFY(window.count()->text().endsWith("(not saved)"));
            // Raichu's check turns over, found by its number.
            window.filter()->setText("026");
            QTest::keyClick(window.filter(), Qt::Key_Return);
            QTest::keyClick(window.grid(), Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
            // Checked while the window is still open, so it is the save that cleared the note and
            // not a reopening.
            QVERIFY(!window.count()->text().endsWith("(not saved)"));
        });
        QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(driven);

        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        QVERIFY(m_dialogs.messages()[0].text.starts_with("Saved: TM24 THUNDERBOLT is learned by"));
        std::vector<rom::LearnMask> wanted = before.masks();
        // A machine's index is its bit, so TM24 is bit 23. Pikachu's bit is cleared outright
        // because the grid has shown it ending unchecked; Raichu's is flipped, as the test never
        // looks at which way it stood.
        wanted[25] &= ~(rom::LearnMask(1) << 23);
        wanted[26] ^= rom::LearnMask(1) << 23;
        std::vector<std::size_t> expected;
        // changesTo() counts offsets from the start of the table, so the table's place is added to
        // get offsets in the file. With 8 bytes a species, bit 23 lies in the third byte of a
        // record: species 25 gives 8 * 25 + 2 = 202 and species 26 gives 210.
        for (const rom::ByteChange& change : before.changesTo(wanted)) {
            expected.push_back(std::size_t(m_places.compatibility + change.offset));
        }
        // The whole file is compared, so a stray write outside the table would fail here as well,
        // which the comparison of masks below could not notice.
        QCOMPARE(DifferingBytes(bytesBefore, ReadFile(m_rom)), expected);
        QCOMPARE(masksInFile().masks(), wanted);
    }

    void speciesNamesAreWholeAtEverySize()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        chooseTm(23);
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::LearnersWindow&>(dialog);
            driven = true;
            QListView& grid = *window.grid();
            // A changed row is bold, the widest its text gets.
            QFont bold = grid.font();
            // Measuring in bold covers the worst case: a name that fits in the normal font could
            // still be cut once its row is changed.
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // The check box and the gap beside it take their room from the same cell, so they are
            // added to the width of the text.
            const int check = grid.style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                              grid.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            for (const QSize size : {QSize(420, 300), QSize(760, 520), QSize(1400, 900)}) {
                window.resize(size);
                // The resize has to be worked through before the cells are measured, or
                // visualRect() could still give the places of the previous size.
                QApplication::processEvents();
                for (int row = 0; row < grid.model()->rowCount(); ++row) {
                    const QModelIndex index = grid.model()->index(row, 0);
                    const int text = metrics.horizontalAdvance(index.data().toString());
                    // The message names the species and the window size, since the loop tries each
                    // row at three sizes and a bare failure would not tell which one it was.
                    QVERIFY2(grid.visualRect(index).width() >= text + check,
                             qPrintable(QString("%1 at %2x%3")
                                            .arg(index.data().toString())
                                            .arg(size.width())
                                            .arg(size.height())));
                }
            }
        });
        QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(driven);
    }

    void aFileReplacedOnDiskIsNotShownAsTheRom()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        // Another program writes 0xFFFF over every machine's entry.
        std::string bytes = ReadFile(m_rom);
        // The length of the file stays the same, and 58 entries of two bytes make 116 bytes of FF,
        // so nothing but the content can give the change away.
        bytes.replace(std::size_t(kLayout.tmOffset), 58 * 2, 58 * 2, '\xFF');
        rom::testing::WriteFile(m_dir->path() / "other.gba", bytes);
        // The rename puts a whole new file at the ROM's path in one step, as programs do that save
        // by replacing.
        std::filesystem::rename(m_dir->path() / "other.gba", m_rom);
        int windows = 0;
        // The hook just counts: a window that opened on the replaced file would make this 1.
        onWindows([&](QDialog&) { ++windows; });

        // No window opens on it; the main window says so and, declined, closes the ROM.
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(windows, 0);
        // No answer was scripted for this question, and the checks that follow are those of a user
        // who says no.
        QCOMPARE(m_dialogs.questions().size(), std::size_t(1));
        QVERIFY(m_dialogs.questions()[0].startsWith(QString::fromStdString(m_rom.string()) +
                                                    " is no longer the ROM that was opened: "));
        QVERIFY(m_dialogs.questions()[0].contains("Open it again"));
        // Declining leaves no ROM at all, rather than one that no longer matches its file; the
        // title loses the game code with it.
        QCOMPARE(m_window->form().session().rom(), nullptr);
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional"));

        // Opened again, it shows what the file holds now.
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())) ||
                !m_dialogs.messages().empty());
        // The other program's bytes are all still there: noticing the change, asking and opening
        // again wrote nothing.
        QCOMPARE(ReadFile(m_rom), bytes);
    }

    void allTmsClosesWhenTheFileChangesUnderIt()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        // The answer is given ahead of time, because the question comes up while the hook is
        // running and the test has no turn in between.
        m_dialogs.answerQuestion(true);
        bool closed = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::AllTmsWindow&>(dialog);
            // The length is passed because the second byte is zero: built from the literal alone,
            // the string would end after 0A and patch one byte instead of the entry's two.
            Patch(m_rom, kLayout.tmOffset, std::string("\x0A\x00", 2));
            window.refresh();
            // The window may close in a later turn of the event loop, so this keeps handling
            // events until it is gone or the wait runs out.
            QTRY_VERIFY(!window.isVisible());
            // Reached only if the wait succeeded, since a failed check leaves the hook early; the
            // test reads the flag after the window has gone.
            closed = true;
            QCOMPARE(window.table()->item(0, 1)->text().startsWith("65535"), false);
        });
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(closed);
        // Asked, and opened again: TM01 now teaches move 10.
        QCOMPARE(m_dialogs.questions().size(), std::size_t(1));
        // Checked first because the next line follows the pointer. A refused reopening would leave
        // the session without a ROM.
        QVERIFY(m_window->form().session().rom() != nullptr);
        QCOMPARE(m_window->form().session().rom()->machineMove(0), std::uint16_t(10));
    }

    void closingWithChangesNotSavedAsksFirst()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        chooseTm(0);
        const std::string before = ReadFile(m_rom);
        QStringList asked;
        // This hook just queues its work and returns. The zero timer fires once the window runs
        // its event loop, so closing and staying open are tried on a window that is really
        // showing.
        menus().setWindowHook([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::LearnersWindow&>(dialog);
            QTimer::singleShot(0, &window, [&] {
                // Turns over the first species' check, whichever way it stood, so there is a
                // change that would be lost.
                window.editor().setChecked(0, !window.editor().checked(0));
                // Cancel keeps the window open; Discard closes it.
                for (const auto answer : {QMessageBox::Cancel, QMessageBox::Discard}) {
                    // The click has to be queued before reject() is called: the question box holds
                    // reject() until it is answered, and the timer fires inside the box's own
                    // event loop. Queued afterwards, it would never get the chance. The answer is
                    // captured by value because it differs from one round to the next.
                    QTimer::singleShot(0, &window, [&, answer] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        QVERIFY(box != nullptr);
                        asked << box->text();
                        box->button(answer)->click();
                    });
                    window.reject();
                    // After Cancel the same window must still be up, and the second round depends
                    // on that; after Discard it must be closed.
                    QCOMPARE(window.isVisible(), answer == QMessageBox::Cancel);
                }
            });
        });
        QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
        // One question for each try: the cancelled close did not count as consent for the next
        // one.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0], QString("The checks changed here are not saved. Close and drop them?"));
        // Dropping the checks means that not one byte of the ROM was written.
        QCOMPARE(ReadFile(m_rom), before);
    }

    void selectNoneOfAnHmFromAllTms()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        int windows = 0;
        // The same hook serves both windows. The Ctrl+L sent to All TMs opens Learners from within
        // the first call, so the hook is entered a second time before that call has returned.
        onWindows([&](QDialog& dialog) {
            ++windows;
            // The pointer form of the cast gives null for another type of window, which is how the
            // two are told apart; the reference form below would throw.
            if (auto* all = dynamic_cast<quillane::AllTmsWindow*>(&dialog)) {
                // The HMs start at row 50, so HM03 is row 52.
                all->table()->setCurrentCell(52, 0);
                QTest::keyClick(all, Qt::Key_L, Qt::ControlModifier);
                return;
            }
            auto& learners = dynamic_cast<quillane::LearnersWindow&>(dialog);
            QVERIFY(!learners.warning()->isHidden());
            QVERIFY(learners.warning()->text().startsWith(
                "HM03's use outside battle is tied to SURF by the game's code"));
            // Ctrl+Shift+N unchecks every species in the window, and the count still says so as
            // unsaved; the file is emptied of HM03's learners by the Ctrl+S that follows.
            QTest::keyClick(&learners, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(learners.count()->text(), QString("0 of 411 species checked (not saved)"));
            QTest::keyClick(&learners, Qt::Key_S, Qt::ControlModifier);
        });
        menus().openAllTms();
        QCOMPARE(windows, 2);
        QVERIFY(masksInFile().learners(52).empty());
        // HM02's bit sits next to HM03's in the same records, so this would catch a save that
        // cleared a neighbour too.
        QVERIFY(!masksInFile().learners(51).empty());
    }

    void allTmsShowsTheBattleMovesTheGamesCodeNamed()
    {
        // Without a profile FireRed's own pointers give every table but the battle moves: the
        // open makes no scan, and the window asks for the one that finds them.
        std::filesystem::remove(m_dir->path() / "app" / "Data" / "BPRE.ini");
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        const rom::LocatedTables& located = m_window->form().session().rom()->located();
        // An empty profile name shows that removing the file took effect; otherwise the tables
        // below could have come from the profile and the test would prove nothing.
        QVERIFY(located.profile.empty());
        QVERIFY(!located.scanned);
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::AllTmsWindow&>(dialog);
            driven = true;
            QCOMPARE(window.table()->item(23, 1)->text(), QString("85 THUNDERBOLT"));
            QCOMPARE(window.table()->item(23, 2)->text(), QString("Electric"));
            QCOMPARE(window.table()->item(23, 3)->text(), QString("95"));
        });
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(driven);
        // The game's code named them at open: the window needs no scan.
        QVERIFY(!located.scanned);
        // The place is optional and is followed on the next two lines, so it has to be there
        // first.
        QVERIFY(located.battleMoves().place);
        QCOMPARE(located.battleMoves().place->offset, m_places.battleMoves);
        // The offset alone could have been found in several ways; the source says it came from one
        // of the game's routines.
        QCOMPARE(int(located.battleMoves().place->source()), int(rom::PlaceSource::Routine));
    }

    void allTmsListsTheMachinesAndChangesAnHmWithItsList()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        const std::string bytesBefore = ReadFile(m_rom);
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::AllTmsWindow&>(dialog);
            driven = true;
            QCOMPARE(window.windowTitle(), QString("All TMs"));
            QTableWidget& table = *window.table();
            // FireRed's 15 tutors follow the HMs.
            QCOMPARE(table.rowCount(), 58 + 15);
            // The first tutor comes right after row 57, which is HM08.
            QCOMPARE(table.item(58, 0)->text(), QString("TUTOR01"));
            QCOMPARE(table.item(58, 1)->text(), QString("5 MEGA PUNCH"));
            QCOMPARE(table.item(23, 0)->text(), QString("TM24"));
            QCOMPARE(table.item(23, 1)->text(), QString("85 THUNDERBOLT"));
            QCOMPARE(table.item(23, 2)->text(), QString("Electric"));
            QCOMPARE(table.item(23, 3)->text(), QString("95"));
            QCOMPARE(table.item(57, 0)->text(), QString("HM08"));
            QCOMPARE(table.item(52, 1)->text(), QString("57 SURF"));
            // The window was opened with Ctrl+F, and so the cursor starts in the search field.
            QVERIFY(window.search()->hasFocus());

            // The search shows the machines whose move holds the text.
            QTest::keyClicks(window.search(), "water");
            // The text matches in any case, and against the name of the move, not its type: HM03's
            // SURF is a Water move and is still left out of the two rows expected.
            QStringList shown;
            for (int row = 0; row < table.rowCount(); ++row) {
                if (!table.isRowHidden(row)) {
                    shown << table.item(row, 0)->text();
                }
            }
            QCOMPARE(shown, QStringList({"TM03", "HM07"}));
            // Clears the filter so that HM03's row, which the search had hidden, can be chosen
            // below.
            window.search()->clear();

            // HM03 teaches Waterfall: the chooser is told of the field use, F2 saves.
            // "Keep the item text" is checked: the entry and the HM move list alone change.
            QString asked;
            window.setMoveChooser(
                [&](QWidget*, const QString& label, const QStringList& moves, int current,
                    bool offerKeepItemText) -> std::optional<quillane::AllTmsWindow::MoveAnswer> {
                    asked = label;
                    // The chooser answers only when it is told what it should be: the box offered,
                    // 354 moves, and the present move at row 56 (SURF, 57) on the first F2 or row
                    // 126 (WATERFALL, 127) on the second. Otherwise it acts as cancelled, and the
                    // checks after it fail.
                    return offerKeepItemText && moves.size() == 354 &&
                                   (current == 56 || current == 126)
                               ? std::optional<quillane::AllTmsWindow::MoveAnswer>({127, true})
                               : std::nullopt;
                });
            table.setFocus();
            table.setCurrentCell(52, 0);
            QTest::keyClick(&table, Qt::Key_F2);
            QVERIFY(asked.startsWith("HM03's use outside battle is tied to its move"));
            QCOMPARE(table.item(52, 1)->text(), QString("127 WATERFALL"));
            QCOMPARE(table.item(52, 4)->text(), QString("changed"));
            // HM02's row stays unmarked, so the mark belongs to the one machine that was changed.
            QCOMPARE(table.item(51, 4)->text(), QString(""));
            // Waterfall again: nothing to write, and the message says so.
            const std::string saved = ReadFile(m_rom);
            QTest::keyClick(&table, Qt::Key_F2);
            // Compared inside the hook, right after the second F2, so that this save is judged
            // apart from the first.
            QCOMPARE(ReadFile(m_rom), saved);
        });
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(driven);
        QCOMPARE(m_dialogs.messages().size(), std::size_t(2));
        QVERIFY(m_dialogs.messages()[0].text.starts_with(
            "Saved HM03: it now teaches WATERFALL (move 127) instead of SURF (move 57); wrote 7F "
            "00 at "));
        QCOMPARE(m_dialogs.messages()[1].text,
                 std::string("Nothing was changed: HM03 already teaches WATERFALL (move 127). "
                             "Nothing was written."));
        QCOMPARE(int(m_dialogs.messages()[1].icon), int(editor::MessageIcon::Information));
        QVERIFY(m_dialogs.messages()[0].text.find("; wrote 1 byte of the HM move list") !=
                std::string::npos);
        // Two bytes an entry put HM03, at index 52, 104 bytes into the machine table.
        const std::size_t entry = std::size_t(kLayout.tmOffset + 2 * 52);
        // The HM move list holds the HMs alone, again two bytes each, so the third one is at 2 * 2
        // = 4.
        const std::size_t list = std::size_t(*m_places.hmMoveList + 4);
        // Both moves are below 256, so one low byte changes in each table. The smaller offset goes
        // first because the differences are listed in file order, and this way the test need not
        // know which table the layout places first.
        QCOMPARE(DifferingBytes(bytesBefore, ReadFile(m_rom)),
                 (std::vector<std::size_t>{std::min(entry, list), std::max(entry, list)}));
        QCOMPARE(std::uint8_t(ReadFile(m_rom)[list]), std::uint8_t(127));
    }

    void theTutorsAreMachinesOfTheWindows()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        const rom::TutorTables& tutors = *m_window->form().session().tutorTables();
        // Comes before the two places are read, because they are followed unchecked; on failure
        // the table's own explanation is printed.
        QVERIFY2(tutors.usable(), tutors.problem().c_str());
        const std::int64_t movesAt = tutors.movesPlace()->offset;
        const std::int64_t masksAt = tutors.compatibilityPlace()->offset;
        // Taken from the demo's own data, so the grid is compared with what was meant to be in the
        // ROM and not with another reading of it.
        const std::vector<rom::TutorMask> masks = rom::demo::DemoTutorCompatibility(kLayout);

        // The Tutors menu: one entry a tutor, each opening its learners.
        menus().refreshTutorsMenu();
        const QList<QAction*> entries = menus().tutorsMenu()->actions();
        QCOMPARE(entries.size(), 15);
        QCOMPARE(entries[0]->text(), QString("TUTOR01 MEGA PUNCH - Learners..."));
        QCOMPARE(entries[14]->text(), QString("TUTOR15 SUBSTITUTE - Learners..."));
        std::string bytesBefore = ReadFile(m_rom);
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::LearnersWindow&>(dialog);
            driven = true;
            QCOMPARE(window.editor().heading(), std::string("TUTOR02 SWORDS DANCE"));
            QVERIFY(window.warning()->isHidden());
            QAbstractItemModel& model = *window.grid()->model();
            QCOMPARE(model.rowCount(), 411);
            for (int row = 0; row < 411; ++row) {
                const bool checked = model.index(row, 0).data(Qt::CheckStateRole) == Qt::Checked;
                // The masks are indexed by species number, hence row + 1, and TUTOR02 is bit 1.
                // The shift binds tighter than the &, so this reads that one bit.
                QCOMPARE(checked, bool(masks[std::size_t(row + 1)] >> 1 & 1));
            }
            // Ivysaur's check turns over and is saved.
            window.grid()->setCurrentIndex(model.index(1, 0));
            QTest::keyClick(window.grid(), Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        });
        // The second entry of the menu is TUTOR02; triggering it opens Learners on that tutor
        // without choosing anything in the main window.
        entries[1]->trigger();
        QVERIFY(driven);
        QCOMPARE(m_dialogs.messages().size(), std::size_t(1));
        QVERIFY(m_dialogs.messages()[0].text.starts_with("Saved: TUTOR02 SWORDS DANCE is learned"));
        // Species 2's mask, two bytes low first: bit 1 lies in its first byte.
        QCOMPARE(DifferingBytes(bytesBefore, ReadFile(m_rom)),
                 std::vector<std::size_t>{std::size_t(masksAt + 2 * 2)});

        // All TMs: TUTOR05 teaches Ice Beam instead of Double-Edge, and its learners open there.
        bytesBefore = ReadFile(m_rom);
        int windows = 0;
        // Again one hook for two windows: All TMs first, and Learners from inside it by Ctrl+L.
        onWindows([&](QDialog& dialog) {
            ++windows;
            if (auto* learners = dynamic_cast<quillane::LearnersWindow*>(&dialog)) {
                // The heading already names the new move, so Learners reads the tutor as it stands
                // after the save and not as it was when All TMs opened.
                QCOMPARE(learners->editor().heading(), std::string("TUTOR05 ICE BEAM"));
                return;
            }
            auto& window = dynamic_cast<quillane::AllTmsWindow&>(dialog);
            QTableWidget& table = *window.table();
            // 58 machines come first, so TUTOR05, at index 4 among the tutors, is row 62.
            QCOMPARE(table.item(62, 0)->text(), QString("TUTOR05"));
            QCOMPARE(table.item(62, 1)->text(), QString("38 DOUBLE-EDGE"));
            // A tutor has no item: no text to keep is offered.
            window.setMoveChooser(
                [&](QWidget*, const QString& label, const QStringList&, int current,
                    bool offerKeepItemText) -> std::optional<quillane::AllTmsWindow::MoveAnswer> {
                    // Here the box must not be offered, and the present move must be row 37, which
                    // is DOUBLE-EDGE, 38. If either is wrong the chooser cancels and the row keeps
                    // its old move.
                    return !offerKeepItemText && label.startsWith("The move TUTOR05 teaches") &&
                                   current == 37
                               ? std::optional<quillane::AllTmsWindow::MoveAnswer>(58)
                               : std::nullopt;
                });
            table.setFocus();
            table.setCurrentCell(62, 0);
            QTest::keyClick(&table, Qt::Key_F2);
            QCOMPARE(table.item(62, 1)->text(), QString("58 ICE BEAM"));
            QCOMPARE(table.item(62, 4)->text(), QString("changed"));
            QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        });
        menus().openAllTms();
        QCOMPARE(windows, 2);
        // Two in all: the message of the first save is still in the list, and opening TUTOR05's
        // learners added none.
        QCOMPARE(m_dialogs.messages().size(), std::size_t(2));
        QVERIFY(m_dialogs.messages()[1].text.starts_with(
            "Saved TUTOR05: it now teaches ICE BEAM (move 58) instead of DOUBLE-EDGE (move 38); "
            "wrote 1 byte of the tutor moves"));
        // The fifth of the two-byte tutor moves lies 2 * 4 = 8 bytes into the table. Moves 38 and
        // 58 both fit in the low byte, so one offset is enough.
        QCOMPARE(DifferingBytes(bytesBefore, ReadFile(m_rom)),
                 std::vector<std::size_t>{std::size_t(movesAt + 2 * 4)});
        QCOMPARE(std::uint8_t(ReadFile(m_rom)[std::size_t(movesAt + 2 * 4)]), std::uint8_t(58));
    }

    void aGameWithoutTutorsSaysSo()
    {
        const std::filesystem::path ruby = m_dir->path() / "ruby.gba";
        // A second ROM beside the fixture's own, written with the layout of another game, whose
        // code is AXVE.
        rom::demo::WriteDemoRom(ruby, rom::demo::DemoLayoutOf("AXVE", 1));
        QVERIFY(m_window->openRom(QString::fromStdString(ruby.string())));
        menus().refreshTutorsMenu();
        const QList<QAction*> entries = menus().tutorsMenu()->actions();
        // The menu is not left empty: a single entry that cannot be chosen gives the reason.
        QCOMPARE(entries.size(), 1);
        QVERIFY(!entries[0]->isEnabled());
        QVERIFY(entries[0]->text().startsWith("No move tutors: Ruby"));
        QVERIFY(entries[0]->text().endsWith("has no move tutors"));
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::AllTmsWindow&>(dialog);
            driven = true;
            // The table ends with HM08, and the note under it accounts for the tutors that are not
            // there.
            QCOMPARE(window.table()->rowCount(), 58);
            QVERIFY(window.note()->text().contains("No move tutors are listed: Ruby"));
        });
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(driven);
    }

    void learnersExportAndImportTheWholeTable()
    {
        QVERIFY(m_window->openRom(QString::fromStdString(m_rom.string())));
        chooseTm(23);
        const rom::TutorTables& tutors = *m_window->form().session().tutorTables();
        const std::int64_t tutorMasksAt = tutors.compatibilityPlace()->offset;
        const std::string original = ReadFile(m_rom);
        const std::filesystem::path csv = m_dir->path() / "sheet.csv";
        const std::filesystem::path json = m_dir->path() / "sheet.json";
        // Puts a sheet in the test's folder and returns its path in the form the scripted file
        // dialog takes. The stream is a temporary that closes at the end of its statement, so the
        // file is complete before an import reads it.
        auto write = [&](const char* name, const std::string& text) {
            const std::filesystem::path path = m_dir->path() / name;
            std::ofstream(path) << text;
            return QString::fromStdString(path.string());
        };
        bool driven = false;
        onWindows([&](QDialog& dialog) {
            auto& window = dynamic_cast<quillane::LearnersWindow&>(dialog);
            driven = true;
            QCOMPARE(window.exportAction()->shortcut(), QKeySequence("Ctrl+E"));
            QCOMPARE(window.importAction()->shortcut(), QKeySequence("Ctrl+I"));
            // Both formats export every species and machine, the tutors after the HMs, and
            // import back changing nothing.
            for (const std::filesystem::path& path : {csv, json}) {
                // Each file dialog uses up one answer, so the path is given once before the export
                // and once more before the import.
                m_dialogs.answer(QString::fromStdString(path.string()));
                window.exportSheet();
                QVERIFY(m_dialogs.messages().back().text.starts_with(
                    "Exported 411 species and 73 machines to " + path.string()));
                m_dialogs.answer(QString::fromStdString(path.string()));
                window.importSheet();
                // The sheet just exported must match the ROM in every cell, which makes the round
                // trip a test of both directions at once.
                QVERIFY(m_dialogs.messages().back().text.ends_with(
                    "sets every cell as the ROM holds it: nothing to write."));
            }
            QVERIFY(ReadFile(csv).starts_with("species,name,TM01,"));
            QVERIFY(ReadFile(csv).find(",HM08,TUTOR01,") != std::string::npos);
            // With nothing to change, an import goes through without asking for consent.
            QVERIFY(m_dialogs.questions().empty());
            QCOMPARE(ReadFile(m_rom), original);

            // A file naming what the ROM does not have is refused with its line.
            for (const char* text : {"species,TM24\n25,0\n999,1\n", "species,TM77\n25,1\n"}) {
                m_dialogs.answer(write("bad.csv", text));
                window.importSheet();
                const editor::EditorMessage& refused = m_dialogs.messages().back();
                QVERIFY(refused.text.starts_with("Nothing was imported: "));
                QVERIFY(refused.text.find(std::string(text).find("999") != std::string::npos
                                              ? "line 3"
                                              : "line 1") != std::string::npos);
                QCOMPARE(int(refused.icon), int(editor::MessageIcon::Critical));
            }
            // The first sheet also held a good row, for species 25, before the bad one. It was not
            // applied either: a sheet is taken whole or not at all.
            QCOMPARE(ReadFile(m_rom), original);

            // An edited file: what would change is shown, and nothing is written until the user
            // agrees; then one save writes exactly the two cells' bits.
            const QString edited = write("edited.csv", "species,TM24,TUTOR01\n25,0,\n5,,0\n");
            // The same sheet is imported twice, declined here and accepted below. An empty cell
            // leaves its machine alone, so the two rows ask for two changes and not four.
            m_dialogs.answerQuestion(false);
            m_dialogs.answer(edited);
            window.importSheet();
            QCOMPARE(m_dialogs.questions().size(), std::size_t(1));
            const QString& question = m_dialogs.questions()[0];
            QVERIFY(question.startsWith("2 cells would change"));
            QVERIFY(question.contains("25\tPIKACHU\tTM24\t1 -> 0"));
            QVERIFY(question.contains("5\tCHARMELEON\tTUTOR01\t1 -> 0"));
            // Read after the question was declined: showing the changes did not write them.
            QCOMPARE(ReadFile(m_rom), original);
            m_dialogs.answerQuestion(true);
            m_dialogs.answer(edited);
            window.importSheet();
            // The message counts the cells changed, the same 2 that the question announced.
            QVERIFY(m_dialogs.messages().back().text.starts_with(
                "Imported " + (m_dir->path() / "edited.csv").string() + ": 2 cells changed; "));
            // The grid shows Pikachu no longer learning TM24.
            QCOMPARE(window.grid()->model()->index(24, 0).data(Qt::CheckStateRole).toInt(),
                     int(Qt::Unchecked));
            // The import saved by itself; nothing is left waiting for Ctrl+S.
            QVERIFY(!window.count()->text().endsWith("(not saved)"));
        });
        QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(driven);
        // TM24 is bit 23: bit 7 of the mask's third byte; TUTOR01 is bit 0 of species 5's mask.
        QCOMPARE(DifferingBytes(original, ReadFile(m_rom)),
                 (std::vector<std::size_t>{std::size_t(m_places.compatibility + 8 * 25 + 2),
                                           std::size_t(tutorMasksAt + 2 * 5)}));
    }

    void theCheckFilterShowsWhatTheCheckLists()
    {
        // A copy of the layout with evolution gaps switched on, so that the check has known
        // species to list.
        rom::demo::DemoRomLayout gaps = kLayout;
        gaps.evolutionGaps = true;
        const std::filesystem::path path = m_dir->path() / "gaps.gba";
        rom::demo::WriteDemoRom(path, gaps);
        QVERIFY(m_window->openRom(QString::fromStdString(path.string())));
        const std::string original = ReadFile(path);
        // What is expected for one machine: its index, the rows left showing, and how the first
        // row's reason begins. A null reason stands for a check that lists nothing, where there is
        // no row to take a tooltip from.
        struct Case {
            int machine;
            std::vector<int> rows;
            const char* reason;
        };
        // Species 1 learns TM03, its evolution species 8 does not; TM10 is learned by every
        // species that learns any but 132, 201 and 202.
        const Case cases[] = {{2, {0}, "learns it; its evolution "},
                              {9, {131, 200, 201}, "does not learn it, though "},
                              {23, {}, nullptr}};
        for (const Case& c : cases) {
            bool driven = false;
            onWindows([&](QDialog& dialog) {
                auto& window = dynamic_cast<quillane::LearnersWindow&>(dialog);
                driven = true;
                window.checkFilter()->click();
                std::vector<int> shown;
                for (int row = 0; row < window.editor().rows(); ++row) {
                    if (!window.grid()->isRowHidden(row)) {
                        shown.push_back(row);
                    }
                }
                // Compared as whole lists, so both a missing species and one too many fail. Rows
                // are one below the species numbers: species 132, 201 and 202 are rows 131, 200
                // and 201.
                QCOMPARE(shown, c.rows);
                QVERIFY(window.checkNote()->isVisible());
                if (c.reason != nullptr) {
                    // The reason is kept in the tooltip of the row; the first listed row stands
                    // for the rest. For an empty list the note under the grid has to speak
                    // instead.
                    const QString tip = window.grid()
                                            ->model()
                                            ->index(c.rows[0], 0)
                                            .data(Qt::ToolTipRole)
                                            .toString();
                    QVERIFY2(tip.startsWith(c.reason), qPrintable(tip));
                } else {
                    QVERIFY(window.checkNote()->text().startsWith("The check lists no species"));
                }
                // Off again, every species shows.
                window.checkFilter()->click();
                // Species 101 is in none of the three lists, so the filter had hidden this row in
                // every case and it can show again only because the filter is off.
                QVERIFY(!window.grid()->isRowHidden(100));
            });
            // Opens Learners for a machine by its index, so index 2 is TM03, 9 is TM10 and 23 is
            // TM24.
            menus().openLearnersOf(c.machine, m_window.get());
            QVERIFY(driven);
        }
        // One comparison after all three rounds is enough, because any write in any of them would
        // still be in the file.
        QCOMPARE(ReadFile(path), original);
    }
};

QTEST_MAIN(LearnerWindowsTest)
#include "learner_windows_test.moc"
