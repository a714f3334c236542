#pragma once

#include "editor/session.h"
#include "editor/teacher.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QMainWindow;
class QMenu;

namespace quillane {
class Form1Window;
class WindowDialogs;
} // namespace quillane

namespace quillane {

class AllTmsWindow;

// The TMs menu after File: "Learners..." (Ctrl+L, also in the TM list's context menu) for the TM
// chosen in the TM list, "Change Move..." (F2, also in that context menu: the TM's move chosen in
// the change dialog, with its "Keep the item text" check box, and saved as Save saves), "All
// TMs..." (Ctrl+T), "Find Move..." (Ctrl+F, All TMs with its search box) and "Tutors", one entry a
// move tutor opening its learners; in a game without tutors its one entry, disabled, says why.
// The windows it opens are views of the window's session.
class LearnerMenus : public QObject {
    Q_OBJECT

public:
    LearnerMenus(QMainWindow& window, quillane::Form1Window& form,
                 quillane::WindowDialogs& dialogs);

    QMenu* menu() const { return m_menu; }
    QAction* learnersAction() const { return m_learners; }
    QAction* changeMoveAction() const { return m_changeMove; }
    QAction* allTmsAction() const { return m_allTms; }
    QAction* findAction() const { return m_find; }
    QMenu* tutorsMenu() const { return m_tutors; }
    // Fills the Tutors menu from the open ROM; run each time the menu is about to show.
    void refreshTutorsMenu();

    // Runs window before it is shown, for tests that drive the windows themselves; the windows
    // are modal.
    void setWindowHook(std::function<void(QDialog&)> hook) { m_hook = std::move(hook); }

    void openLearners();
    // The change dialog for the TM chosen in the TM list.
    void changeChosenMove();
    void openLearnersOf(editor::Teacher teacher, QWidget* parent);
    void openLearnersOf(int machine, QWidget* parent)
    {
        openLearnersOf(editor::Teacher::Machine(machine), parent);
    }
    void openAllTms(bool search = false);

private:
    bool ready(QWidget* parent);
    editor::Session& session();
    void show(QDialog& window);

    QMainWindow& m_window;
    quillane::Form1Window& m_form;
    quillane::WindowDialogs& m_dialogs;
    QMenu* m_menu = nullptr;
    QAction* m_learners = nullptr;
    QAction* m_changeMove = nullptr;
    QAction* m_allTms = nullptr;
    QAction* m_find = nullptr;
    QMenu* m_tutors = nullptr;
    std::function<void(QDialog&)> m_hook;
};

} // namespace quillane
