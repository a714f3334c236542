// The editor window as the program builds it from its compiled-in stored data, under the
// offscreen platform, with the dialogs answered by the test.

#include "app/quillane/list_box.h"
#include "app/quillane/program.h"
#include "app/quillane/tests/item_text_check.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "button/model/facet_button.h"
#include "platform/property_store.h"
#include "qt/facet_button_widget.h"
#include "qt/masked_image.h"
#include "rom/demo/demo_rom.h"
#include "rom/testing/temp_dir.h"

#include "app/quillane/frame_box.h"
#include <QFile>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>

namespace {

using editor::MessageIcon;
using facet::FacetButtonWidget;
using quillane::Form1Window;
using quillane::ListBox;
using quillane::testing::ScriptedDialogs;

// Byte offset of TM01's entry in the demo ROM. An entry is two bytes, low byte first, so TM06's
// starts at kTmOffset + 2 * 5 = 4565014.
constexpr std::int32_t kTmOffset = 4565004;
// Compared whole with the message the window gives, so spelling and capitals must match the
// program's text exactly.
const char* const kLoadFailure =
    "An Error occured while trying to load your ROM, please try a Cleaner ROM.";

// A resource that cannot be opened gives an empty string; replacedIn finds no section in that and
// returns an empty string too.
std::string storedDataText()
{
    QFile file(":/quillane/form1.txt");
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// The text with the first `from` after the line `[section]` replaced by `to`.
std::string replacedIn(std::string text, const std::string& section, const std::string& from,
                       const std::string& to)
{
    // The search starts at the section's header but does not end at the next header. The text to
    // replace must therefore occur in the section itself, or a later section is changed instead.
    const std::size_t start = text.find("[" + section + "]");
    const std::size_t at = text.find(from, start);
    // A search that starts at npos finds nothing, so a missing section also ends here. Callers
    // tell a failed replacement by the empty result.
    if (start == std::string::npos || at == std::string::npos) {
        return {};
    }
    return text.replace(at, from.size(), to);
}

// The widget must be a descendant of the window, as mapTo requires; the result is in the window's
// own coordinates.
QPoint centreIn(const QWidget& window, const QWidget& widget)
{
    return widget.mapTo(&window, widget.rect().center());
}

void clickRow(ListBox& list, int row, Qt::KeyboardModifiers modifiers = {})
{
    // visualItemRect is relative to the viewport, so the row has to be scrolled into view first.
    // Row 99 of a list that shows five rows would otherwise be clicked outside the viewport.
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                      list.visualItemRect(list.item(row)).center());
}

QStringList items(const ListBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
        texts.append(list.item(i)->text());
    }
    return texts;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row. Every test
// thus has its own folder, demo ROM, scripted dialogs and window, and may overwrite the ROM or
// leave a selection behind without affecting the next.
class Form1WindowTest : public QObject {
    Q_OBJECT

private:
    // Takes the stored data as text so that a test can pass an altered copy. The dialogs and the
    // folder must exist before the call, and the window is returned without being shown.
    std::unique_ptr<Form1Window> makeWindow(const std::string& text)
    {
        return std::make_unique<Form1Window>(platform::StoredData::parse(text, &m_loader),
                                             *m_dialogs, m_dir->path() / "app");
    }

    // The user clicks a button of the shown window, through the window so that its shape counts.
    void click(FacetButtonWidget& button)
    {
        // Qt itself looks up the widget under the point, as for a real click. A disabled Save
        // therefore does not react, which aSecondOpenKeepsNoSelectionOfTheFirst relies on.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          centreIn(*m_window, button));
    }

    void openRom(const std::filesystem::path& rom)
    {
        // The answer is queued before the click because the dialog is asked for while the click is
        // being handled. An empty path stands for Cancel.
        m_dialogs->answer(QString::fromStdString(rom.string()));
        click(*m_window->cmdOpen());
    }

    std::filesystem::path romPath() const { return m_dir->path() / "demo.gba"; }

