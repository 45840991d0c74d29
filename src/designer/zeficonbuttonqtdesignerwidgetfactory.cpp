// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonbuttonqtdesignerwidgetfactory.h"

#include "zeficonbutton.h"

// Qt 5's and Qt 6's Designer each show the button built for them, marked with their version.
#define ZEF_DESIGNER_MARK " (Zef" QT_STRINGIFY(QT_VERSION_MAJOR) ")"

ZefIconButtonQtDesignerWidgetFactory::ZefIconButtonQtDesignerWidgetFactory(QObject *parent)
    : QObject(parent)
{ }

QString ZefIconButtonQtDesignerWidgetFactory::name() const
{
    return QStringLiteral("ZefIconButton");
}

QString ZefIconButtonQtDesignerWidgetFactory::group() const
{
    return QStringLiteral("Buttons" ZEF_DESIGNER_MARK);
}

QString ZefIconButtonQtDesignerWidgetFactory::toolTip() const
{
    return QStringLiteral("Button for selecting an icon" ZEF_DESIGNER_MARK);
}

QString ZefIconButtonQtDesignerWidgetFactory::whatsThis() const { return toolTip(); }

QString ZefIconButtonQtDesignerWidgetFactory::includeFile() const
{
    return QStringLiteral("zeficonbutton.h");
}

QIcon ZefIconButtonQtDesignerWidgetFactory::icon() const
{
    return QIcon(QStringLiteral(":/ZefIconThemesWidgets/designer/zeficonbutton.png"));
}

bool ZefIconButtonQtDesignerWidgetFactory::isContainer() const { return false; }

QWidget *ZefIconButtonQtDesignerWidgetFactory::createWidget(QWidget *parent)
{
    return new ZefIconButton(parent);
}

// The icon is a name, not text for people: a translation would name another icon, so the
// property is not translatable. A sample icon shows what a dropped button is for.
QString ZefIconButtonQtDesignerWidgetFactory::domXml() const
{
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"ZefIconButton\" name=\"zeficonbutton\">\n"
        "  <property name=\"icon\">\n"
        "   <string notr=\"true\">document-open</string>\n"
        "  </property>\n"
        " </widget>\n"
        " <customwidgets>\n"
        "  <customwidget>\n"
        "   <class>ZefIconButton</class>\n"
        "   <propertyspecifications>\n"
        "    <stringpropertyspecification name=\"icon\" notr=\"true\" type=\"singleline\"/>\n"
        "   </propertyspecifications>\n"
        "  </customwidget>\n"
        " </customwidgets>\n"
        "</ui>\n");
}

bool ZefIconButtonQtDesignerWidgetFactory::isInitialized() const { return mInitialized; }

void ZefIconButtonQtDesignerWidgetFactory::initialize(QDesignerFormEditorInterface *core)
{
    Q_UNUSED(core)
    mInitialized = true;
}
