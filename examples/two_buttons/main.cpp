/*
 * Shows one TwoButtonsWindow and runs Qt's event loop until the program quits.
 */
#include "two_buttons_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TwoButtonsWindow window;
    window.show();
    return QApplication::exec();
}
