#pragma once

#include "rom/learner_tables.h"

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

namespace qtui {
class Form1Window;
class WindowDialogs;
} // namespace qtui

namespace quillane {

class AllTmsWindow;

// The TMs menu after File: "Learners..." (Ctrl+L, also in List1's context menu) for the TM chosen
// in List1, "All TMs..." (Ctrl+T) and "Find Move..." (Ctrl+F, All TMs with its search box). It
// reads the learner tables of each ROM the form opens, through the form's ROM object, and keeps
// the machines' moves as they were at that open.
class LearnerMenus : public QObject {
    Q_OBJECT

public:
    LearnerMenus(QMainWindow& window, qtui::Form1Window& form, qtui::WindowDialogs& dialogs);

    QMenu* menu() const { return m_menu; }
    QAction* learnersAction() const { return m_learners; }
    QAction* allTmsAction() const { return m_allTms; }
    QAction* findAction() const { return m_find; }
    // The tables of the ROM open now; null when none is open or they could not be read.
    rom::LearnerTables* tables();

    // Runs window before it is shown, for tests that drive the windows themselves; the windows
    // are modal.
    void setWindowHook(std::function<void(QDialog&)> hook) { m_hook = std::move(hook); }

    void openLearners();
    void openLearnersOf(int machine, QWidget* parent);
    void openAllTms(bool search = false);

private:
    void romOpened(const QString& path);
    bool ready(QWidget* parent);
    void show(QDialog& window);

    QMainWindow& m_window;
    qtui::Form1Window& m_form;
    qtui::WindowDialogs& m_dialogs;
    QMenu* m_menu = nullptr;
    QAction* m_learners = nullptr;
    QAction* m_allTms = nullptr;
    QAction* m_find = nullptr;
    std::filesystem::path m_tablesOf;
    std::optional<rom::LearnerTables> m_tables;
    std::string m_problem;
    std::vector<std::optional<std::uint16_t>> m_movesAtOpen;
    std::function<void(QDialog&)> m_hook;
};

} // namespace quillane
