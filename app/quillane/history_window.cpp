/*
 * Lists the journal of saves, with a full report of the current row below it. refresh rebuilds the
 * rows together with m_edits and m_reports, which are indexed by row, and copies the stacks of
 * applied and undone edits. chosenChanged reads these to fill the report and to set the buttons.
 * The buttons hand a number of steps to HistoryMenus, which does the work, and then the list is
 * read again.
 */
#include "app/quillane/history_window.h"

#include "app/quillane/form1_window.h"
#include "app/quillane/history_menus.h"
#include "rom/offset_text.h"
#include "rom/save_history.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace quillane {
namespace {

// The bytes a row shows; the report below lists them all.
constexpr std::size_t kChangesShown = 3;

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString change(const rom::JournalChange& c)
{
    char text[48];
    // A byte changed from 0x0A to 0xFF gives " 0A → FF". The casts match %X, which takes an
    // unsigned int.
    std::snprintf(text, sizeof text, " %02X \u2192 %02X", unsigned(c.before), unsigned(c.after));
    return fromUtf8(rom::HexOffset(c.offset)) + QString::fromUtf8(text);
}

// With five changes and shown 3, the text ends in "and 2 more"; with shown equal to the size the
// whole list comes out.
QString changes(const std::vector<rom::JournalChange>& all, std::size_t shown)
{
    QStringList parts;
    for (std::size_t i = 0; i < std::min(shown, all.size()); ++i) {
        parts << change(all[i]);
    }
    if (all.size() > shown) {
        parts << QString("and %1 more").arg(all.size() - shown);
    }
    return parts.join(", ");
}

// "2026-12-26 00:45:00 UTC" from "2026-12-26T00:45:00Z".
QString when(const std::string& time)
{
    QString text = fromUtf8(time);
    // Text of any other shape is shown as it came. The 20 characters are 19 of date and time plus
    // the Z, and position 10 is the T between date and time.
    if (text.size() == 20 && text[10] == 'T' && text.endsWith('Z')) {
        text[10] = ' ';
        text.chop(1);
        text += " UTC";
    }
    return text;
}

} // namespace

HistoryWindow::HistoryWindow(HistoryMenus& menus, Form1Window& form, QWidget* parent)
    : QDialog(parent), m_menus(menus), m_form(form), m_note(new QLabel(this)),
      m_entries(new QTreeWidget(this)), m_report(new QPlainTextEdit(this)),
      m_undo(new QPushButton("&Undo to Here", this)), m_redo(new QPushButton("&Redo to Here", this))
{
    setWindowTitle("History of Saves");
    m_note->setWordWrap(true);
    m_entries->setRootIsDecorated(false);
    m_entries->setUniformRowHeights(true);
    m_entries->setAllColumnsShowFocus(true);
    m_entries->setHeaderLabels({"Entry", "When", "What", "State", "Table", "Changed"});
    m_entries->header()->setStretchLastSection(true);
    m_report->setReadOnly(true);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Zero means no limit, so a long report is not cut.
    m_report->setMaximumBlockCount(0);
    m_report->setTabChangesFocus(true);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->addButton(m_undo, QDialogButtonBox::ActionRole);
    close->addButton(m_redo, QDialogButtonBox::ActionRole);
    for (QPushButton* button : {m_undo, m_redo}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in
        // the list could then start an undo or redo.
        button->setAutoDefault(false);
    }
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_undo, &QPushButton::clicked, this, &HistoryWindow::undoToChosen);
    connect(m_redo, &QPushButton::clicked, this, &HistoryWindow::redoToChosen);
    connect(m_entries, &QTreeWidget::currentItemChanged, this, &HistoryWindow::chosenChanged);
    // Undo and redo reopen the ROM, so this also picks up steps made from the menu while the
    // window is open.
    connect(&form, &Form1Window::romOpened, this, &HistoryWindow::refresh);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_entries, 3);
    layout->addWidget(m_report, 1);
    layout->addWidget(close);
    setTabOrder(m_entries, m_report);
    resize(900, 460);
    refresh();
}

