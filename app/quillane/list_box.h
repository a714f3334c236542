#pragma once

#include <QListWidget>

namespace quillane {

// A single-selection, unsorted list box with rows of a fixed height and a two-pixel border. Once an
// item is selected, the user can move the selection but not remove it. userSelected() reports every
// selection the user makes or changes, by mouse or keyboard; selectRow, removeAll and append raise
// nothing. The list that has the focus shows it (its selection highlighted, the current item
// framed); another shows its selection greyed.
class ListBox : public QListWidget {
    Q_OBJECT

public:
    ListBox(int rowHeight, QWidget* parent = nullptr);

    int rowHeight() const { return m_rowHeight; }
    // The selected row, -1 when nothing is selected.
    int selectedRow() const;
    // Selects row and brings it into view; -1 removes the selection.
    void selectRow(int row);
    void removeAll();
    void append(const QString& text);

signals:
    void userSelected();

protected:
    // The focus look follows the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    int m_rowHeight;
};

} // namespace quillane
