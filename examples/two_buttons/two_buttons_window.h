#pragma once

#include "ui_two_buttons_window.h"

#include <QWidget>

// A window made in Qt Designer with two FacetButtons: Greet says hello (and
// prints it), Quit ends the program.
class TwoButtonsWindow : public QWidget {
    Q_OBJECT

public:
    explicit TwoButtonsWindow(QWidget* parent = nullptr);

private:
    Ui::TwoButtonsWindow m_ui;
    int m_greetings = 0;
};
