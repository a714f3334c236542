// quillane: the editor window for the TM table of a Pokemon Advance ROM.

#include "app/quillane/program.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillane Pro");
    // Lets the desktop match the window to quillane.desktop and its icon.
    QApplication::setDesktopFileName("quillane");
    try {
        quillane::Program program;
        program.window().show();
        return QApplication::exec();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quillane: %s\n", failure.what());
        return 1;
    }
}