    // Members are destroyed from last to first, so the window goes before the dialogs, the folder
    // and the picture loader it was built with. Keep this order when adding members.
    qtui::QtPictureLoader m_loader;
    std::unique_ptr<rom::testing::TempDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Form1Window> m_window;

private slots:
    void init()
    {
        m_dir = std::make_unique<rom::testing::TempDir>();
        std::filesystem::create_directories(m_dir->path() / "app");
        // The window works on a copy in the temporary folder, so a test that wrote to it would
        // leave the shipped data alone.
        std::filesystem::copy(QUILLANE_SHIPPED_DATA, m_dir->path() / "app" / "Data");
        rom::demo::WriteDemoRom(romPath(), {});
        m_dialogs = std::make_unique<ScriptedDialogs>();
        // Built last, once the app folder and the dialogs it is given are in place.
        m_window = makeWindow(storedDataText());
        m_window->show();
        // click() needs the native window handle, which exists only after the window has been
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // Reverse order of init(): the window goes while its dialogs and its folder still exist.
        m_window.reset();
        m_dialogs.reset();
        m_dir.reset();
    }

    void opensAtTheStoredClientSizeAndGrowsButNeverShrinks()
    {
        QCOMPARE(m_window->size(), QSize(313, 217));
        QCOMPARE(m_window->defaultSize(), QSize(313, 217));
        QCOMPARE(m_window->minimumSize(), QSize(313, 217));
        // QWIDGETSIZE_MAX is Qt's value for no upper limit, so only the lower bound is set.
        QCOMPARE(m_window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Both sides are below the minimum, so Qt raises the request to 313 by 217 and the size
        // does not change.
        m_window->resize(200, 100);
        QCOMPARE(m_window->size(), QSize(313, 217));
    }

    // 100 pixels wider and 60 taller: the lists and their frames grow, the buttons keep their
    // height and stay below the move list, the hidden button stays where it was.
    void controlsFollowTheirAnchors_data()
    {
        // Qt Test runs the slot with the _data suffix first and then the test of the same name
        // once for each row, where QFETCH reads the columns by name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Frame2 grows down") << "Frame2" << QRect(8, 8, 97, 261);
        QTest::newRow("List1 grows down") << "List1" << QRect(8, 20, 81, 233);
        QTest::newRow("Frame1 grows both ways") << "Frame1" << QRect(112, 8, 293, 157);
        QTest::newRow("List2 grows both ways") << "List2" << QRect(8, 16, 277, 129);
        QTest::newRow("cmdSave moves down, widens") << "cmdSave" << QRect(112, 180, 293, 41);
        QTest::newRow("cmdOpen moves down, widens") << "cmdOpen" << QRect(112, 228, 293, 41);
        QTest::newRow("cmdAdd stays") << "cmdAdd" << QRect(360, 64, 137, 25);
    }

    void controlsFollowTheirAnchors()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // The window goes from 313 to 413 wide and from 217 to 277 high. List2, held at all four
        // edges, goes from 177 by 69 to 277 by 129; cmdSave moves from y = 120 to 180 and widens
        // from 193 to 293, with its height still 41.
        m_window->resize(413, 277);
        QCOMPARE(m_window->findChild<QWidget*>(name)->geometry(), place);
        // Back at the stored size, every control is at its stored place again.
        m_window->resize(313, 217);
        // One control that moved and one that grew are checked, which shows that the places are
        // worked out from the stored layout and do not drift with each resize.
        QCOMPARE(m_window->cmdOpen()->geometry(), QRect(112, 168, 193, 41));
        QCOMPARE(m_window->list2()->geometry(), QRect(8, 16, 177, 69));
    }

    void aGrownListShowsMoreRows()
    {
        // A row is 13 pixels high, so 130 more pixels are ten more rows: List1 goes from 13 to 23
        // and List2 from 5 to 15.
        m_window->resize(313, 217 + 13 * 10);
        QCOMPARE(m_window->list1()->viewport()->height(), 23 * 13);
        QCOMPARE(m_window->list2()->viewport()->height(), 15 * 13);
    }

