// quillane: the editor window for the TM table of a Pokemon Advance ROM.

#include "app/quillane/program.h"
#include "app/quillane/program_settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillane Pro");
    QApplication::setApplicationVersion(QUILLANE_VERSION);
    // Lets the desktop match the window to quillane.desktop and its icon.
    QApplication::setDesktopFileName("quillane");

    QCommandLineParser parser;
    parser.setApplicationDescription("Chooses the move each TM teaches in a Game Boy Advance "
                                     "Pokemon ROM.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("rom", "The ROM to open at start.", "[ROM.gba]");
    parser.process(app);
    const QStringList roms = parser.positionalArguments();
    if (roms.size() > 1) {
        std::fprintf(stderr, "quillane: one ROM at a time, not %d\n", int(roms.size()));
        return 2;
    }

    try {
        QSettings settings(quillane::kSettingsOrganisation, quillane::kSettingsApplication);
        quillane::Program program(settings);
        program.window().show();
        if (!roms.isEmpty()) {
            // Once the window is up, so that a failure's message box has it as its parent.
            const QString rom = quillane::RomArgument(roms.first());
            QMetaObject::invokeMethod(
                &program.window(), [&program, rom] { program.window().openRom(rom); },
                Qt::QueuedConnection);
        }
        return QApplication::exec();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quillane: %s\n", failure.what());
        return 1;
    }
}
