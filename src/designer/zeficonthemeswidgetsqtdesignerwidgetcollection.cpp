// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonthemeswidgetsqtdesignerwidgetcollection.h"

#include "zeficonbuttonqtdesignerwidgetfactory.h"

// Creates the button's factory once as a child of this object, which deletes it; customWidgets()
// returns the same pointers on each call, so callers must not delete them.
ZefIconThemesWidgetsQtDesignerWidgetCollection::ZefIconThemesWidgetsQtDesignerWidgetCollection(
    QObject *parent)
    : QObject(parent)
    , mWidgetFactories {new ZefIconButtonQtDesignerWidgetFactory(this)}
{ }

QList<QDesignerCustomWidgetInterface *>
ZefIconThemesWidgetsQtDesignerWidgetCollection::customWidgets() const
{
    return mWidgetFactories;
}
