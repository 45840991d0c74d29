// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCHANGEWATCH_H
#define ZEFCHANGEWATCH_H

#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// What a change does that a test can see: the loaders' signals and the windows' repaints.

/// Appends "<name> settings" and "<name> icons <group>" to @p log as @p loader signals.
inline void zefLogSignals(
    ZefIconLoader *loader, const QString &name, QStringList *log, QObject *context)
{
    QObject::connect(loader, &ZefIconLoader::iconLoaderSettingsChanged, context,
        [=] { log->append(name + QLatin1String(" settings")); });
    QObject::connect(loader, &ZefIconLoader::iconChanged, context,
        [=](int group) { log->append(name + QLatin1String(" icons ") + QString::number(group)); });
}

/// What zefLogSignals() logs for one rebuild of @p name announcing @p groups.
inline QStringList zefRefreshLog(const QString &name, const QList<int> &groups)
{
    QStringList log {name + QLatin1String(" settings")};
    for (int group : groups)
        log << name + QLatin1String(" icons ") + QString::number(group);
    return log;
}

/// Every group: what a change of the whole theme announces.
inline QList<int> zefEveryGroup()
{
    QList<int> groups;
    for (int group = 0; group < ZefIconLoader::LastGroup; ++group)
        groups << group;
    return groups;
}

inline QString zefThemeName(const ZefIconLoader &loader)
{
    return loader.theme() ? loader.theme()->internalName() : QString();
}

/// A widget that counts its paints.
class ZefPaintCounter : public QWidget
{
public:
    int mPaints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++mPaints; }
};

/// A window of its own, as a Qt Quick scene is, that counts the repaints it is asked for.
class ZefUpdateCounter : public QWindow
{
public:
    int mUpdates = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++mUpdates;
        return QWindow::event(event);
    }
};

/// A widget and a window of their own, shown, whose repaints a change must ask for.
struct ZefShownWindows
{
    ZefShownWindows()
    {
        mWidget.resize(40, 40);
        mWidget.show();
        mWindow.resize(40, 40);
        mWindow.show();
    }
    /// Waits until both are on screen and have painted what showing them asked, then counts
    /// from zero.
    bool settle()
    {
        if (!QTest::qWaitForWindowExposed(&mWidget) || !QTest::qWaitForWindowExposed(&mWindow))
            return false;
        QTest::qWait(150);
        mWidget.mPaints = 0;
        mWindow.mUpdates = 0;
        return true;
    }
    bool repainted() const { return mWidget.mPaints > 0 && mWindow.mUpdates > 0; }

    ZefPaintCounter mWidget;
    ZefUpdateCounter mWindow;
};

#endif
