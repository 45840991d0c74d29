// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONBUTTONQTDESIGNERWIDGETFACTORY_H
#define ZEFICONBUTTONQTDESIGNERWIDGETFACTORY_H

#include <QDesignerCustomWidgetInterface>
#include <QObject>

/// Describes ZefIconButton to Qt Designer and creates its instances in forms.
class ZefIconButtonQtDesignerWidgetFactory : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit ZefIconButtonQtDesignerWidgetFactory(QObject *parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    /// The public header users include for the button.
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    /// A button on the process-wide loader, owned by @p parent.
    QWidget *createWidget(QWidget *parent) override;
    /// The button with a sample icon, its icon name marked as not for translation.
    QString domXml() const override;
    bool isInitialized() const override;
    /// Only records that it ran; @p core is not needed.
    void initialize(QDesignerFormEditorInterface *core) override;

private:
    bool mInitialized = false;
};

#endif
