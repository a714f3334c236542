#pragma once

// The main window over a ROM in the test's own folder, with the shipped profiles beside the
// program and the user's data and state folders there too: what the tests of the TMs menu's
// windows start from. A test class derives from it beside QObject and calls setUpWindow() and
// tearDownWindow() from its init() and cleanup().

#include "app/quillane/form1_window.h"
#include "app/quillane/learner_menus.h"
#include "app/quillane/list_box.h"
#include "app/quillane/main_window.h"
#include "app/quillane/program.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "rom/testing/temp_dir.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quillane::testing {

class WindowsFixture {
protected:
    // writeRom makes the ROM at the path it is given (romName in the test's folder); the window
    // is shown and active, with no ROM open yet.
    void setUpWindow(const std::string& romName,
                     const std::function<void(const std::filesystem::path&)>& writeRom)
    {
        m_dir = std::make_unique<rom::testing::TempDir>();
        // No profile or journal of the user who runs the tests is read or written.
        ::setenv("XDG_DATA_HOME", (m_dir->path() / "user-data").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (m_dir->path() / "state").c_str(), 1);
        std::filesystem::create_directories(m_dir->path() / "app");
        std::filesystem::copy(QUILLANE_SHIPPED_DATA, m_dir->path() / "app" / "Data");
        m_rom = m_dir->path() / romName;
        writeRom(m_rom);
        m_settings = std::make_unique<QSettings>(
            QString::fromStdString((m_dir->path() / "quillane.conf").string()),
            QSettings::IniFormat);
        m_dialogs = {};
        auto* form = new Form1Window(LoadForm1Data(&m_loader), m_dialogs, m_dir->path() / "app");
        m_window = std::make_unique<MainWindow>(form, m_dialogs, *m_settings);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void tearDownWindow()
    {
        m_window.reset();
        m_settings.reset();
        m_dir.reset();
    }

    LearnerMenus& menus() { return m_window->learnerMenus(); }

    // Runs drive on each window the menus open, once it runs modally, then closes it with Escape
    // if it is still open.
    void onWindows(std::function<void(QDialog&)> drive)
    {
        menus().setWindowHook([drive](QDialog& window) {
            QTimer::singleShot(0, &window, [&window, drive] {
                // Keys reach a window's shortcuts only while it is active.
                window.activateWindow();
                QApplication::setActiveWindow(&window);
                if (QTest::qWaitForWindowActive(&window)) {
                    drive(window);
                }
                if (window.isVisible()) {
                    QTest::keyClick(&window, Qt::Key_Escape);
                }
            });
        });
    }

    void chooseTm(int row)
    {
        ListBox& list = *m_window->form().list1();
        list.setFocus();
        list.scrollToItem(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(row)).center());
    }

    std::unique_ptr<rom::testing::TempDir> m_dir;
    std::filesystem::path m_rom;
    ScriptedDialogs m_dialogs;
    qtui::QtPictureLoader m_loader;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace quillane::testing
