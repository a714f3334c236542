/*
 * Shows every machine of the open ROM, then its tutors, in one table, and lets the user search it,
 * change a move or open an entry's learners. refresh reads the rows into m_rows and fills the
 * table so that table row r is always m_rows[r]; m_machineRows marks where the tutors begin.
 * setSearch only hides rows, so those indexes hold while a search is on. The actions start from
 * currentRow, turn it into a Teacher through teacherOf, and hand that to the editor or to the
 * learners callback. A change is followed by another refresh, which also applies the search again.
 */
#include "app/quillane/all_tms_window.h"

#include "app/quillane/move_choice.h"
#include "app/quillane/window_dialogs.h"
#include "rom/learner_tables.h"
#include "rom/tmhm_compatibility.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quillane {
namespace {

// The order is that of the header labels and of the texts array in refresh, so a new column must
// be added at the same place in all three. kColumns stays last, as it is the count.
enum Column { kMachine, kMove, kType, kPower, kChanged, kItemText, kColumns };

const char* const kHmNote = "HM01..HM08 are edited like TMs, but an HM's use outside battle (Cut, "
                            "Surf, ...) is tied to its move by the game's code.";

} // namespace

AllTmsWindow::AllTmsWindow(editor::Session& session, quillane::WindowDialogs& dialogs,
                           LearnersOpener learnersOpener, QWidget* parent)
    : QDialog(parent), m_session(session), m_machines(session), m_dialogs(dialogs),
      m_openLearners(std::move(learnersOpener))
{
    setObjectName("AllTmsWindow");
    setWindowTitle("All TMs");
    setModal(true);

    QString note = kHmNote;
    if (const std::string problem = m_machines.battleMovesProblem(); !problem.empty()) {
        note += "\nTypes and powers are not shown: " + QString::fromStdString(problem) + ".";
    }
    // The tutors follow the HMs; a game without them says so rather than listing none.
    if (const std::string problem = m_machines.tutorsProblem(); !problem.empty()) {
        note += "\nNo move tutors are listed: " + QString::fromStdString(problem) + ".";
    }
    m_note = new QLabel(note, this);
    m_note->setObjectName("note");
    m_note->setWordWrap(true);

    m_search = new QLineEdit(this);
    m_search->setObjectName("search");
    m_search->setPlaceholderText("part of a move's name (Ctrl+F)");
    m_search->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel("&Find move:", this);
    searchLabel->setBuddy(m_search);

    m_table = new QTableWidget(0, kColumns, this);
    m_table->setObjectName("machines");
    m_table->setHorizontalHeaderLabels(
        {"Machine", "Move", "Type", "Power", "Changed", "Item text"});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(kMove, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(kItemText, QHeaderView::Stretch);
    // Tab then leaves the table for the next widget instead of stepping through its cells.
    m_table->setTabKeyNavigation(false);

    auto* change = new QPushButton("Change &Move...", this);
    change->setObjectName("changeMove");
    change->setToolTip("Chooses another move for the machine (F2, Return)");
    auto* learners = new QPushButton("&Learners...", this);
    learners->setObjectName("learners");
    learners->setToolTip("Who learns the machine (Ctrl+L)");
    auto* close = new QPushButton("Close", this);
    close->setToolTip("Esc");
    // Buttons in a QDialog are auto-default unless told otherwise, and Return in the search box
    // would then press one of them as well as moving the focus to the table.
    for (QPushButton* button : {change, learners, close}) {
        button->setAutoDefault(false);
    }
    // A ROM open for reading only offers no change, and says why.
    m_readOnly = QString::fromStdString(session.rom() != nullptr ? session.rom()->readOnlyReason()
                                                                 : std::string());
    change->setEnabled(m_readOnly.isEmpty());
    if (!m_readOnly.isEmpty()) {
        m_note->setText(m_note->text() + "\nThis ROM is open for reading only: " + m_readOnly +
                        ".");
    }

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(change);
    buttons->addWidget(learners);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    resize(820, 640);

    connect(m_search, &QLineEdit::textChanged, this, &AllTmsWindow::setSearch);
    connect(m_search, &QLineEdit::returnPressed, m_table, qOverload<>(&QWidget::setFocus));
    connect(change, &QPushButton::clicked, this, &AllTmsWindow::changeMove);
    connect(learners, &QPushButton::clicked, this, &AllTmsWindow::openLearners);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The signal's row and column are dropped because changeMove works from the table's current
    // row, as it does for the button and F2.
    connect(m_table, &QTableWidget::cellActivated, this, [this] { changeMove(); });
    auto shortcut = [this](const QKeySequence& keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence("Ctrl+F"), [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    shortcut(QKeySequence("F2"), [this] { changeMove(); });
    shortcut(QKeySequence("Ctrl+L"), [this] { openLearners(); });
    shortcut(QKeySequence("Ctrl+W"), [this] { reject(); });

    // The rows must exist before a current cell can be set: the table was made with none.
    refresh();
    m_table->setCurrentCell(0, kMachine);
    m_table->setFocus();
}

void AllTmsWindow::refresh()
{
    // Rows read from another file would show its data as this ROM's ("65535 ... changed").
    if (!m_session.changedOnDisk().empty()) {
        // m_rows and the table's cells are both left as they were, so they still match each other.
        // The close is queued because refresh also runs inside the constructor and changeMove: it
        // takes effect from the event loop, once the caller can no longer be cut short by it.
        m_table->setEnabled(false);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_rows = m_machines.rows();
    // Taken before the tutors are appended, since this count is the only thing that tells the two
    // kinds of row apart. With 58 machines, row 57 is the last machine and row 58 the first tutor.
    m_machineRows = m_rows.size();
    for (rom::MachineRow& row : m_machines.tutorRows()) {
        m_rows.push_back(std::move(row));
    }
    // Read afresh with the rows, so that a machine's text follows its move when it changes.
    const std::vector<rom::MachineItemText> itemTexts = m_machines.itemTexts();
    const rom::MachineSet set =
        m_session.rom() != nullptr ? m_session.rom()->machineSet() : rom::MachineSet{};
    // The table is resized rather than cleared, so the current row survives a refresh after a
    // save; setItem below replaces each old cell and deletes it.
    m_table->setRowCount(int(m_rows.size()));
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const rom::MachineRow& row = m_rows[r];
        const QString move =
            row.move ? QString("%1 %2").arg(*row.move).arg(QString::fromStdString(row.moveName))
                     : QString("(unreadable)");
        // A tutor has no item; a machine's text is shown on one line, whole in its tip.
        QString itemText;
        QString itemTip;
        // Item texts are matched to machines by position. The second test covers a list shorter
        // than the machines, whose remaining rows get an empty cell and no tip.
        if (r < m_machineRows && r < itemTexts.size()) {
            const rom::MachineItemText& text = itemTexts[r];
            if (text.text) {
                itemTip = QString::fromStdString(*text.text);
                itemText = QString(itemTip).replace('\n', ' ');
            } else {
                itemText = "?";
                itemTip = "The item text cannot be read: " + QString::fromStdString(text.problem);
            }
        }
        const QString texts[kColumns] = {
            QString::fromStdString(row.label),     move,
            QString::fromStdString(row.type),      QString::fromStdString(row.power),
            row.changedSinceOpen ? "changed" : "", itemText};
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            QFont font = item->font();
            font.setBold(row.changedSinceOpen);
            item->setFont(font);
            if (column == kItemText) {
                item->setToolTip(itemTip);
            }
            // A machine whose bit in the masks is not known: its learners open read-only.
            if (column == kMachine && r < m_machineRows && !set.hasBit(row.machine)) {
                item->setToolTip("Who learns it is not known: " +
                                 QString::fromStdString(rom::NoBitReason(row.machine, set)) + ".");
            }
            m_table->setItem(int(r), column, item);
        }
    }
    m_table->resizeColumnToContents(kMachine);
    // Hiding belongs to the row's position, not its content, so after a move has changed the
    // search must be applied again.
    setSearch(m_search->text());
}

void AllTmsWindow::setSearch(const QString& text)
{
    const std::string wanted = text.toStdString();
    int firstShown = -1;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const bool shown = editor::MachinesEditor::matches(m_rows[r], wanted);
        m_table->setRowHidden(int(r), !shown);
        if (shown && firstShown < 0) {
            firstShown = int(r);
        }
    }
    // The cursor stays on a row that is shown, so the keys act on what the user sees.
    const int current = m_table->currentRow();
    // With the cursor on row 5 and a search that shows rows 8 and 12, it goes to row 8; if row 5
    // is still shown it stays there. When nothing matches it is left on a hidden row, and
    // currentRow then gives -1, which makes the actions do nothing.
    if (firstShown >= 0 && (current < 0 || m_table->isRowHidden(current))) {
        m_table->setCurrentCell(firstShown,
                                m_table->currentColumn() < 0 ? 0 : m_table->currentColumn());
    }
}

editor::Teacher AllTmsWindow::teacherOf(int row) const
{
    // The row must be an index into m_rows, as it is not checked here; changeMove and openLearners
    // turn away -1 first.
    return std::size_t(row) < m_machineRows
               ? editor::Teacher::Machine(m_rows[std::size_t(row)].machine)
               : editor::Teacher::Tutor(m_rows[std::size_t(row)].machine);
}

int AllTmsWindow::currentRow() const
{
    const int row = m_table->currentRow();
    return row >= 0 && !m_table->isRowHidden(row) ? row : -1;
}

std::optional<AllTmsWindow::MoveAnswer>
AllTmsWindow::ChooseMove(QWidget* parent, const QString& label, const QStringList& moves,
                         int current, bool offerKeepItemText)
{
    MoveChoice choice(parent, label, moves, current, offerKeepItemText);
    if (choice.exec() != QDialog::Accepted || !choice.chosen()) {
        // An accepted dialog in which no move was chosen counts as a cancel too.
        return std::nullopt;
    }
    return MoveAnswer(*choice.chosen(), choice.keepItemText());
}

void AllTmsWindow::changeMove()
{
    const int current = currentRow();
    // The read-only test is needed here although the button is disabled, because F2 and activating
    // a cell reach this method without it.
    if (current < 0 || !m_readOnly.isEmpty()) {
        return;
    }
    // This reference points into m_rows, which refresh replaces, so it must not be used after the
    // save below; teacher is a value of its own and does not depend on it.
    const rom::MachineRow& row = m_rows[std::size_t(current)];
    const editor::Teacher teacher = teacherOf(current);
    QStringList moves;
    const std::vector<std::string>& names = m_machines.moveNames();
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Moves are numbered from 1 while the list counts from 0, so names[33] is shown as move
        // 34, and a row that holds move 34 preselects entry 33. An unreadable move preselects the
        // first entry.
        moves << QString("%1 %2").arg(k + 1).arg(QString::fromStdString(names[k]));
    }
    QString label = "The move " + QString::fromStdString(row.label) + " teaches:";
    if (!teacher.tutor && m_session.rom() != nullptr &&
        rom::IsHm(teacher.index, m_session.rom()->machineSet())) {
        label = QString::fromStdString(row.label) +
                "'s use outside battle is tied to its move by the game's code: the field move "
                "stays with the old move's code. The move it teaches in battle and the HM move "
                "list change.\n" +
                label;
    }
    // A tutor has no item whose text could be kept.
    const std::optional<MoveAnswer> answer =
        m_chooser(this, label, moves, row.move ? int(*row.move) - 1 : 0, !teacher.tutor);
    // Choosing the move the machine teaches saves nothing, and says so.
    if (!answer) {
        return;
    }
    const editor::MachineSaveResult result =
        teacher.tutor
            ? m_machines.saveTutor(teacher.index, answer->move)
            : m_machines.save(teacher.index, answer->move, {.keepItemText = answer->keepItemText});
    // Done before the message, and after a failed save too, so that the table behind it shows what
    // was read back rather than what was asked for.
    refresh();
    m_dialogs.message(
        this, {result.message,
               "Quillane Pro",
               result.failed ? editor::MessageIcon::Critical : editor::MessageIcon::Information,
               {}});
}

void AllTmsWindow::openLearners()
{
    const int current = currentRow();
    // There is no read-only test, so learners can be opened for a ROM whose moves cannot be
    // changed. An empty callback makes this do nothing.
    if (current >= 0 && m_openLearners) {
        m_openLearners(teacherOf(current));
    }
}

} // namespace quillane
