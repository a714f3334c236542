/*
 * Connects a Designer-made form to its behaviour: each click on the greet button raises a counter
 * that goes into the label and to stdout, and the quit button ends the application's event loop.
 */
#include "two_buttons_window.h"

#include <FacetButton/FacetButtonWidget>

#include <QApplication>

#include <cstdio>

TwoButtonsWindow::TwoButtonsWindow(QWidget* parent) : QWidget(parent)
{
    // Creates the child widgets, so it must run before any m_ui pointer is used.
    m_ui.setupUi(this);
    // Everything a QWidget offers works on the button.
    m_ui.quitButton->resize(100, 30);
    m_ui.quitButton->lower();
    m_ui.greetButton->raise();
    m_ui.greetButton->setFocus();
    connect(m_ui.greetButton, &facet::FacetButtonWidget::clicked, this, [this] {
        const QString text = QString("Hello %1").arg(++m_greetings);
        m_ui.greeting->setText(text);
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
    });
    connect(m_ui.quitButton, &facet::FacetButtonWidget::clicked, qApp, &QApplication::quit);
}
