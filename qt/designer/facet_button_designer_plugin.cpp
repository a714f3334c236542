/*
 * Answers the questions Qt's form tools ask about the button (class, group, texts, icon, starting
 * XML) and makes the widget on request. The only state is the core pointer: initialize() stores
 * it, isInitialized() reports it, and createWidget() derives the new button's user mode from it.
 * So initialize() has to run before createWidget() for a button to start in design mode.
 */
#include "qt/designer/facet_button_designer_plugin.h"

#include <FacetButton/FacetButtonWidget>

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qtui {

using facet::FacetButtonWidget;

FacetButtonDesignerPlugin::FacetButtonDesignerPlugin(QObject* parent) : QObject(parent)
{
}

QString FacetButtonDesignerPlugin::name() const
{
    // Read from the meta object, so the name carries its namespace. It has to equal the class
    // attribute in domXml(), or the tools cannot match that XML to this plugin.
    return QString::fromLatin1(FacetButtonWidget::staticMetaObject.className());
}

QString FacetButtonDesignerPlugin::group() const
{
    return QStringLiteral("Buttons");
}

QString FacetButtonDesignerPlugin::toolTip() const
{
    return QStringLiteral("FacetButton: a self-drawn button in fourteen styles");
}

QString FacetButtonDesignerPlugin::whatsThis() const
{
    return QStringLiteral("A push or toggle button that draws itself in one of fourteen styles, "
                          "with colour schemes, a hover look and a picture beside its caption.");
}

QString FacetButtonDesignerPlugin::includeFile() const
{
    return QStringLiteral("FacetButton/FacetButtonWidget");
}

QIcon FacetButtonDesignerPlugin::icon() const
{
    // A small rounded button with a gradient face, drawn here.
    QPixmap pixmap(22, 22);
    // A new QPixmap has undefined pixels, and the area outside the rounded shape is never painted
    // later.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 4, 0, 18);
    face.setColorAt(0, QColor(90, 130, 200));
    face.setColorAt(1, QColor(20, 40, 110));
    QPainterPath shape;
    // The half-pixel offsets centre the one-pixel outline on whole pixels: the left edge at 1.5
    // covers column 1 exactly instead of blurring over two.
    shape.addRoundedRect(QRectF(1.5, 4.5, 19, 13), 5, 5);
    painter.fillPath(shape, face);
    painter.setPen(QPen(QColor(10, 20, 60), 1));
    painter.drawPath(shape);
    painter.setPen(Qt::white);
    painter.drawLine(QPointF(7, 11), QPointF(15, 11));
    return QIcon(pixmap);
}

bool FacetButtonDesignerPlugin::isContainer() const
{
    return false;
}

QWidget* FacetButtonDesignerPlugin::createWidget(QWidget* parent)
{
    auto* button = new FacetButtonWidget(parent);
    // Only Designer initialises its plugins; QUiLoader builds running forms.
    button->setUserMode(m_core == nullptr);
    return button;
}

bool FacetButtonDesignerPlugin::isInitialized() const
{
    return m_core != nullptr;
}

void FacetButtonDesignerPlugin::initialize(QDesignerFormEditorInterface* core)
{
    // The pointer is only kept, not owned.
    m_core = core;
}

QString FacetButtonDesignerPlugin::domXml() const
{
    return QStringLiteral(R"(<ui language="c++">
 <widget class="facet::FacetButtonWidget" name="facetButton">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>100</width><height>30</height></rect>
  </property>
  <property name="Caption">
   <string>FacetButton</string>
  </property>
 </widget>
</ui>
)");
}

} // namespace qtui
