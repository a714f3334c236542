/*
 * Drives ListBox with simulated clicks and keys and with direct calls, then checks what is
 * visible, which row is selected and how often userSelected was raised. The cases share no state:
 * each builds its own list or lists, through shownList except where two lists must sit in one
 * window. Signal counts depend on when the QSignalSpy is created, since it records only what is
 * raised afterwards.
 */
#include "app/quillane/list_box.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using quillane::ListBox;

// A shown list box of rows 13 pixels high in a box that holds exactly `rows` of them, like the
// editor's lists.
std::unique_ptr<ListBox> shownList(int items, int rows = 13)
{
    auto list = std::make_unique<ListBox>(13);
    // resize sets the outer size, so the frame is added at top and bottom to leave the viewport
    // exactly rows * 13 pixels, 65 for 5 rows.
    list->resize(81, rows * 13 + 2 * list->frameWidth());
    for (int i = 0; i < items; ++i) {
        list->append(QString("TM%1").arg(i + 1, 2, 10, QChar('0')));
    }
    list->show();
    return list;
}

// The point is in viewport coordinates, so clicks must go to list->viewport(), and the row must be
// scrolled into view.
QPoint rowCentre(const ListBox& list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

} // namespace

class ListBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs showsWholeRows once for each row added here.
    void showsWholeRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("TM list") << 13;
        QTest::newRow("move list") << 5;
    }

    void showsWholeRows()
    {
        QFETCH(int, rows);
        const auto list = shownList(50, rows);
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QCOMPARE(list->viewport()->height(), rows * 13);
        QCOMPARE(list->visualItemRect(list->item(0)), QRect(0, 0, list->viewport()->width(), 13));
        // The viewport's last pixel line must belong to the last whole row: with 5 rows, y = 64
        // falls in row 4.
        QCOMPARE(list->indexAt(QPoint(1, rows * 13 - 1)).row(), rows - 1);
    }

    void theListWithTheFocusShowsIt()
    {
        // Two lists side by side in one window, as the TM and move lists are.
        QWidget window;
        auto* first = new ListBox(13, &window);
        auto* second = new ListBox(13, &window);
        for (ListBox* list : {first, second}) {
            list->resize(81, 5 * 13 + 2 * list->frameWidth());
            for (int i = 0; i < 5; ++i) {
                list->append(QString("TM%1").arg(i + 1));
            }
            // Both lists have the same row selected, so only the focus can make their colours
            // differ.
            list->selectRow(1);
        }
        second->move(100, 0);
        window.resize(200, 100);
        window.show();
        // A widget gets keyboard focus only in an active window, so being exposed is not enough
        // here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QRect row = first->visualItemRect(first->item(1));
        const QColor highlight = first->palette().color(QPalette::Active, QPalette::Highlight);
        const auto selectionColour = [&](ListBox* list) {
            // The lists match in size and contents, so the row rectangle taken from the first also
            // fits the second.
            return list->viewport()->grab().toImage().pixelColor(row.center().x(), row.top() + 3);
        };

        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        QTRY_COMPARE(selectionColour(first), highlight);
        QTRY_VERIFY(selectionColour(second) != highlight);

        second->setFocus();
        QTRY_VERIFY(second->hasFocus());
        QTRY_COMPARE(selectionColour(second), highlight);
        QTRY_VERIFY(selectionColour(first) != highlight);
    }

    void userSelectionsAreReported_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard") << true;
    }

    void userSelectionsAreReported()
    {
        QFETCH(bool, byKeyboard);
        const auto list = shownList(50);
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QSignalSpy selected(list.get(), &ListBox::userSelected);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 2));
        QCOMPARE(list->selectedRow(), 2);
        QCOMPARE(selected.count(), 1);
        if (byKeyboard) {
            // Down moves on from row 2, which the earlier click made current.
            QTest::keyClick(list.get(), Qt::Key_Down);
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 3));
        }
        QCOMPARE(list->selectedRow(), 3);
        QCOMPARE(selected.count(), 2);
    }

    void theUserCannotRemoveTheSelection()
    {
        const auto list = shownList(5);
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 1));
        // Created after the first click, so that genuine selection is not counted.
        QSignalSpy selected(list.get(), &ListBox::userSelected);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rowCentre(*list, 1));
        QTest::keyClick(list.get(), Qt::Key_Space, Qt::ControlModifier);
        // Five rows end at y = 65, so y = 156 hits the empty area of the 169-pixel viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 13 * 12));
        QCOMPARE(list->selectedRow(), 1);
        QCOMPARE(selected.count(), 0);
    }

    void changesByTheProgramRaiseNothing()
    {
        const auto list = shownList(50);
        QSignalSpy selected(list.get(), &ListBox::userSelected);
        list->selectRow(7);
        QCOMPARE(list->selectedRow(), 7);
        list->selectRow(-1);
        QCOMPARE(list->selectedRow(), -1);
        // Gives removeAll a selection to clear, which must also stay silent.
        list->selectRow(3);
        list->removeAll();
        list->append("N/A");
        QCOMPARE(list->count(), 1);
        QCOMPARE(selected.count(), 0);
    }

    void aSelectedRowIsBroughtIntoView()
    {
        const auto list = shownList(354, 5);
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        // Only rows 0 to 4 show at first, so this needs scrolling down, and selecting row 0 needs
        // scrolling back.
        list->selectRow(255);
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(255))));
        list->selectRow(0);
        QCOMPARE(list->visualItemRect(list->item(0)).top(), 0);
    }
};

// The .moc include is needed because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(ListBoxTest)
#include "list_box_test.moc"