void HistoryWindow::refresh()
{
    // Remembered by entry number, since clear() deletes the row objects; 0 stands for none.
    const int chosen =
        m_entries->currentItem() != nullptr ? m_entries->currentItem()->text(0).toInt() : 0;
    m_entries->clear();
    m_edits.clear();
    m_reports.clear();
    m_applied.clear();
    m_undone.clear();
    rom::RomImage* image = m_form.session().rom();
    if (image == nullptr) {
        m_note->setText("No ROM is open.");
        chosenChanged();
        return;
    }
    rom::JournalHistory history;
    try {
        history = rom::ReadHistory(*image);
    } catch (const std::exception& error) {
        m_note->setText(QString("The journal of saves could not be read: ") + error.what());
        chosenChanged();
        return;
    }
    m_applied = history.applied;
    m_undone = history.undone;
    QTreeWidgetItem* current = nullptr;
    for (const rom::JournalEntry& entry : history.entries) {
        auto* row = new QTreeWidgetItem(m_entries, {QString::number(entry.id), when(entry.time),
                                                    fromUtf8(rom::DescribeKind(entry)),
                                                    fromUtf8(rom::DescribeState(history, entry)),
                                                    fromUtf8(entry.table),
                                                    changes(entry.changes, kChangesShown)});
        // Each row stands for an edit: a save for its own, another kind of entry for the one it
        // refers to. The buttons work on that edit, whichever of its entries is chosen.
        m_edits.push_back(entry.kind == rom::JournalKind::Save ? entry.edit() : entry.refersTo);
        m_reports.push_back(fromUtf8(entry.report) + "\n\n" +
                            changes(entry.changes, entry.changes.size()));
        if (entry.id == chosen) {
            current = row;
        }
    }
    // The newest entry, when the one chosen is no longer listed.
    if (current == nullptr && m_entries->topLevelItemCount() > 0) {
        current = m_entries->topLevelItem(m_entries->topLevelItemCount() - 1);
    }
    // The last column is left out because the header stretches it.
    for (int column = 0; column + 1 < m_entries->columnCount(); ++column) {
        m_entries->resizeColumnToContents(column);
    }
    // The path is the last arg, so a percent sign and digit in a file name are not taken for a
    // placeholder.
    QString note =
        history.entries.empty()
            ? QString("The journal holds no save of %1.").arg(fromUtf8(image->path().string()))
            : QString("%1 entries for %2.")
                  .arg(history.entries.size())
                  .arg(fromUtf8(image->path().string()));
    if (const std::optional<std::string> outside = rom::ChangedOutside(*image, history)) {
        note += " " + fromUtf8(*outside) + ".";
    }
    if (history.unsettled) {
        note += QString(" Entry %1 was interrupted and is not yet put back: Undo and Redo wait for "
                        "its repair.")
                    .arg(*history.unsettled);
    }
    m_note->setText(note);
    if (current != nullptr) {
        m_entries->setCurrentItem(current);
        m_entries->scrollToItem(current);
    }
    // Called directly because setCurrentItem may not have run, and it signals nothing when the
    // item was current already.
    chosenChanged();
}

// The stacks hold edit numbers with the next one to take at the end, so the distance from the end
// is the number of steps. With 1, 2, 4 in m_applied and edit 2 chosen, the result is 2: first 4,
// then 2. An edit not on the stack gives 0, which turns the button off.
int HistoryWindow::stepsToChosen(bool undo) const
{
    const int row = m_entries->currentItem() != nullptr
                        ? m_entries->indexOfTopLevelItem(m_entries->currentItem())
                        : -1;
    // A row joins the tree before its edit and report are pushed, so its index can briefly lie
    // past the end. An edit of 0 matches no step.
    if (row < 0 || std::size_t(row) >= m_edits.size() || m_edits[std::size_t(row)] == 0) {
        return 0;
    }
    const std::vector<int>& stack = undo ? m_applied : m_undone;
    const auto at = std::find(stack.begin(), stack.end(), m_edits[std::size_t(row)]);
    return at == stack.end() ? 0 : int(stack.end() - at);
}

void HistoryWindow::chosenChanged()
{
    const int row = m_entries->currentItem() != nullptr
                        ? m_entries->indexOfTopLevelItem(m_entries->currentItem())
                        : -1;
    m_report->setPlainText(
        row >= 0 && std::size_t(row) < m_reports.size() ? m_reports[std::size_t(row)] : QString());
    const int undos = stepsToChosen(true);
    const int redos = stepsToChosen(false);
    m_undo->setEnabled(undos > 0);
    m_redo->setEnabled(redos > 0);
    m_undo->setToolTip(undos > 0 ? QString("Takes back %1 edit(s), the chosen one last").arg(undos)
                                 : QString("The chosen entry's edit is not one that is in force"));
    m_redo->setToolTip(redos > 0 ? QString("Makes %1 edit(s) again, the chosen one last").arg(redos)
                                 : QString("The chosen entry's edit is not one that was undone"));
}

void HistoryWindow::undoToChosen()
{
    m_menus.steps(true, stepsToChosen(true));
    // Needed although a reopen refreshes too: when the first step fails, steps does not reopen the
    // ROM.
    refresh();
}

void HistoryWindow::redoToChosen()
{
    m_menus.steps(false, stepsToChosen(false));
    refresh();
}

} // namespace quillane
