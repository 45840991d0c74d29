// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFLOCALENCODING_P_H
#define ZEFLOCALENCODING_P_H

#include <QtGlobal>

#if QT_VERSION_MAJOR < 6
#include <QTextCodec>
#endif

/// Whether QFile::encodeName() spells ASCII as itself, so that ASCII names need no encoder.
/// Qt 6 names files in UTF-8 whatever the locale and has no QTextCodec in its core; Qt 5 asks
/// the locale's codec and falls back to Latin-1 without one.
inline bool zefFileNamesSpellAsciiAsItself()
{
#if QT_VERSION_MAJOR >= 6
    return true;
#else
    const QTextCodec *codec = QTextCodec::codecForLocale();
    if (!codec)
        return true;
    const int mib = codec->mibEnum();
    return mib == 106 || mib == 4 || mib == 3; // UTF-8, ISO 8859-1, US-ASCII
#endif
}

#endif
