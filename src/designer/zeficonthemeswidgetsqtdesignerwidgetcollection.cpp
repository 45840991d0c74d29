// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonthemeswidgetsqtdesignerwidgetcollection.h"

#include "zeficonbuttonqtdesignerwidgetfactory.h"

ZefIconThemesWidgetsQtDesignerWidgetCollection::ZefIconThemesWidgetsQtDesignerWidgetCollection(
    QObject *parent)
    : QObject(parent)
    , m_widgetFactories {new ZefIconButtonQtDesignerWidgetFactory(this)}
{ }

QList<QDesignerCustomWidgetInterface *>
ZefIconThemesWidgetsQtDesignerWidgetCollection::customWidgets() const
{
    return m_widgetFactories;
}
