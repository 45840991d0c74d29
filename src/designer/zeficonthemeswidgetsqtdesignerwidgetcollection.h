// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMESWIDGETSQTDESIGNERWIDGETCOLLECTION_H
#define ZEFICONTHEMESWIDGETSQTDESIGNERWIDGETCOLLECTION_H

#include <QDesignerCustomWidgetCollectionInterface>
#include <QObject>

/// The widgets of ZefIconThemes offered in Qt Designer's widget box: the icon button.
class ZefIconThemesWidgetsQtDesignerWidgetCollection
    : public QObject,
      public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit ZefIconThemesWidgetsQtDesignerWidgetCollection(QObject *parent = nullptr);

    /// One factory per widget, owned by the collection.
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface *> mWidgetFactories; // children of this collection
};

#endif
