#pragma once

#include <QAccessibleWidget>

namespace facet {
class FacetButtonWidget;
}

namespace qtui {

using facet::FacetButtonWidget;

// What assistive technology (AT-SPI on Linux) sees of a FacetButtonWidget: a
// push button, or a check box while CheckBoxBehaviour is on; its name is the
// caption without the access-key "&"; its states pressed, checked, focused
// and disabled; its action presses it as the access key does.
class FacetButtonAccessible : public QAccessibleWidget {
public:
    explicit FacetButtonAccessible(FacetButtonWidget* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    FacetButtonWidget* button() const;
};

// The caption as it reads: single "&"s dropped, "&&" one "&".
QString CaptionWithoutAccessKeyMark(const QString& caption);

// Makes Qt's accessibility answer for every FacetButtonWidget with a
// FacetButtonAccessible; the widget calls it, once is enough.
void InstallFacetButtonAccessibility();

} // namespace qtui
