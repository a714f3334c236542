/*
 * Makes a QListWidget behave as a plain list box whose selection the user can move but not remove.
 * A delegate fixes the row height and picks the colours by whether the list has the focus, so both
 * focus handlers repaint the viewport. A click or key goes through selectionCommand to the
 * selection model, and the resulting itemSelectionChanged is passed on as userSelected. The
 * methods that fill or select from code block that signal first.
 */
#include "app/quillane/list_box.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace quillane {
namespace {

class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(int rowHeight, QObject* parent)
        : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class still measures the width; only the height is replaced.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight};
    }

    // The list that has the focus shows it: its selection in the highlight colour with a dotted
    // frame on the current item; a list without the focus shows its selection greyed.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem look = option;
        const bool focused = option.widget != nullptr && option.widget->hasFocus();
        // The greying swaps colours in a copy of the option, so the style still draws the row as
        // selected.
        if (!focused) {
            look.palette.setColor(QPalette::Highlight, option.palette.color(QPalette::Mid));
            look.palette.setColor(QPalette::HighlightedText, option.palette.color(QPalette::Text));
        }
        // Turns off the style's own focus frame, since the dotted one below takes its place.
        look.state.setFlag(QStyle::State_HasFocus, false);
        QStyledItemDelegate::paint(painter, look, index);
        if (focused && option.widget != nullptr &&
            static_cast<const QAbstractItemView*>(option.widget)->currentIndex() == index) {
            painter->save();
            QPen pen(option.state.testFlag(QStyle::State_Selected)
                         ? option.palette.color(QPalette::HighlightedText)
                         : option.palette.color(QPalette::Text));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            // A one-pixel outline covers one pixel more than the rectangle's size each way, so a
            // 100 by 16 row is drawn as 99 by 15 to stay inside itself.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

private:
    int m_rowHeight;
};

} // namespace

ListBox::ListBox(int rowHeight, QWidget* parent) : QListWidget(parent), m_rowHeight(rowHeight)
{
    // The classic list box border, two pixels on each side.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setItemDelegate(new FixedRowDelegate(rowHeight, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::userSelected);
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void ListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

int ListBox::selectedRow() const
{
    // Asks for the selection, not the current item, because an item can be current without being
    // selected.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::selectRow(int row)
{
    // Silences the list only; its selection model still tells the view to redraw.
    const QSignalBlocker quiet(this);
    if (row < 0) {
        // Selection and current item are separate states, so both are reset.
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row), QAbstractItemView::EnsureVisible);
}

void ListBox::removeAll()
{
    const QSignalBlocker quiet(this);
    clear();
}

void ListBox::append(const QString& text)
{
    const QSignalBlocker quiet(this);
    addItem(text);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl+click and Ctrl+Space would deselect the selected item; a list box keeps it.
    if (command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle) ||
        (command.testFlag(QItemSelectionModel::Clear) && !index.isValid())) {
        // A Clear without a valid index would empty the selection, so it is refused too;
        // ClearAndSelect on a real row passes.
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

} // namespace quillane