    void anAnchorThatNamesNoEdgeIsRefused()
    {
        const std::string text = replacedIn(
            storedDataText(), "List2", "anchor=\"top,left,right,bottom\"", "anchor=\"top,middle\"");
        // Without this check a changed anchor text in the stored data would hand an empty string
        // to makeWindow, and an error about that could pass for the refusal tested here.
        QVERIFY(!text.empty());
        QVERIFY_THROWS_EXCEPTION(platform::StoreError, makeWindow(text));
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("place");
        // Places are relative to the container named beside them. List1 at (8, 20) in Frame2,
        // itself at (8, 8), is at (16, 28) in the window.
        QTest::newRow("Frame2") << "Frame2"
                                << "Form1" << QRect(8, 8, 97, 201);
        QTest::newRow("List1") << "List1"
                               << "Frame2" << QRect(8, 20, 81, 173);
        QTest::newRow("Frame1") << "Frame1"
                                << "Form1" << QRect(112, 8, 193, 97);
        QTest::newRow("List2") << "List2"
                               << "Frame1" << QRect(8, 16, 177, 69);
        QTest::newRow("cmdSave") << "cmdSave"
                                 << "Form1" << QRect(112, 120, 193, 41);
        QTest::newRow("cmdOpen") << "cmdOpen"
                                 << "Form1" << QRect(112, 168, 193, 41);
        // x = 360 is beyond the stored width of 313 but inside the 413 that the anchor test
        // reaches, so position alone would not keep this button out of sight; startState checks
        // that it is hidden.
        QTest::newRow("cmdAdd, outside the client area") << "cmdAdd"
                                                         << "Form1" << QRect(360, 64, 137, 25);
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, place);
        const auto* widget = m_window->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        // The geometry means something only together with the right parent, so the container is
        // checked first.
        QCOMPARE(widget->parentWidget()->objectName(), container);
        QCOMPARE(widget->geometry(), place);
    }

