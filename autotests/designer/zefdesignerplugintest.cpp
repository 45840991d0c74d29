// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeficonbutton.h>

#include <QApplication>
#include <QDesignerCustomWidgetCollectionInterface>
#include <QDesignerCustomWidgetInterface>
#include <QDomDocument>
#include <QPluginLoader>
#include <QPointer>

// Qt Designer's view of the plugin: loaded from its file by Qt's plugin loader, reached through
// the collection interface only.
class ZefDesignerPluginTest : public QObject
{
    Q_OBJECT

private:
    // One loader serves every slot, so the root object it creates, and any state that object
    // holds, carries over from one slot to the next, in the order the slots are declared.
    QPluginLoader mPluginLoader {QStringLiteral(ZEF_DESIGNER_PLUGIN)};

    // Asks the loader afresh on each call instead of keeping a pointer, so it still works after
    // the collection was deleted. Gives null when loading fails, when the root object is no
    // collection, or when it holds any number of widgets but one; callers check before use.
    QDesignerCustomWidgetInterface *buttonFactory()
    {
        auto *collection
            = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(mPluginLoader.instance());
        return collection && collection->customWidgets().size() == 1
            ? collection->customWidgets().constFirst()
            : nullptr;
    }

private Q_SLOTS:
    // Reads the JSON embedded in the plugin file, which needs no instance of the collection.
    void metaData()
    {
        const QJsonObject meta = mPluginLoader.metaData();
        QCOMPARE(meta.value(QLatin1String("IID")).toString(),
            QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface"));
        QCOMPARE(meta.value(QLatin1String("className")).toString(),
            QStringLiteral("ZefIconThemesWidgetsQtDesignerWidgetCollection"));
        // A missing key passes as well as an empty object, since toObject() turns both into an
        // empty one.
        QVERIFY(meta.value(QLatin1String("MetaData")).toObject().isEmpty());
    }

    void oneCollectionInstance()
    {
        QObject *instance = mPluginLoader.instance();
        QVERIFY2(instance, qPrintable(mPluginLoader.errorString()));
        QVERIFY(qobject_cast<QDesignerCustomWidgetCollectionInterface *>(instance));
        // The loader hands out the same root object for as long as it lives.
        QCOMPARE(mPluginLoader.instance(), instance);
    }

    void describesTheButton()
    {
        QDesignerCustomWidgetInterface *factory = buttonFactory();
        QVERIFY(factory);
        QCOMPARE(factory->name(), QStringLiteral("ZefIconButton"));
        // Built with Qt 6 this is " (Zef6)", so the group must read "Buttons (Zef6)".
        const QString mark = QStringLiteral(" (Zef%1)").arg(QT_VERSION_MAJOR);
        QCOMPARE(factory->group(), QStringLiteral("Buttons") + mark);
        QCOMPARE(factory->toolTip(), QStringLiteral("Button for selecting an icon") + mark);
        QCOMPARE(factory->whatsThis(), QStringLiteral("Button for selecting an icon") + mark);
        QCOMPARE(factory->includeFile(), QStringLiteral("zeficonbutton.h"));
        QVERIFY(!factory->isContainer());
        QVERIFY(!factory->icon().isNull());
        QVERIFY(factory->codeTemplate().isEmpty());
    }

    void domXml()
    {
        QDesignerCustomWidgetInterface *factory = buttonFactory();
        QVERIFY(factory);
        QDomDocument dom;
        QVERIFY(dom.setContent(factory->domXml()));
        // A missing element gives a null one whose attributes are empty, so a broken chain fails
        // at the comparisons below and does not crash.
        const QDomElement widget
            = dom.documentElement().firstChildElement(QStringLiteral("widget"));
        QCOMPARE(widget.attribute(QStringLiteral("class")), QStringLiteral("ZefIconButton"));
        QCOMPARE(widget.attribute(QStringLiteral("name")), QStringLiteral("zeficonbutton"));
        // uic would otherwise hand the icon name to the translator.
        const QDomElement icon = widget.firstChildElement(QStringLiteral("property"))
                                     .firstChildElement(QStringLiteral("string"));
        // Only the first property of the widget is looked at, so the icon must come first in the
        // XML.
        QCOMPARE(icon.parentNode().toElement().attribute(QStringLiteral("name")),
            QStringLiteral("icon"));
        QCOMPARE(icon.attribute(QStringLiteral("notr")), QStringLiteral("true"));
        QVERIFY(!icon.text().isEmpty());
        // The property's specification must carry the mark too, apart from the value checked
        // above.
        const QDomElement iconProperty
            = dom.documentElement()
                  .firstChildElement(QStringLiteral("customwidgets"))
                  .firstChildElement(QStringLiteral("customwidget"))
                  .firstChildElement(QStringLiteral("propertyspecifications"))
                  .firstChildElement(QStringLiteral("stringpropertyspecification"));
        QCOMPARE(iconProperty.attribute(QStringLiteral("name")), QStringLiteral("icon"));
        QCOMPARE(iconProperty.attribute(QStringLiteral("notr")), QStringLiteral("true"));
    }

    void initializedOnce()
    {
        QDesignerCustomWidgetInterface *factory = buttonFactory();
        QVERIFY(factory);
        // Holds only while no earlier slot has initialized the shared factory.
        QVERIFY(!factory->isInitialized());
        // The factory gets no form editor here, so it has to cope with null.
        factory->initialize(nullptr);
        QVERIFY(factory->isInitialized());
        factory->initialize(nullptr);
        QVERIFY(factory->isInitialized());
    }

    void createsAButton()
    {
        QDesignerCustomWidgetInterface *factory = buttonFactory();
        QVERIFY(factory);
        // Owns the created button as its child and deletes it when the slot ends.
        QWidget form;
        auto *button = qobject_cast<ZefIconButton *>(factory->createWidget(&form));
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), &form);
        // Empty although the XML names an icon: createWidget() gives the bare defaults and leaves
        // the XML's properties to Designer.
        QVERIFY(button->icon().isEmpty());
        QCOMPARE(button->iconSize(), 0);
        QCOMPARE(button->buttonIconSize(), 48);
        QVERIFY(!button->strictIconSize());
    }

    // Designer may destroy the collection; the next request builds a new one.
    void instanceAfterDestruction()
    {
        // The QPointer turns null once its object is deleted, so it never dangles.
        const QPointer<QObject> first = mPluginLoader.instance();
        QVERIFY(first);
        delete first;
        // Checked for non-null only: the new object may well get the old one's address, so
        // comparing the two would prove nothing.
        QVERIFY(mPluginLoader.instance());
        QVERIFY(buttonFactory());
    }
};

// The slots create widgets, which need a QApplication to exist first.
ZEF_TEST_WIDGETS_MAIN(ZefDesignerPluginTest)

#include "zefdesignerplugintest.moc"
