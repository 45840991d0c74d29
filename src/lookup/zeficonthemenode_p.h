// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEMENODE_P_H
#define ZEFICONTHEMENODE_P_H

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QStringList>

#include <memory>

class ZefIconTheme;

// Internal to ZefIconThemes, never installed.

/// One link of a loader's theme chain; owns its theme.
class ZEFICONTHEMES_TESTS_EXPORT ZefIconThemeNode
{
public:
    explicit ZefIconThemeNode(std::unique_ptr<ZefIconTheme> theme);
    ~ZefIconThemeNode();

    QString findIcon(const QString &name, int size, ZefIconLoader::MatchType match) const;
    void queryIcons(QStringList *result, int size, ZefIconLoader::Context context) const;
    void queryIconsByContext(QStringList *result, int size, ZefIconLoader::Context context) const;

    const std::unique_ptr<ZefIconTheme> theme;

private:
    Q_DISABLE_COPY(ZefIconThemeNode)
};

#endif
