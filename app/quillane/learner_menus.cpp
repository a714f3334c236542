#include "app/quillane/learner_menus.h"

#include "app/quillane/all_tms_window.h"
#include "app/quillane/form1_window.h"
#include "app/quillane/learners_window.h"
#include "app/quillane/list_box.h"
#include "app/quillane/window_dialogs.h"
#include "editor/machine_list.h"
#include "rom/tmhm_compatibility.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace quillane {

LearnerMenus::LearnerMenus(QMainWindow& window, qtui::Form1Window& form,
                           qtui::WindowDialogs& dialogs)
    : QObject(&window), m_window(window), m_form(form), m_dialogs(dialogs)
{
    m_menu = window.menuBar()->addMenu("&TMs");
    m_learners = m_menu->addAction("&Learners...", QKeySequence("Ctrl+L"), this,
                                   &LearnerMenus::openLearners);
    m_allTms =
        m_menu->addAction("&All TMs...", QKeySequence("Ctrl+T"), this, [this] { openAllTms(); });
    m_find = m_menu->addAction("&Find Move...", QKeySequence("Ctrl+F"), this,
                               [this] { openAllTms(true); });
    // The TM list's context menu: the key shows there too.
    m_form.list1()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_form.list1()->addAction(m_learners);
    connect(&m_form, &qtui::Form1Window::romOpened, this, &LearnerMenus::romOpened);
}

void LearnerMenus::romOpened(const QString& path)
{
    // The open itself reads no more than the machines' moves, to mark what changes; the learner
    // tables are read when a window first needs them.
    m_tables.reset();
    m_problem.clear();
    m_tablesOf = path.toStdString();
    const rom::RomImage* image = m_form.form().rom();
    m_movesAtOpen =
        image != nullptr ? rom::MachineMoves(*image) : std::vector<std::optional<std::uint16_t>>();
}

rom::LearnerTables* LearnerMenus::tables()
{
    rom::RomImage* image = m_form.form().rom();
    if (image == nullptr || image->path() != m_tablesOf) {
        return nullptr;
    }
    if (!m_tables && m_problem.empty()) {
        try {
            // The All TMs window shows the battle moves' type and power, which may wait for a
            // scan of the file.
            image->locateDeferredTables();
            m_tables = rom::LearnerTables::Read(*image);
        } catch (const std::exception& error) {
            m_problem = error.what();
        }
    }
    return m_tables ? &*m_tables : nullptr;
}

bool LearnerMenus::ready(QWidget* parent)
{
    std::string problem;
    if (m_form.form().rom() == nullptr) {
        problem = "Open a ROM first.";
    } else if (tables() == nullptr) {
        problem = "The learner tables of this ROM cannot be read: " + m_problem;
    }
    if (!problem.empty()) {
        m_dialogs.message(parent, {problem, "Quillane Pro", editor::MessageIcon::Critical, {}});
        return false;
    }
    return true;
}

void LearnerMenus::show(QDialog& window)
{
    if (m_hook) {
        m_hook(window);
    }
    window.exec();
}

void LearnerMenus::openLearners()
{
    const int tm = m_form.selectedListItem(editor::EditorList::List1);
    if (m_form.form().rom() != nullptr && tm < 0) {
        m_dialogs.message(&m_window, {"Choose a TM in the TM list first; All TMs (Ctrl+T) "
                                      "reaches the HMs.",
                                      "Quillane Pro",
                                      editor::MessageIcon::Information,
                                      {}});
        return;
    }
    openLearnersOf(tm, &m_window);
}

void LearnerMenus::openLearnersOf(int machine, QWidget* parent)
{
    if (!ready(parent)) {
        return;
    }
    rom::RomImage& image = *m_form.form().rom();
    if (!m_tables->compatibility()) {
        m_dialogs.message(parent, {"There is no TM/HM compatibility table to show: " +
                                       m_tables->compatibilityProblem(),
                                   "Quillane Pro",
                                   editor::MessageIcon::Critical,
                                   {}});
        return;
    }
    std::string moveName;
    try {
        const std::uint16_t move = image.machineMove(machine);
        const std::vector<std::string> names = image.moveNameList();
        if (move >= 1 && move <= names.size()) {
            moveName = names[move - 1];
        }
    } catch (const std::exception&) {
    }
    LearnersWindow window(image, *m_tables, machine, moveName, m_dialogs, parent);
    show(window);
}

void LearnerMenus::openAllTms(bool search)
{
    if (!ready(&m_window)) {
        return;
    }
    AllTmsWindow window(
        *m_form.form().rom(), *m_tables, m_movesAtOpen, m_dialogs,
        [this, &window](int machine) { openLearnersOf(machine, &window); }, &m_window);
    if (search) {
        window.search()->setFocus();
    }
    show(window);
    // The move list shows the chosen TM's move as the ROM now holds it.
    if (m_form.form().rom() != nullptr && m_form.selectedListItem(editor::EditorList::List1) >= 0) {
        m_form.form().List1_Click();
    }
}

} // namespace quillane
