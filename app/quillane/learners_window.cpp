/*
 * Shows every species as a check box for one TM, HM or tutor and lets the user change, filter,
 * check, export and import who learns it. The editor holds the checks and the model only presents
 * them, with row r standing for species r + 1; nothing reaches the ROM before save or a confirmed
 * import. Edits come back as dataChanged, which refreshes the count. The text filter and the
 * consistency check both work by hiding rows, and the bulk buttons touch only rows left showing.
 * An import refuses to start over unsaved checks, then reloads the editor from the session.
 */
#include "app/quillane/learners_window.h"

#include "app/quillane/window_dialogs.h"
#include "editor/learner_check.h"
#include "editor/learner_sheets.h"
#include "rom/learner_tables.h"
#include "rom/tmhm_compatibility.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <algorithm>

namespace quillane {

// The species of the editor as check boxes; a change shows in bold until it is saved.
class LearnersModel : public QAbstractListModel {
public:
    // The model keeps a reference and no copy, so the window's editor has to outlive it.
    explicit LearnersModel(editor::LearnersEditor& editor) : m_editor(editor) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A list has no children, so a valid parent has no rows, as Qt expects of a flat model.
        return parent.isValid() ? 0 : m_editor.rows();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(m_editor.rowText(row));
        case Qt::CheckStateRole:
            // A machine whose bit is not known shows no check: none would be an answer.
            if (!m_editor.unknownReason().empty()) {
                return {};
            }
            return m_editor.checked(row) ? Qt::Checked : Qt::Unchecked;
        case Qt::ToolTipRole:
            // What the consistency check says of the species, once it was made.
            if (m_reasons != nullptr && !(*m_reasons)[std::size_t(row)].isEmpty()) {
                return (*m_reasons)[std::size_t(row)];
            }
            return {};
        case Qt::FontRole:
            if (m_editor.changed(row)) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole) {
            return false;
        }
        // The change goes to the editor alone. A tick can also turn the bold on or off, as when a
        // species is set back to what it was, so both roles are announced.
        m_editor.setChecked(index.row(), value.toInt() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole, Qt::FontRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex&) const override
    {
        // A ROM open for reading only shows who learns the machine, with no check to change.
        return m_readOnly ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void setReasons(const std::vector<QString>* reasons) { m_reasons = reasons; }

    // Announces the whole range after the editor changed behind the view's back. With no roles
    // named, views read every role again, and the window's count follows by the same signal.
    void rowsChanged() { emit dataChanged(index(0), index(rowCount() - 1)); }

private:
    editor::LearnersEditor& m_editor;
    bool m_readOnly = false;
    const std::vector<QString>* m_reasons = nullptr;
};

// The widgets are made and connected first, then the two reasons against editing switch parts of
// them off, and the cell size is measured last. Both reasons can hold at once, so each adds its
// line to the warning and keeps what stands there.
LearnersWindow::LearnersWindow(editor::Session& session, editor::Teacher teacher,
                               quillane::WindowDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_session(session), m_dialogs(dialogs), m_editor(session, teacher),
      m_model(std::make_unique<LearnersModel>(m_editor))
{
    setObjectName("LearnersWindow");
    setWindowTitle("Learners");
    setModal(true);

    auto* heading = new QLabel(QString::fromStdString(m_editor.heading()), this);
    heading->setObjectName("heading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_warning = new QLabel(QString::fromStdString(m_editor.hmWarning()), this);
    m_warning->setObjectName("hmWarning");
    m_warning->setWordWrap(true);
    m_warning->setVisible(!m_editor.hmWarning().empty());

    m_filter = new QLineEdit(this);
    m_filter->setObjectName("filter");
    m_filter->setPlaceholderText("species name or number (Ctrl+F)");
    m_filter->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel("&Filter:", this);
    filterLabel->setBuddy(m_filter);

    m_grid = new QListView(this);
    m_grid->setObjectName("grid");
    m_grid->setModel(m_model.get());
    // Names run down a column and go on in the next one; Adjust lays the columns out again when
    // the window changes its width.
    m_grid->setFlow(QListView::TopToBottom);
    m_grid->setWrapping(true);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    m_grid->setSpacing(1);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A current row from the start gives the arrow keys and the space bar something to act on.
    m_grid->setCurrentIndex(m_model->index(0));

    auto* all = new QPushButton("Select &All", this);
    all->setObjectName("selectAll");
    all->setToolTip("Checks every species the filter shows (Ctrl+Shift+A)");
    auto* none = new QPushButton("Select &None", this);
    none->setObjectName("selectNone");
    none->setToolTip("Clears every species the filter shows (Ctrl+Shift+N)");
    m_count = new QLabel(this);
    m_count->setObjectName("count");
    m_save = new QPushButton("&Save", this);
    m_save->setObjectName("save");
    m_save->setToolTip("Writes every change at once (Ctrl+S)");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("close");
    close->setToolTip("Closes the window, asking first when changes are not saved (Esc)");
    // In a dialog push buttons are auto-default, so Return in the filter would press one of them,
    // and the filter uses Return to go on to the grid.
    m_save->setAutoDefault(false);
    close->setAutoDefault(false);
    all->setAutoDefault(false);
    none->setAutoDefault(false);

    m_checkOnly = new QCheckBox("Only what the &check lists", this);
    m_checkOnly->setObjectName("checkFilter");
    m_checkOnly->setToolTip(
        "Shows only the species the consistency check lists for this machine: one that learns it "
        "while its evolution or pre-evolution does not, and one that does not learn a machine "
        "nearly every species learns. The check reads the ROM as saved and changes nothing.");
    m_checkNote = new QLabel(this);
    m_checkNote->setObjectName("checkNote");
    m_checkNote->setWordWrap(true);
    // The note stays hidden until setCheckFilter has a result to put in it.
    m_checkNote->setVisible(false);

    auto* menus = new QMenuBar(this);
    QMenu* table = menus->addMenu("&Table");
    m_export =
        table->addAction("&Export...", QKeySequence("Ctrl+E"), this, &LearnersWindow::exportSheet);
    m_export->setToolTip("Writes who learns every machine and tutor as CSV or JSON");
    m_import =
        table->addAction("&Import...", QKeySequence("Ctrl+I"), this, &LearnersWindow::importSheet);
    m_import->setToolTip("Reads such a file, shows what it would change and asks before saving");

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    filterRow->addWidget(m_checkOnly);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addWidget(m_count, 1);
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(heading);
    layout->addWidget(m_warning);
    layout->addLayout(filterRow);
    layout->addWidget(m_checkNote);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(m_filter, &QLineEdit::textChanged, this, &LearnersWindow::setFilter);
    connect(m_checkOnly, &QCheckBox::toggled, this, &LearnersWindow::setCheckFilter);
    // Return in the filter goes on to the grid, at the first species it shows.
    connect(m_filter, &QLineEdit::returnPressed, this, [this] {
        // Hidden rows are passed over. When the filter leaves no row, the current one stays as it
        // is and the focus still moves.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (!m_grid->isRowHidden(row)) {
                m_grid->setCurrentIndex(m_model->index(row));
                break;
            }
        }
        m_grid->setFocus();
    });
    connect(all, &QPushButton::clicked, this, [this] { checkShown(true); });
    connect(none, &QPushButton::clicked, this, [this] { checkShown(false); });
    connect(m_save, &QPushButton::clicked, this, &LearnersWindow::save);
    // reject is virtual, so this connection reaches the override below, with its question about
    // unsaved checks.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Single ticks and rowsChanged both arrive here, so code that changes rows in bulk needs only
    // the one signal to keep the count right.
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this, &LearnersWindow::refreshCount);

