/*
 * Lets Qt's accessibility describe the button and press it. A factory, installed once per process,
 * hands Qt a FacetButtonAccessible for each matching widget; that object stores nothing itself and
 * reads role, state, name and shortcut from the widget at every call. Actions go back through
 * click(), so they run the same path as a click made in code. Whatever is not specific to this
 * button falls through to QAccessibleWidget.
 */
#include "qt/facet_button_accessible.h"

#include "qt/facet_button_widget.h"

#include <QAccessible>

namespace qtui {
namespace {

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so
    // comparing this one name serves subclasses too.
    if (object != nullptr && object->isWidgetType() &&
        className == QLatin1String(FacetButtonWidget::staticMetaObject.className())) {
        return new FacetButtonAccessible(static_cast<FacetButtonWidget*>(object));
    }
    return nullptr;
}

} // namespace

QString CaptionWithoutAccessKeyMark(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "Save && E&xit" becomes "Save & Exit": the pair adds one "&" and skips its second half,
        // the single mark adds nothing. A lone "&" at the end is dropped as well.
        if (caption.at(i) == u'&') {
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&') {
                text += u'&';
                ++i;
            }
            continue;
        }
        text += caption.at(i);
    }
    return text;
}

void InstallFacetButtonAccessibility()
{
    // The static's initialiser runs on the first call only, so each new widget can call this
    // freely.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

FacetButtonAccessible::FacetButtonAccessible(FacetButtonWidget* button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

FacetButtonWidget* FacetButtonAccessible::button() const
{
    return static_cast<FacetButtonWidget*>(widget());
}

QAccessible::Role FacetButtonAccessible::role() const
{
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State FacetButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const FacetButtonWidget* b = button();
    // Either side can disable: the widget, also through its container, or the button's own Enabled
    // property.
    s.disabled = !b->isEnabled() || !b->Enabled();
    s.pressed = b->isDown();
    s.checkable = b->isCheckable();
    // Value outlives a switch back to a plain button, so it counts only while the button is
    // checkable.
    s.checked = b->isCheckable() && b->isChecked();
    s.defaultButton = b->displayAsDefault();
    return s;
}

QString FacetButtonAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: {
        // A name set by the program wins over the caption.
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? CaptionWithoutAccessKeyMark(button()->Caption()) : name;
    }
    case QAccessible::Accelerator:
        return button()->shortcut().toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList FacetButtonAccessible::actionNames() const
{
    QStringList names;
    if (button()->isEnabled()) {
        names << (button()->isCheckable() ? toggleAction() : pressAction());
    }
    return names + QAccessibleWidget::actionNames();
}

void FacetButtonAccessible::doAction(const QString& actionName)
{
    if (!button()->isEnabled()) {
        return;
    }
    // Both names click in either mode, so a client that read the name before checkable changed
    // still gets its click.
    if (actionName == pressAction() || actionName == toggleAction()) {
        button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList FacetButtonAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction() || actionName == toggleAction()) {
        const QKeySequence key = button()->shortcut();
        if (!key.isEmpty()) {
            return {key.toString(QKeySequence::NativeText)};
        }
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace qtui
