/*
 * Builds the TMs menu and runs what its entries start. A command for learners passes through
 * ready, which stops it when the file changed on disk or its tables cannot be read, then
 * openLearnersOf builds a modal window over the shared session and show runs it until it closes.
 * All TMs opens learners through a callback that names itself as parent, and that parent decides
 * who closes and who asks about the file afterwards. Change Move makes its own checks and hands
 * the chosen move to the form.
 */
#include "app/quillane/learner_menus.h"

#include "app/quillane/all_tms_window.h"
#include "app/quillane/form1_window.h"
#include "app/quillane/learners_window.h"
#include "app/quillane/list_box.h"
#include "app/quillane/move_choice.h"
#include "app/quillane/window_dialogs.h"
#include "editor/machine_list.h"
#include "rom/tmhm_compatibility.h"
#include "rom/tutor_tables.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace quillane {

LearnerMenus::LearnerMenus(QMainWindow& window, quillane::Form1Window& form,
                           quillane::WindowDialogs& dialogs)
    : QObject(&window), m_window(window), m_form(form), m_dialogs(dialogs)
{
    m_menu = window.menuBar()->addMenu("&TMs");
    m_learners = m_menu->addAction("&Learners...", QKeySequence("Ctrl+L"), this,
                                   &LearnerMenus::openLearners);
    m_changeMove = m_menu->addAction("&Change Move...", QKeySequence("F2"), this,
                                     &LearnerMenus::changeChosenMove);
    m_allTms =
        m_menu->addAction("&All TMs...", QKeySequence("Ctrl+T"), this, [this] { openAllTms(); });
    m_find = m_menu->addAction("&Find Move...", QKeySequence("Ctrl+F"), this,
                               [this] { openAllTms(true); });
    m_tutors = m_menu->addMenu("T&utors");
    m_tutors->setObjectName("tutors");
    // The tutors depend on the open ROM, so the entries are made anew at each showing; the call
    // below fills the menu once before any showing.
    connect(m_tutors, &QMenu::aboutToShow, this, &LearnerMenus::refreshTutorsMenu);
    refreshTutorsMenu();
    // The TM list's context menu: the key shows there too.
    m_form.tmList()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_form.tmList()->addAction(m_learners);
    m_form.tmList()->addAction(m_changeMove);
}

editor::Session& LearnerMenus::session()
{
    return m_form.session();
}

// Tells whether a learners window may open over parent, and says why when it may not. After a
// change on disk the answer is false even if the main window opens the file again, so the command
// has to be given once more.
bool LearnerMenus::ready(QWidget* parent)
{
    if (session().rom() != nullptr && !session().changedOnDisk().empty()) {
        // A window over the main window closes, for the main window to offer to open the file
        // again; the main window offers it at once.
        if (auto* window = qobject_cast<QDialog*>(parent)) {
            window->reject();
        } else {
            m_form.form().confirmRomOnDisk();
        }
        return false;
    }
    std::string problem;
    // The unknown format is asked about before the missing ROM, so that its own message wins where
    // both hold.
    if (const rom::FormatNotKnownError* unknown = session().unknownFormat()) {
        problem = "Nothing of this ROM can be shown: " + std::string(unknown->what()) + ".";
    } else if (session().rom() == nullptr) {
        problem = "Open a ROM first.";
    } else if (session().learnerTables() == nullptr) {
        problem =
            "The learner tables of this ROM cannot be read: " + session().learnerTablesProblem();
    }
    if (!problem.empty()) {
        m_dialogs.message(parent, {problem, "Quillane Pro", editor::MessageIcon::Critical, {}});
        return false;
    }
    return true;
}

void LearnerMenus::show(QDialog& window)
{
    // The hook has to run before exec, which does not return until the window closes.
    if (m_hook) {
        m_hook(window);
    }
    window.exec();
}

void LearnerMenus::openLearners()
{
    // With no ROM open a negative choice goes on to openLearnersOf, where ready says to open one
    // first; it never gets as far as reading tables for that number.
    const int tm = m_form.chosenTm();
    if (session().rom() != nullptr && tm < 0) {
        m_dialogs.message(&m_window, {"Choose a TM in the TM list first; All TMs (Ctrl+T) "
                                      "reaches the HMs.",
                                      "Quillane Pro",
                                      editor::MessageIcon::Information,
                                      {}});
        return;
    }
    openLearnersOf(tm, &m_window);
}