    // These shortcuts belong to the window and not to the buttons, so disabling a button does not
    // stop its keys; checkShown and save therefore test m_save themselves.
    auto shortcut = [this](const char* keys, auto action) {
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, action);
    };
    shortcut("Ctrl+F", [this] {
        m_filter->setFocus();
        m_filter->selectAll();
    });
    shortcut("Ctrl+Shift+A", [this] { checkShown(true); });
    shortcut("Ctrl+Shift+N", [this] { checkShown(false); });
    shortcut("Ctrl+S", [this] { save(); });
    shortcut("Ctrl+W", [this] { reject(); });

    const QString readOnly = QString::fromStdString(
        session.rom() != nullptr ? session.rom()->readOnlyReason() : std::string());
    if (!readOnly.isEmpty()) {
        // The model has to be told as well as the buttons, since the check boxes in the grid are
        // changed through its flags.
        m_model->setReadOnly(true);
        for (QPushButton* edit : {all, none, m_save}) {
            edit->setEnabled(false);
        }
        m_import->setEnabled(false);
        // The line break goes in only when the HM warning already stands there, so a lone reason
        // does not start with an empty line.
        m_warning->setText(m_warning->text() + (m_warning->text().isEmpty() ? "" : "\n") +
                           "This ROM is open for reading only: " + readOnly + ".");
        m_warning->setVisible(true);
    }
    // Who learns a machine without a known bit is neither shown nor changed; the window says why.
    if (const std::string& unknown = m_editor.unknownReason(); !unknown.empty()) {
        m_model->setReadOnly(true);
        for (QPushButton* edit : {all, none, m_save}) {
            edit->setEnabled(false);
        }
        // A check of who learns the machine has nothing to go by without its bit, so its filter is
        // closed too.
        m_checkOnly->setEnabled(false);
        m_warning->setText(m_warning->text() + (m_warning->text().isEmpty() ? "" : "\n") +
                           QString::fromStdString(unknown) + ".");
        m_warning->setVisible(true);
    }
    // The grid's cells are as wide as the longest species name, so that none is cut.
    QStyleOptionViewItem option;
    option.initFrom(m_grid);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    // The text width leaves out the check box, so the style is asked for the box and the gap
    // beside it.
    const int check =
        m_grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, m_grid) +
        m_grid->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, m_grid);
    int widest = 0;
    // A changed row shows in bold, the widest its text gets.
    QFont changed = m_grid->font();
    changed.setBold(true);
    const QFontMetrics metrics(changed);
    for (int row = 0; row < m_editor.rows(); ++row) {
        widest = std::max(widest,
                          metrics.horizontalAdvance(QString::fromStdString(m_editor.rowText(row))));
    }
    // With a widest name of 90 pixels, a box of 13 and a gap of 6, a cell is 90 + 19 + 16 = 125
    // pixels wide; the 16 and the 6 are room around the text.
    m_grid->setGridSize(QSize(widest + check + 16, metrics.height() + 6));

    // No dataChanged has been emitted yet, so the first count has to be asked for.
    refreshCount();
    m_grid->setFocus();
}

