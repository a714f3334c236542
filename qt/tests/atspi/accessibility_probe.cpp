// A window of three FacetButtons for an outside assistive-technology client
// to read and press: "&Open" (a push button that has the focus; each click
// names the label "Open clicked N"), "&Bold" (checkable, checked) and
// "&Delete" (disabled). Runs until it is closed.

#include "qt/facet_button_widget.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("facet-accessibility-probe");
    QWidget window;
    window.setWindowTitle("FacetButton accessibility");
    window.resize(360, 100);

    auto* open = new facet::FacetButtonWidget("cmdOpen", &window);
    open->setGeometry(10, 10, 100, 30);
    open->setCaption("&Open");
    auto* bold = new facet::FacetButtonWidget("cmdBold", &window);
    bold->setGeometry(120, 10, 100, 30);
    bold->setCaption("&Bold");
    bold->setCheckable(true);
    bold->setChecked(true);
    auto* remove = new facet::FacetButtonWidget("cmdDelete", &window);
    remove->setGeometry(230, 10, 100, 30);
    remove->setCaption("&Delete");
    remove->setButtonEnabled(false);

    auto* label = new QLabel("Nothing clicked", &window);
    label->setGeometry(10, 60, 340, 20);
    int clicks = 0;
    QObject::connect(open, &facet::FacetButtonWidget::clicked, label, [&clicks, label] {
        label->setText(QString("Open clicked %1").arg(++clicks));
    });

    window.show();
    window.activateWindow();
    open->setFocus();
    return QApplication::exec();
}
