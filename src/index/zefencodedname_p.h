// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFENCODEDNAME_P_H
#define ZEFENCODEDNAME_P_H

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

// Internal to ZefIconThemes, never installed.

/// @p first followed by @p second as the file system spells it (QFile::encodeName), built
/// without a heap allocation for the short ASCII names that nearly all icon names are.
class ZefEncodedName
{
public:
    explicit ZefEncodedName(const QString &first, const QString &second = QString());

    /// Keeps the first @p length bytes and appends @p suffix; false, with nothing changed, unless
    /// @p suffix is ASCII and the file system spells ASCII as itself, so that the bytes are
    /// those of the whole name.
    bool replaceTail(int length, const QString &suffix);

    /// The bytes, followed by a NUL that size() does not count.
    const char *data() const { return mBytes.constData(); }
    int size() const { return mBytes.size() - 1; }
    /// The bytes without a copy, valid while this object lives.
    QByteArray view(int from = 0, int length = -1) const
    {
        return QByteArray::fromRawData(
            mBytes.constData() + from, length < 0 ? size() - from : length);
    }

private:
    QVarLengthArray<char, 256> mBytes;
};

#endif
