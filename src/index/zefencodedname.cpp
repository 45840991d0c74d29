// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zefencodedname_p.h"

#include "core/zeflocalencoding_p.h"

#include <QFile>

// Narrows UTF-16 straight to bytes while every unit is below 0x80 and leaves other names to
// QFile::encodeName(); the constructor and replaceTail() both end with the NUL that size()
// subtracts.
ZefEncodedName::ZefEncodedName(const QString &first, const QString &second)
{
    bool ascii = zefFileNamesSpellAsciiAsItself();
    if (ascii) {
        mBytes.resize(first.size() + second.size());
        char *out = mBytes.data();
        ushort all = 0;
        // No early exit, so that the compiler can do many characters at a time.
        for (const QString *part : {&first, &second}) {
            const ushort *in = part->utf16();
            for (int i = 0; i < part->size(); ++i) {
                all |= in[i];
                out[i] = char(in[i]);
            }
            out += part->size();
        }
        // One high unit is enough: 'é' (0xe9) lifts the OR to 0x80 or more, and the truncated
        // bytes are replaced below.
        ascii = all < 0x80;
    }
    if (!ascii) {
        // Joined before encoding, so a surrogate pair split between the parts still encodes as one
        // character.
        const QByteArray encoded = QFile::encodeName(first + second);
        mBytes.clear();
        mBytes.append(encoded.constData(), encoded.size());
    }
    mBytes.append('\0');
}

bool ZefEncodedName::replaceTail(int length, const QString &suffix)
{
    ushort all = 0;
    for (const QChar c : suffix)
        all |= c.unicode();
    if (all >= 0x80 || length > size() || !zefFileNamesSpellAsciiAsItself())
        return false;
    // Keeping 5 bytes and adding ".svg" makes 10 with the NUL, so size() gives 9.
    mBytes.resize(length + suffix.size() + 1);
    char *out = mBytes.data() + length;
    for (const QChar c : suffix)
        *out++ = char(c.unicode());
    *out = '\0';
    return true;
}
