// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The reader of the MIME database's "mime/generic-icons" files.
#include "zeffuzzenvironment.h"
#include "zeffuzzfiles.h"

#include "lookup/zefgenericicons_p.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zefFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), int(size));
    ZefFuzzFiles files;
    files.addFile(QStringLiteral("zeffuzz/generic-icons"), contents);
    files.mount();

    // A fresh table per input: one kept across inputs would grow without end.
    ZefGenericIcons globalData;
    globalData.parseGenericIconsFiles(QStringLiteral(":/zeffuzz/generic-icons"));
    // A second file replaces the keys of the first.
    globalData.parseGenericIconsFiles(QStringLiteral(":/zeffuzz/generic-icons"));
    const int colon = contents.indexOf(':');
    const QString firstKey = QString::fromLatin1(contents.left(colon < 0 ? 64 : colon));
    globalData.genericIconFor(firstKey);
    globalData.genericIconFor(QString(firstKey).replace(QLatin1Char('/'), QLatin1Char('-')));
    globalData.genericIconFor(QStringLiteral("text-plain"));
    return 0;
}
