#pragma once

// The ROM menu: "Tables..." (Ctrl+I) shows how the open ROM's tables were found (a profile, the
// game's own pointer, a scan), the checks each passed and every way tried, in a window of its own.
// The editor's controls are untouched.

#include <QDialog>
#include <QObject>

#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QPlainTextEdit;

namespace quillane {
class Form1Window;
} // namespace quillane

namespace quillane {

class RomTablesWindow : public QDialog {
    Q_OBJECT

public:
    RomTablesWindow(const std::vector<std::string>& lines, QWidget* parent);

    QPlainTextEdit* text() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};

class RomTablesMenu : public QObject {
    Q_OBJECT

public:
    RomTablesMenu(QMainWindow& window, quillane::Form1Window& form);

    QMenu* menu() const { return m_menu; }
    QAction* tablesAction() const { return m_tables; }
    // The window shows non-modally; tests reach it here.
    RomTablesWindow* window() const { return m_shown; }

    void showTables();

private:
    QMainWindow& m_mainWindow;
    quillane::Form1Window& m_form;
    QMenu* m_menu = nullptr;
    QAction* m_tables = nullptr;
    RomTablesWindow* m_shown = nullptr;
};

} // namespace quillane
