#include "app/quillane/list_box.h"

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
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight};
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

int ListBox::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::selectRow(int row)
{
    const QSignalBlocker quiet(this);
    if (row < 0) {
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
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

} // namespace quillane