void LearnerMenus::changeChosenMove()
{
    const int tm = m_form.chosenTm();
    auto say = [this](const std::string& text) {
        m_dialogs.message(&m_window, {text, "Quillane Pro", editor::MessageIcon::Information, {}});
    };
    if (session().rom() == nullptr) {
        say("Open a ROM first.");
        return;
    }
    // A negative row means that no TM is chosen, and tm is used below as a row of the TM list.
    if (tm < 0) {
        say("Choose a TM in the TM list first; All TMs (Ctrl+T) reaches the HMs.");
        return;
    }
    if (!m_form.form().confirmRomOnDisk()) {
        return;
    }
    if (m_form.form().readOnly()) {
        say("This ROM is open for reading only, so nothing can be saved to it: " +
            session().rom()->readOnlyReason() + ".");
        return;
    }
    QStringList moves;
    const std::vector<std::string> names = session().rom()->moveNameList();
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Moves are numbered from 1 while the names are indexed from 0: names[0] is listed as "1"
        // and its name.
        moves << QString("%1 %2").arg(k + 1).arg(QString::fromStdString(names[k]));
    }
    const QString label = "The move " + m_form.tmList()->item(tm)->text() + " teaches:";
    MoveChoice choice(&m_window, label, moves, m_form.list2()->selectedRow(), true);
    show(choice);
    if (choice.result() == QDialog::Accepted && choice.chosen()) {
        // The dialog gives the move's number from 1 and changeMove takes it from 0, so a choice of
        // 15 is passed on as 14. A cancelled dialog, or one without a choice, changes nothing.
        m_form.form().changeMove(int(*choice.chosen()) - 1, choice.keepItemText());
    }
}

void LearnerMenus::refreshTutorsMenu()
{
    m_tutors->clear();
    // A disabled entry serves as a line of text, so the menu is never left empty without a reason.
    auto says = [this](const std::string& text) {
        m_tutors->addAction(QString::fromStdString(text))->setEnabled(false);
    };
    rom::TutorTables* tutors = session().tutorTables();
    if (session().unknownFormat() != nullptr) {
        says("No move tutors: this ROM keeps its tables in a format the program does not know");
        return;
    }
    if (tutors == nullptr) {
        says("Open a ROM to see its move tutors");
        return;
    }
    if (!tutors->usable()) {
        says("No move tutors: " + tutors->problem());
        return;
    }
    const std::vector<std::string> names = session().rom()->moveNameList();
    for (int tutor = 0; tutor < tutors->count(); ++tutor) {
        const std::uint16_t move = tutors->moves()[std::size_t(tutor)];
        // A move number counts from 1, so move 1 takes names[0]. With 354 names, 0 or 355 gives an
        // empty name instead of a read outside the list, and the tutor can still be opened.
        const std::string name = move >= 1 && move <= names.size() ? names[move - 1] : "";
        QAction* action = m_tutors->addAction(
            QString::fromStdString(rom::TutorLabel(tutor) + " " + name + " - Learners..."));
        // The tutor's number is captured by value, since the action runs long after this loop has
        // ended.
        connect(action, &QAction::triggered, this,
                [this, tutor] { openLearnersOf(editor::Teacher::Tutor(tutor), &m_window); });
    }
}

// Each check returns before the window is built, so LearnersWindow can count on readable learner
// tables and a compatibility table, and for a tutor on usable tutor tables. ready comes first
// because the tables are dereferenced below without another test for null.
void LearnerMenus::openLearnersOf(editor::Teacher teacher, QWidget* parent)
{
    if (!ready(parent)) {
        return;
    }
    if (teacher.tutor) {
        const rom::TutorTables* tutors = session().tutorTables();
        if (tutors == nullptr || !tutors->usable()) {
            m_dialogs.message(parent, {"There are no move tutors to show: " +
                                           (tutors ? tutors->problem() : std::string("no ROM")),
                                       "Quillane Pro",
                                       editor::MessageIcon::Critical,
                                       {}});
            return;
        }
    }
    const rom::LearnerTables& tables = *session().learnerTables();
    if (!tables.compatibility()) {
        m_dialogs.message(parent, {"There is no TM/HM compatibility table to show: " +
                                       tables.compatibilityProblem(),
                                   "Quillane Pro",
                                   editor::MessageIcon::Critical,
                                   {}});
        return;
    }
    LearnersWindow window(session(), teacher, m_dialogs, parent);
    show(window);
    // Only a window opened straight from the main window asks about the file here. Over All TMs
    // the question waits until that window has closed, and openAllTms asks it then.
    if (parent == &m_window) {
        m_form.form().confirmRomOnDisk();
    }
}

void LearnerMenus::openAllTms(bool search)
{
    if (!ready(&m_window)) {
        return;
    }
    AllTmsWindow window(
        session(), m_dialogs,
        [this, &window](editor::Teacher teacher) { openLearnersOf(teacher, &window); }, &m_window);
    if (search) {
        window.search()->setFocus();
    }
    show(window);
    // The move list shows the chosen TM's move as the ROM now holds it, once the file is shown
    // to be still that ROM.
    if (!m_form.form().confirmRomOnDisk()) {
        return;
    }
    if (session().rom() != nullptr && m_form.chosenTm() >= 0) {
        m_form.showChosenTmMove();
    }
}

} // namespace quillane