// Defined here because LearnersModel is complete only in this file, and deleting the model needs
// its full type.
LearnersWindow::~LearnersWindow() = default;

// Esc, Ctrl+W, the Close button and the title bar's close all come through here. Returning without
// the base call leaves the window open with its changes; Cancel is the default, so a hasty Return
// drops nothing.
void LearnersWindow::reject()
{
    if (m_editor.hasChanges()) {
        QMessageBox ask(QMessageBox::Question, "Learners",
                        "The checks changed here are not saved. Close and drop them?",
                        QMessageBox::Discard | QMessageBox::Cancel, this);
        ask.setObjectName("dropChanges");
        ask.setDefaultButton(QMessageBox::Cancel);
        if (ask.exec() != QMessageBox::Discard) {
            return;
        }
    }
    QDialog::reject();
}

// The text passed in is ignored: refreshRows reads the field itself, because it has to join the
// text with the check filter whichever of the two changed.
void LearnersWindow::setFilter(const QString&)
{
    refreshRows();
}

void LearnersWindow::refreshRows()
{
    const std::string filter = m_filter->text().toStdString();
    // m_checkReasons has a text for each row only once a check was made, so the filter counts only
    // with m_checkMade set; otherwise the lookup below could run past an empty vector.
    const bool checkOnly = m_checkOnly->isChecked() && m_checkMade;
    for (int row = 0; row < m_editor.rows(); ++row) {
        const bool listed = !checkOnly || !m_checkReasons[std::size_t(row)].isEmpty();
        // A row shows only if it passes both filters: one with an empty reason stays hidden under
        // the check filter even when its name matches the text.
        m_grid->setRowHidden(row, !listed || !m_editor.matches(row, filter));
    }
}

// The check is made when the box is first ticked, and later ticks use the stored reasons while
// m_checkMade is set; importSheet clears it to have the check made again. Unticking only hides the
// note and brings the rows back.
void LearnersWindow::setCheckFilter(bool on)
{
    if (on && !m_checkMade) {
        try {
            // This runs before the reasons are reset, so if it throws, the former ones are still
            // whole.
            const editor::LearnerCheck check = editor::CheckLearners(m_session, m_editor.teacher());
            m_checkReasons.assign(std::size_t(m_editor.rows()), QString());
            for (const editor::CheckedSpecies& species : check.species) {
                // Species count from 1 and rows from 0, so species 25 puts its reason at index 24.
                // A number outside the grid's rows is left out, as it has no place in the vector.
                if (species.species >= 1 && species.species <= m_editor.rows()) {
                    m_checkReasons[std::size_t(species.species - 1)] =
                        QString::fromStdString(species.reason);
                }
            }
            QString note = check.species.empty()
                               ? "The check lists no species for " +
                                     QString::fromStdString(m_editor.label()) + "."
                               : QString("The check lists %1 species for %2; each says why in its "
                                         "tip.")
                                     .arg(check.species.size())
                                     .arg(QString::fromStdString(m_editor.label()));
            // A check can succeed in part; the note then says that the evolution gaps are absent
            // because they were not looked for.
            if (!check.evolutionProblem.empty()) {
                note += " Evolution gaps were not checked: " +
                        QString::fromStdString(check.evolutionProblem) + ".";
            }
            m_checkNote->setText(note);
            m_checkMade = true;
            // The model gets the address of the window's own vector, and a later assign refills
            // that same vector, so the pointer stays good.
            m_model->setReasons(&m_checkReasons);
        } catch (const std::exception& error) {
            // Clearing the box would emit toggled and call this slot again with false; the blocker
            // holds the signal back until the block ends.
            const QSignalBlocker blocker(m_checkOnly);
            m_checkOnly->setChecked(false);
            message(std::string("The check cannot be made: ") + error.what() + ".", true);
            return;
        }
    }
    m_checkNote->setVisible(on);
    refreshRows();
}

