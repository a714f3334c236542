#include "two_buttons_window.h"

#include <QApplication>

#include <cstdio>

TwoButtonsWindow::TwoButtonsWindow(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    connect(m_ui.greetButton, &qtui::FacetButtonWidget::clicked, this, [this] {
        const QString text = QString("Hello %1").arg(++m_greetings);
        m_ui.greeting->setText(text);
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
    });
    connect(m_ui.quitButton, &qtui::FacetButtonWidget::clicked, qApp, &QApplication::quit);
}
