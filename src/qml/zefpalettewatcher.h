// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFPALETTEWATCHER_H
#define ZEFPALETTEWATCHER_H

#include <QObject>

/// Announces changes of the application palette, which Qt 6 reports only as an event to the
/// application object. One watcher serves the whole process, so that each Icon connects to a
/// signal instead of filtering every event itself.
class ZefPaletteWatcher : public QObject
{
    Q_OBJECT

public:
    /// The process-wide watcher, a child of the application object; null without one.
    static ZefPaletteWatcher *instance();

Q_SIGNALS:
    /// Emitted after the application palette changed.
    void paletteChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZefPaletteWatcher(QObject *application);
};

#endif
