// The Designer plugin from outside the library, as Qt Designer and QUiLoader
// use it: neither this test nor they link FacetButtonWidget, they reach it
// through the plugin and Qt's meta-objects.

#include <QDesignerComponents>
#include <QDesignerFormEditorInterface>
#include <QDesignerPropertySheetExtension>
#include <QDesignerWidgetDataBaseInterface>
#include <QDesignerWidgetFactoryInterface>
#include <QExtensionManager>
#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTest>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

namespace {

// The class name with its namespace, which the plugin, QUiLoader, Designer's widget database and
// the meta-object must all spell alike.
constexpr const char* kClass = "facet::FacetButtonWidget";

// Gives an enum property's value as its key, since the test has no header that declares the enum.
// A missing property or a value without a key gives an empty string, so the comparison fails
// instead of crashing.
QString enumKey(const QObject* object, const char* name)
{
    const QMetaObject* meta = object->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(name));
    return QString::fromLatin1(property.enumerator().valueToKey(property.read(object).toInt()));
}

} // namespace

// Reaches the widget by three routes: the plugin's interface directly, a .ui file through
// QUiLoader, and Designer's own form editor core. As the class is not linked, the slots read and
// write by property name.
class DesignerPluginTest : public QObject {
    Q_OBJECT

private slots:
    void pluginDescribesTheWidget()
    {
        QPluginLoader loader(FACET_DESIGNER_PLUGIN);
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        // The cast goes by the interface's identifier, so it works across the library boundary and
        // gives null when the plugin's object does not implement the interface.
        auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
        QVERIFY(plugin != nullptr);
        QCOMPARE(plugin->name(), QString(kClass));
        QCOMPARE(plugin->includeFile(), QString("FacetButton/FacetButtonWidget"));
        QVERIFY(!plugin->isContainer());
        QVERIFY(!plugin->icon().isNull());
        QVERIFY(plugin->domXml().contains(QString("class=\"%1\"").arg(kClass)));
        // Created without a parent, so the test owns the widget and must delete it.
        const std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
        QCOMPARE(widget->metaObject()->className(), kClass);
        // No Designer core has been handed to the plugin here, and the widget comes up in user
        // mode; the Designer slot below expects the opposite.
        QCOMPARE(widget->property("userMode").toBool(), true);
    }

    void uiFileLoadsWithQUiLoader()
    {
        // The loader searches its own plugin paths and none is added here, so the plugin must lie
        // in one of them; loading it by file name as above does not help.
        QUiLoader loader;
        QVERIFY(loader.availableWidgets().contains(kClass));
        QFile ui(TWO_BUTTONS_UI);
        QVERIFY(ui.open(QIODevice::ReadOnly));
        const std::unique_ptr<QWidget> form(loader.load(&ui));
        QVERIFY2(form != nullptr, qPrintable(loader.errorString()));
        QObject* open = form->findChild<QObject*>("cmdOpen");
        QObject* bold = form->findChild<QObject*>("cmdBold");
        // Checked together before the comparisons below dereference both.
        QVERIFY(open != nullptr && bold != nullptr);
        QCOMPARE(open->metaObject()->className(), kClass);
        QCOMPARE(open->property("Caption").toString(), QString("&Open"));
        QCOMPARE(enumKey(open, "ButtonType"), QString("StyleOval"));
        QCOMPARE(enumKey(open, "ColorScheme"), QString("SchemeCustom"));
        QCOMPARE(open->property("BackColor").value<QColor>(), QColor(32, 64, 128));
        QCOMPARE(open->property("geometry").toRect(), QRect(10, 10, 100, 30));
        QCOMPARE(bold->property("Caption").toString(), QString("&Bold"));
        QVERIFY(bold->property("CheckBoxBehaviour").toBool());
        QVERIFY(bold->property("Value").toBool());
        // A form loaded to run is in user mode.
        QVERIFY(open->property("userMode").toBool());
    }

    // In Designer itself: the widget is in the widget database, and its
    // property sheet offers the button's properties for editing.
    void designerEditsTheButtonsProperties()
    {
        // The test object is the core's parent, so the core outlives this slot and the widgets
        // made in it.
        QDesignerFormEditorInterface* core = QDesignerComponents::createFormEditor(this);
        // The plugins must be initialized before the database lookup, as this is what enters their
        // widgets there.
        QDesignerComponents::initializePlugins(core);
        QVERIFY(core->widgetDataBase()->indexOfClassName(kClass) >= 0);
        // Owns the button made below, which goes with it at the end of the slot.
        const std::unique_ptr<QWidget> parent(new QWidget);
        QWidget* button = core->widgetFactory()->createWidget(kClass, parent.get());
        QVERIFY(button != nullptr);
        QCOMPARE(button->metaObject()->className(), kClass);
        // Designer's form is a form designer: the button is in design mode.
        QCOMPARE(button->property("userMode").toBool(), false);
        // The sheet comes from the core's extension manager, which keeps ownership, so it is not
        // deleted here.
        auto* sheet =
            qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), button);
        QVERIFY(sheet != nullptr);
        // The names mix the button's own properties with the Qt-style ones, as both sets must be
        // offered.
        for (const char* name :
             {"ButtonType", "Caption", "BackColor", "ColorScheme", "PicturePosition",
              "SpecialEffect", "PictureNormal", "text", "icon", "checkable", "shortcut"}) {
            const int index = sheet->indexOf(name);
            QVERIFY2(index >= 0, name);
            QVERIFY2(sheet->isVisible(index), name);
        }
        // Written through the sheet but read from the widget itself, which shows that an edit
        // reaches the button and does not stay in the sheet.
        sheet->setProperty(sheet->indexOf("Caption"), QString("&Edited"));
        QCOMPARE(button->property("Caption").toString(), QString("&Edited"));
    }
};

// Q_OBJECT stands in a .cpp file, so the moc output has to be included after the class.
QTEST_MAIN(DesignerPluginTest)
#include "designer_plugin_test.moc"