void LearnersWindow::message(const std::string& text, bool failed)
{
    m_dialogs.message(this,
                      {text,
                       "Quillane Pro",
                       failed ? editor::MessageIcon::Critical : editor::MessageIcon::Information,
                       {}});
}

void LearnersWindow::exportSheet()
{
    QString path = m_dialogs.saveFile(this, NameFilters("CSV sheet|*.csv|JSON sheet|*.json"),
                                      "Export Compatibility");
    if (path.isEmpty()) {
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Any other ending gets .csv added and not exchanged: "sheet.txt" becomes "sheet.txt.csv",
    // while "sheet.JSON" stays, because the suffix is compared in lower case.
    if (suffix != "csv" && suffix != "json") {
        path += ".csv";
    }
    // The export is given the session and not this window's editor, so checks not yet saved are
    // not handed to it.
    const editor::SheetResult result =
        editor::ExportLearnSheet(m_session, std::filesystem::path(path.toStdString()));
    message(result.message, !result.done);
}

// Works in two steps: the file is first read into a list of changes with a preview, and only a yes
// to that preview lets SaveLearnSheet write. A cancelled dialog, a problem in the file or a list
// without changes ends it before the ROM is touched.
void LearnersWindow::importSheet()
{
    if (!m_import->isEnabled()) {
        return;
    }
    // The reload after the save would lose checks still pending in the editor, so they have to be
    // settled first.
    if (m_editor.hasChanges()) {
        message("Save the checks changed here, or drop them, before an import: it writes the "
                "table as the file gives it.",
                true);
        return;
    }
    const QString path = m_dialogs.openFile(
        this, NameFilters("Compatibility sheets|*.csv;*.json|All files|*"), "Import Compatibility");
    if (path.isEmpty()) {
        return;
    }
    const std::filesystem::path file(path.toStdString());
    const editor::SheetImport read = editor::ReadLearnSheet(m_session, file);
    if (!read.problem.empty()) {
        message("Nothing was imported: " + read.problem + ".", true);
        return;
    }
    if (read.changes.empty()) {
        message(read.preview, false);
        return;
    }
    if (!m_dialogs.ask(this, "Import Compatibility",
                       QString::fromStdString(read.preview) +
                           "\n\nWrite these cells to the ROM, in one save?")) {
        return;
    }
    const editor::SheetResult result = editor::SaveLearnSheet(m_session, file, read.changes);
    // The grid shows the ROM as the import left it, whatever became of the save.
    m_editor.reload();
    // The reasons were made for the table before the import. Setting the box to the state it
    // already has would emit nothing, so the slot is called directly, after the reload.
    m_checkMade = false;
    if (m_checkOnly->isChecked()) {
        setCheckFilter(true);
    }
    m_model->rowsChanged();
    refreshCount();
    message(result.message, !result.done);
}

// Sets or clears the species now showing; rows hidden by either filter keep their checks, so a
// filter followed by Select All changes just that group. m_save stands for leave to edit, as the
// constructor disables it whenever the checks must not change.
void LearnersWindow::checkShown(bool checked)
{
    if (!m_save->isEnabled()) {
        return;
    }
    for (int row = 0; row < m_editor.rows(); ++row) {
        // Select All leaves the unused "?" slots between the generations alone; row r is species
        // r + 1.
        if (checked && rom::IsUnusedSpecies(row + 1)) {
            continue;
        }
        if (!m_grid->isRowHidden(row)) {
            m_editor.setChecked(row, checked);
        }
    }
    // One signal for the whole range, after the loop, spares a repaint and a recount for each row.
    m_model->rowsChanged();
}

// The mark comes from the editor's own comparison, so it goes away when changes are undone by hand
// as well as after a save.
void LearnersWindow::refreshCount()
{
    QString text = QString::fromStdString(m_editor.countText());
    if (m_editor.hasChanges()) {
        text += " (not saved)";
    }
    m_count->setText(text);
}

void LearnersWindow::save()
{
    // Ctrl+S arrives here even when the button is disabled, so the test is needed to keep a locked
    // window from saving.
    if (!m_save->isEnabled()) {
        return;
    }
    const editor::LearnersSaveResult result = m_editor.save();
    // The bold type depends on what counts as changed, which a save can alter for many rows at
    // once. The rows and the count are refreshed before the message, so the window behind it
    // already shows the outcome, failed or not.
    m_model->rowsChanged();
    refreshCount();
    m_dialogs.message(
        this, {result.message,
               "Quillane Pro",
               result.saved ? editor::MessageIcon::Information : editor::MessageIcon::Critical,
               {}});
}

} // namespace quillane