    void listsShowWholeRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        QTest::newRow("List1") << "List1" << 13;
        QTest::newRow("List2") << "List2" << 5;
    }

    void listsShowWholeRows()
    {
        QFETCH(QString, name);
        QFETCH(int, rows);
        const auto* list = m_window->findChild<ListBox*>(name);
        // List1's 13 rows take 169 of its 173 pixels and List2's 5 rows take 65 of its 69; the
        // remaining 4 are outside the viewport.
        QCOMPARE(list->viewport()->height(), rows * 13);
        QCOMPARE(list->visualItemRect(list->item(0)).height(), 13);
    }

    void startState()
    {
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional"));
        QCOMPARE(m_window->frame2()->title(), QString("TM List"));
        QCOMPARE(m_window->frame1()->title(), QString("TM contains:"));
        QStringList tms;
        for (int tm = 1; tm <= 50; ++tm) {
            // The number is padded with zeros to two digits, so 1 gives TM01 and 50 gives TM50.
            tms.append(QString("TM%1").arg(tm, 2, 10, QChar('0')));
        }
        QCOMPARE(items(*m_window->list1()), tms);
        // Before a ROM is opened the move list holds 44 placeholder rows; a successful open
        // replaces them with the ROM's move names.
        QCOMPARE(items(*m_window->list2()), QStringList(44, "N/A"));
        QCOMPARE(m_window->list1()->selectedRow(), -1);
        QVERIFY(!m_window->list1()->isEnabled());
        QVERIFY(!m_window->list2()->isEnabled());
        // Enabled() is the control's own property and isEnabled() the state Qt uses for input;
        // both are checked so that they cannot drift apart.
        QVERIFY(!m_window->cmdSave()->Enabled());
        QVERIFY(!m_window->cmdSave()->isEnabled());
        QVERIFY(m_window->cmdOpen()->Enabled());
        QVERIFY(m_window->cmdOpen()->isVisible());
        QVERIFY(!m_window->cmdAdd()->isVisible());
    }

    void tabOrderRunsOverTheUsableControls()
    {
        m_window->activateWindow();
        // Qt reports no focus widget while the window is inactive, so the checks below have to
        // wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(QApplication::focusWidget(), m_window->cmdOpen());
        // With the lists and Save disabled, Open is the only stop, and Tab comes back to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_window->cmdOpen());

        openRom(romPath());
        // Opening a ROM enables the TM list; choosing a TM also enables the move list and Save,
        // which makes four stops.
        clickRow(*m_window->list1(), 0);
        // The click on the list took the focus, so it is put back on Open to give the round a
        // known start.
        m_window->cmdOpen()->setFocus();
        const QList<QWidget*> expected{m_window->cmdSave(), m_window->list2(), m_window->list1(),
                                       m_window->cmdOpen()};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // One step back from Open has to reach the last stop before it, the TM list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), m_window->list1());
    }

    void windowIconIsImage1sBadge()
    {
        const QIcon icon = m_window->windowIcon();
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
        const QImage badge =
            qtui::MaskedImage(QImage(":/quillane/pictures/badge-16.png"), qRgb(192, 192, 192));
        // Images of different formats compare as unequal, so the icon's image is brought to ARGB32
        // before the comparison.
        const QImage shown = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown, badge);
        // The comparison alone would also pass if masking had no effect on either image. A clear
        // corner and an opaque middle show that the mask took away the background and kept the
        // badge.
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(shown.pixel(8, 8)), 255);
    }

    void buttonSettingsComeFromTheStoredData_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focusRect");
        QTest::addColumn<QString>("picture");
        QTest::newRow("cmdOpen") << "cmdOpen"
                                 << "Open" << true << true
                                 << "res:quillane/pictures/open-folder-32.png";
        QTest::newRow("cmdSave") << "cmdSave"
                                 << "Save" << false << true
                                 << "res:quillane/pictures/floppy-drive-32.png";
        QTest::newRow("cmdAdd") << "cmdAdd"
                                << "Add Item" << true << false << QString();
    }

    void buttonSettingsComeFromTheStoredData()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(bool, focusRect);
        QFETCH(QString, picture);
        const auto* button = m_window->findChild<FacetButtonWidget*>(name);
        QVERIFY(button != nullptr);
        QCOMPARE(button->Caption(), caption);
        QCOMPARE(button->Enabled(), enabled);
        QCOMPARE(button->ShowFocusRect(), focusRect);
        QCOMPARE(button->PictureNormal(), picture);
        // From here to the end of the test the expected values are the same for all three buttons,
        // so they are not columns of the table.
        QCOMPARE(button->ButtonType(), 3);
        QCOMPARE(button->ColorScheme(), 1);
        QCOMPARE(button->BackColor(), 0xD7D7D7u);
        QCOMPARE(button->BackOver(), 0xD7D7D7u);
        QCOMPARE(button->ForeColor(), 0u);
        QCOMPARE(button->ForeOver(), 0u);
        QCOMPARE(button->MaskColor(), 0xC0C0C0u);
        QCOMPARE(button->MousePointer(), 1);
        QVERIFY(button->UseMaskColor());
        QVERIFY(!button->SoftBevel());
        QCOMPARE(button->PicturePosition(), 0);
        QCOMPARE(button->SpecialEffect(), 0);
        QVERIFY(!button->HandPointer());
        QVERIFY(!button->CheckBoxBehaviour());
        QVERIFY(!button->Value());
        QCOMPARE(button->FontName(), QString("MS Sans Serif"));
        // pixelSize() gives -1 for a font set in points, so this also checks that the size was set
        // in pixels and does not depend on the screen's resolution.
        QCOMPARE(button->Font().pixelSize(), 11);
    }

    void buttonsFollowAChangeOfTheStoredData()
    {
        // Each replacement works on the result of the one before. If one finds nothing, the text
        // becomes empty and stays so through the rest, and the window cannot come out with the
        // values checked below.
        std::string text = replacedIn(storedDataText(), "cmdOpen", "btype=3", "btype=7");
        text = replacedIn(text, "cmdOpen", "tx=\"Open\"", "tx=\"&Load\"");
        // The stored extent is in hundredths of a millimetre, at 2540 / 96 or about 26.46 to the
        // pixel: 1085 gives the usual height of 41 pixels, 1323 gives 50.
        text = replacedIn(text, "cmdSave", "_extenty=1085", "_extenty=1323");
        const auto window = makeWindow(text);
        QCOMPARE(window->cmdOpen()->ButtonType(), 7);
        QCOMPARE(window->cmdOpen()->Caption(), QString("&Load"));
        // cmdSave keeps type 3, which shows that the edit of cmdOpen's section changed that button
        // alone.
        QCOMPARE(window->cmdSave()->ButtonType(), 3);
        QCOMPARE(window->cmdSave()->size(), QSize(193, 50));
    }

    // Japanese move names are drawn with their own glyphs, not as empty boxes: a font of the
    // system has every character of every name.
    void japaneseNamesAreShownInAFontThatHasTheirGlyphs()
    {
        const rom::demo::DemoRomLayout layout = rom::demo::DemoLayoutOf("BPRJ", 0);
        const std::filesystem::path japanese = m_dir->path() / "japanese.gba";
        rom::demo::WriteDemoRom(japanese, layout);
        openRom(japanese);
        const ListBox& moves = *m_window->list2();
        const std::vector<std::string>& names = rom::demo::DemoMoveNamesFor(layout);
        // Checked before the loop, which uses the row number as an index into names.
        QCOMPARE(moves.count(), static_cast<int>(names.size()));
        const QFontMetrics metrics(moves.font());
        for (int i = 0; i < moves.count(); ++i) {
            const QString text = moves.item(i)->text();
            QCOMPARE(text, QString::fromStdString(names[static_cast<std::size_t>(i)]));
            // toUcs4 gives whole code points; going through the QString's own units would split a
            // character beyond U+FFFF into two halves that no font has.
            for (const char32_t c : text.toUcs4()) {
                QVERIFY2(metrics.inFontUcs4(c), qPrintable(text));
            }
        }
        // What no font has is told apart.
        QVERIFY(!metrics.inFontUcs4(0x10FFFD));
    }

    void openAsksForAGbaRom()
    {
        // No answer was queued for this click, and the scripted dialog then acts as if the user
        // had cancelled.
        click(*m_window->cmdOpen());
        QCOMPARE(m_dialogs->requests().size(), 1u);
        QCOMPARE(m_dialogs->requests()[0].nameFilters,
                 (QStringList{"GBA ROM (*.gba)", "All files (*)"}));
        QCOMPARE(m_dialogs->requests()[0].title, QString("Open a Pokemon Advance ROM..."));
        // Cancelled: nothing changes.
        QCOMPARE(m_window->list2()->count(), 44);
        QVERIFY(!m_window->list1()->isEnabled());
        QVERIFY(!m_window->cmdSave()->Enabled());
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional"));
        QVERIFY(m_dialogs->messages().empty());
    }

    void openSelectSaveChangesExactlyTheTwoBytes()
    {
        const std::string before = rom::testing::ReadFile(romPath());
        openRom(romPath());
        QVERIFY(m_dialogs->messages().empty());
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPRE"));
        QStringList names;
        for (const std::string& name : rom::demo::DemoMoveNames()) {
            names.append(QString::fromStdString(name));
        }
        QCOMPARE(items(*m_window->list2()), names);
        QVERIFY(m_window->list1()->isEnabled());
        // The move list stays disabled until a TM is chosen, because until then there is no entry
        // that a move could be meant for.
        QVERIFY(!m_window->list2()->isEnabled());
        QVERIFY(!m_window->cmdSave()->Enabled());

        // TM05 teaches ROAR, move 46; the keyboard moves on to TM06, TOXIC, move 92.
        clickRow(*m_window->list1(), 4);
        QVERIFY(m_window->list2()->isEnabled());
        QVERIFY(m_window->cmdSave()->Enabled());
        // The list starts with move 1 at row 0, so a move's row is its number less one: 46 is at
        // row 45, and TOXIC, 92, at row 91 below.
        QCOMPARE(m_window->list2()->selectedRow(), 45);
        QTest::keyClick(m_window->list1(), Qt::Key_Down);
        QCOMPARE(m_window->list1()->selectedRow(), 5);
        QCOMPARE(m_window->list2()->selectedRow(), 91);
        // The list shows five rows at a time, so row 91 is in view only if selecting it also
        // scrolled to it.
        QVERIFY(m_window->list2()->viewport()->rect().contains(
            m_window->list2()->visualItemRect(m_window->list2()->item(91))));

        // Move 354 needs the high byte: 0x62, 0x01.
        QTest::keyClick(m_window->list2(), Qt::Key_End);
        // End goes to the last row, 353, which is move 354 or 0x162. Stored low byte first that is
        // 62 01, so the test also covers a move number that does not fit in one byte.
        QCOMPARE(m_window->list2()->selectedRow(), 353);
        click(*m_window->cmdSave());
        QCOMPARE(m_dialogs->messages().size(), 1u);
        QCOMPARE(m_dialogs->messages()[0].text, "Your TM Data was saved successfully.");
        QCOMPARE(m_dialogs->messages()[0].title, "Quillane Pro");
        QCOMPARE(m_dialogs->messages()[0].icon, MessageIcon::Information);
        // The detail says what changed.
        QVERIFY(m_dialogs->messages()[0].detail.starts_with(
            "TM06 now teaches PSYCHO BOOST (move 354) instead of TOXIC (move 92): wrote 62 01"));
        // The entry's two bytes and TM06's item's description pointer, in one save.
        QVERIFY(m_dialogs->messages()[0].detail.find(
                    ". TM06's item text now describes PSYCHO BOOST (its description at ") !=
                std::string::npos);
        const std::string after = rom::testing::ReadFile(romPath());
        const std::size_t entry = kTmOffset + 2 * 5;
        // Index 5 is TM06, counted from zero. This compares the whole file before and after; the
        // two checks that follow look at the values of the entry's bytes.
        QCOMPARE(
            quillane::testing::EntryAndItemTextOnly(*m_window->session().rom(), 5, before, after),
            std::string());
        // The file is read into chars, which may be signed, so both sides are cast to compare as
        // unsigned bytes.
        QCOMPARE(std::uint8_t(after[entry]), std::uint8_t(0x62));
        QCOMPARE(std::uint8_t(after[entry + 1]), std::uint8_t(0x01));

        // Selecting another TM and back reads the saved move from the file.
        clickRow(*m_window->list1(), 0);
        // TM01 holds move 264, hence row 263. Going there first makes the return to TM06 a real
        // change of selection.
        QCOMPARE(m_window->list2()->selectedRow(), 263);
        clickRow(*m_window->list1(), 5);
        QCOMPARE(m_window->list2()->selectedRow(), 353);
    }

    // Save with no move chosen: TM03's stored value 0 has no place in the move list.
    void saveWithNoMoveChosenWritesNothing()
    {
        {
            std::string bytes = rom::testing::ReadFile(romPath());
            // TM03 has index 2, so its two bytes are at kTmOffset + 4 and + 5.
            bytes[kTmOffset + 4] = 0;
            bytes[kTmOffset + 5] = 0;
            rom::testing::WriteFile(romPath(), bytes);
        }
        // Read after the entry was cleared, so that the comparison below sees only what Save does.
        const std::string before = rom::testing::ReadFile(romPath());
        openRom(romPath());
        clickRow(*m_window->list1(), 2);
        // Value 0 less one is -1, the list's sign for no selection. Save is clicked in exactly
        // this state.
        QCOMPARE(m_window->list2()->selectedRow(), -1);
        click(*m_window->cmdSave());
        QCOMPARE(rom::testing::ReadFile(romPath()), before);
        QCOMPARE(m_dialogs->messages().size(), 1u);
        // The wording of the message is left open here; what counts is that the user is told
        // something and that it is not the success text.
        QVERIFY(m_dialogs->messages()[0].text != "Your TM Data was saved successfully.");
    }

    // A second open starts with no TM chosen: Save cannot write the first ROM's choice into it.
    void aSecondOpenKeepsNoSelectionOfTheFirst()
    {
        const std::filesystem::path second = m_dir->path() / "leafgreen.gba";
        rom::demo::WriteDemoRom(second, rom::demo::DemoLayoutOf("BPGE", 0));
        const std::string before = rom::testing::ReadFile(second);
        openRom(romPath());
        clickRow(*m_window->list1(), 4);
        QVERIFY(m_window->cmdSave()->Enabled());
        openRom(second);
        // The title shows that the second open succeeded, so the empty selections below come from
        // a fresh start and not from a failure.
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPGE"));
        QCOMPARE(m_window->list1()->selectedRow(), -1);
        QCOMPARE(m_window->list2()->selectedRow(), -1);
        QVERIFY(!m_window->cmdSave()->Enabled());
        // The button is disabled, so the click must neither write to the second ROM nor bring up a
        // message.
        click(*m_window->cmdSave());
        QCOMPARE(rom::testing::ReadFile(second), before);
        QVERIFY(m_dialogs->messages().empty());
    }

    // The file is replaced by another game behind the window's back: the save is refused and the
    // other game's bytes stay as they are.
    void aRomReplacedBehindTheWindowIsNotWritten()
    {
        openRom(romPath());
        clickRow(*m_window->list1(), 4);
        // Moves the choice from move 46 to move 354, so that the save has a change to write and is
        // refused for the replaced file, not for want of one.
        QTest::keyClick(m_window->list2(), Qt::Key_End);
        std::filesystem::remove(romPath());
        rom::demo::WriteDemoRom(romPath(), rom::demo::DemoLayoutOf("BPGE", 0));
        // Taken after the replacement, as these are the bytes that must survive the click on Save.
        const std::string other = rom::testing::ReadFile(romPath());
        click(*m_window->cmdSave());
        QCOMPARE(rom::testing::ReadFile(romPath()), other);
        QCOMPARE(m_dialogs->messages().size(), 1u);
        QCOMPARE(m_dialogs->messages()[0].icon, MessageIcon::Critical);
    }

    // A Cancel in the open dialog leaves the open ROM as the user had it.
    void aCancelledOpenChangesNothing()
    {
        openRom(romPath());
        clickRow(*m_window->list1(), 4);
        // Picks row 99 without saving, so that there is a pending choice which the cancelled
        // dialog could lose.
        clickRow(*m_window->list2(), 99);
        openRom({});
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional - BPRE"));
        QVERIFY(m_window->cmdSave()->Enabled());
        QCOMPARE(m_window->list2()->count(), 354);
        QCOMPARE(m_window->list1()->selectedRow(), 4);
        QCOMPARE(m_window->list2()->selectedRow(), 99);
        // The session must still hold the ROM as well; the controls alone could look right with
        // nothing open behind them.
        QVERIFY(m_window->form().session().rom() != nullptr);
    }

    // After a failed open, the window no longer describes the previous ROM.
    void aFailedOpenForgetsThePreviousRom()
    {
        // A ROM is opened and a TM chosen first, so that there is a title, a selection and an
        // enabled Save for the failed open to clear.
        openRom(romPath());
        clickRow(*m_window->list1(), 4);
        QVERIFY(m_window->cmdSave()->Enabled());
        const std::filesystem::path unknown = m_dir->path() / "unknown.gba";
        rom::demo::DemoRomLayout layout;
        // The demo ROM is otherwise written with the default layout; the game code is what makes
        // it unknown.
        layout.gameCode = "ZZZE";
        rom::demo::WriteDemoRom(unknown, layout);
        openRom(unknown);
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional"));
        QVERIFY(!m_window->cmdSave()->Enabled());
        // After a failed open the move list is empty, unlike the 44 placeholder rows of the start.
        QCOMPARE(m_window->list2()->count(), 0);
        QCOMPARE(m_window->list1()->selectedRow(), -1);
    }

    void aRomWithoutProfileIsReportedWithItsReason()
    {
        const std::filesystem::path unknown = m_dir->path() / "unknown.gba";
        rom::demo::DemoRomLayout layout;
        layout.gameCode = "ZZZE";
        rom::demo::WriteDemoRom(unknown, layout);
        openRom(unknown);
        QCOMPARE(m_dialogs->messages().size(), 1u);
        const editor::EditorMessage& message = m_dialogs->messages()[0];
        QCOMPARE(QString::fromStdString(message.text), QString(kLoadFailure));
        QCOMPARE(QString::fromStdString(message.title), QString("Quillane Pro"));
        QCOMPARE(message.icon, MessageIcon::Critical);
        // The message text is the same general sentence as above, so the reason has to be in the
        // detail, which must name the game code that was not recognised.
        QVERIFY2(message.detail.find("ZZZE") != std::string::npos, message.detail.c_str());
        // The TM list is enabled even though the open failed, which differs from the start state,
        // where it is disabled.
        QVERIFY(m_window->list1()->isEnabled());
        QCOMPARE(m_window->list2()->count(), 0);
        QCOMPARE(m_window->windowTitle(), QString("Quillane Professional"));
    }
};

// Supplies a main() that creates the QApplication and runs the private slots. The class with
// Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(Form1WindowTest)
#include "form1_window_test.moc"
