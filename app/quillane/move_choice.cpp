/*
 * Lets the user pick one move from a list narrowed by a search field. Filtering hides rows instead
 * of removing them, so a row's position always gives its move number. The constructor connects
 * typing to filter, which keeps a visible row current where it can, and chosen() turns that row
 * into a number. OK and Enter in the search field both ask chosen() before accepting, while
 * activating a row accepts directly.
 */
#include "app/quillane/move_choice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillane {

MoveChoice::MoveChoice(QWidget* parent, const QString& label, const QStringList& moves, int current,
                       bool offerKeepItemText)
    : QDialog(parent)
{
    setObjectName("MoveChoice");
    setWindowTitle("Change Move");
    auto* text = new QLabel(label, this);
    text->setObjectName("label");
    text->setWordWrap(true);
    m_search = new QLineEdit(this);
    m_search->setObjectName("moveSearch");
    m_search->setPlaceholderText("move name or number");
    m_search->setClearButtonEnabled(true);
    m_list = new QListWidget(this);
    m_list->setObjectName("moves");
    m_list->addItems(moves);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    if (offerKeepItemText) {
        m_keepItemText = new QCheckBox("&Keep the item text", this);
        m_keepItemText->setObjectName("keepItemText");
        m_keepItemText->setToolTip(
            "Leaves the TM's item describing what it describes now. Unchecked, the save points "
            "the item at the new move's description; the old text stays where it is.");
        layout->addWidget(m_keepItemText);
        // Tab goes from the moves to the check box, then to OK and Cancel.
        QWidget::setTabOrder(m_list, m_keepItemText);
        QWidget::setTabOrder(m_keepItemText, m_buttons);
    }
    layout->addWidget(m_buttons);
    resize(420, 480);

    // A position outside the list, such as -1, leaves no move chosen at the start.
    if (current >= 0 && current < m_list->count()) {
        m_list->setCurrentRow(current);
        m_list->scrollToItem(m_list->currentItem(), QAbstractItemView::PositionAtCenter);
    }
    connect(m_search, &QLineEdit::textChanged, this, &MoveChoice::filter);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this] { m_buttons->button(QDialogButtonBox::Ok)->setEnabled(chosen().has_value()); });
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (chosen()) {
            accept();
        }
    });
    // Sends the search field's events through eventFilter first, so the arrow keys can work while
    // the user types.
    m_search->installEventFilter(this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        // Asked again at the click, so OK accepts only with a move chosen, whatever state the
        // button is in.
        if (chosen()) {
            accept();
        }
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_search->setFocus();
}

bool MoveChoice::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow and page keys in the search field move through the moves it shows.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // The copy drops Shift and Ctrl, so the list sees a plain cursor key and moves its
            // selection with it. sendEvent returns only after the list has handled it, so a local
            // event is enough.
            QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(m_list, &copy);
            // Stops the key here; the search field does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<std::uint16_t> MoveChoice::chosen() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // An item can stay current while hidden by the filter or deselected with Ctrl+click, so being
    // current is not enough.
    if (item == nullptr || item->isHidden() || !item->isSelected()) {
        return std::nullopt;
    }
    // Rows count from 0 and moves from 1: row 4 is move 5.
    return std::uint16_t(m_list->row(item) + 1);
}

bool MoveChoice::keepItemText() const
{
    // Without the check box the answer is false, the same as unchecked.
    return m_keepItemText != nullptr && m_keepItemText->isChecked();
}

void MoveChoice::filter(const QString& text)
{
    // "1" finds move 1 and every move whose number or name holds a 1, without regard to case.
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        // Blank text shows everything; "12" keeps "12 ..." and also "112 ...".
        const bool shown = wanted.isEmpty() || item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && first == nullptr) {
            first = item;
        }
    }
    // What is chosen is always something shown: the first that matches, or nothing.
    QListWidgetItem* current = m_list->currentItem();
    // A current move that still matches is kept. After a search with no match nothing is current,
    // so clearing the field then picks the first row, move 1, and not the move chosen earlier.
    if (current == nullptr || current->isHidden()) {
        m_list->setCurrentItem(first);
        if (first == nullptr) {
            m_list->clearSelection();
        }
    }
    // Worked out last, once the rows and the selection have settled.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(chosen().has_value());
}

} // namespace quillane
