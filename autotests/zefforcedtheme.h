#ifndef ZEFFORCEDTHEME_H
#define ZEFFORCEDTHEME_H

#include <zeficontheme.h>

/// Forces the current theme for one scope, so an early return cannot leak it into the next test.
struct ForcedTheme
{
    explicit ForcedTheme(const QString &name) { ZefIconTheme::forceThemeForTests(name); }
    ~ForcedTheme() { ZefIconTheme::forceThemeForTests(QString()); }
    Q_DISABLE_COPY(ForcedTheme)
};

#endif
