#pragma once

// The main window over a demo ROM of the test's own folder, with the journal of saves there too:
// what the tests of the Edit menu and of the history window start from. A test class derives
// from it beside QObject and calls setUpWindow() and tearDownWindow() from its init() and
// cleanup().

#include "app/quillane/form1_window.h"
#include "app/quillane/main_window.h"
#include "app/quillane/program.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "rom/demo/demo_rom.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"

#include <QAction>
#include <QSettings>
#include <QTest>

#include <memory>

namespace quillane::testing {

inline QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

class HistoryFixture {
protected:
    void setUpWindow()
    {
        m_dir = std::make_unique<rom::testing::TempDir>();
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString((m_dir->path() / "state").string()));
        std::filesystem::create_directories(m_dir->path() / "app");
        std::filesystem::copy(QUILLANE_SHIPPED_DATA, m_dir->path() / "app" / "Data");
        m_rom = m_dir->path() / "demo.gba";
        rom::demo::WriteDemoRom(m_rom, {});
        m_dialogs = ScriptedDialogs();
        m_settings = std::make_unique<QSettings>(pathText(m_dir->path() / "quillane.conf"),
                                                 QSettings::IniFormat);
        auto* form = new Form1Window(LoadForm1Data(&m_loader), m_dialogs, m_dir->path() / "app");
        m_window = std::make_unique<MainWindow>(form, m_dialogs, *m_settings);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void tearDownWindow()
    {
        m_window.reset();
        m_settings.reset();
        m_dir.reset();
    }

    void openInWindow()
    {
        m_dialogs.answer(pathText(m_rom));
        m_window->openAction()->trigger();
        QVERIFY(m_window->form().session().rom() != nullptr);
    }

    // A save made by another run of the program, through the same save engine.
    void saveElsewhere(int machine, std::uint16_t move, bool keepItemText = true)
    {
        rom::RomImage image = rom::RomImage::Open(m_rom, {m_dir->path() / "app" / "Data"});
        image.setMachineMove(machine, move, {.keepItemText = keepItemText});
    }

    std::string rom() const { return rom::testing::ReadFile(m_rom); }

    qtui::QtPictureLoader m_loader;
    std::unique_ptr<rom::testing::TempDir> m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<MainWindow> m_window;
    std::filesystem::path m_rom;
};

} // namespace quillane::testing
