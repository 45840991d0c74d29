// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zefencodedname_p.h"

#include <QFile>
#include <QTextCodec>

namespace {

// Codecs that spell ASCII as itself; QString::toLocal8Bit() falls back to Latin-1 without one.
bool spellsAsciiAsItself(const QTextCodec *codec)
{
    if (!codec)
        return true;
    const int mib = codec->mibEnum();
    return mib == 106 || mib == 4 || mib == 3; // UTF-8, ISO 8859-1, US-ASCII
}

} // namespace

ZefEncodedName::ZefEncodedName(const QString &first, const QString &second)
{
    bool ascii = spellsAsciiAsItself(QTextCodec::codecForLocale());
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
        ascii = all < 0x80;
    }
    if (!ascii) {
        const QByteArray encoded = QFile::encodeName(first + second);
        mBytes.clear();
        mBytes.append(encoded.constData(), encoded.size());
    }
    mBytes.append('\0');
}
