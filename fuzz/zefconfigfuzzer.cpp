// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The settings and index-file reader: every group and key of a fuzzed file, read as each type.
#include "zeffuzzenvironment.h"

#include <zefconfig_p.h>

namespace {

// Bounds the reads per input, so that a file of many keys does not stall the fuzzer.
constexpr int kMaxGroups = 8;
constexpr int kMaxKeys = 16;

void readAllTypes(const ZefConfigGroup &group, const QString &key)
{
    group.hasKey(key);
    group.readEntry(key, QString());
    group.readEntry(key, "default");
    group.readEntry(key, QStringList());
    group.readEntry(key, 0);
    group.readEntry(key, false);
    group.readEntry(key, 0.0);
    group.readEntry(key, QColor());
    group.readEntry(key, QList<int>());
    group.readPathEntry(key, QString());
    group.readPathEntry(key, QStringList());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zefFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // From memory: the file reading around the parser is one open and one read, and a file
    // per input would cost more than all the reads below.
    const ZefSharedConfigPtr config
        = ZefConfigPrivate::fromBytes(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const QStringList groups = config->groupList().mid(0, kMaxGroups);
    for (const QString &name : groups) {
        const ZefConfigGroup group(config, name);
        group.exists();
        const QStringList keys = group.keyList().mid(0, kMaxKeys);
        for (const QString &key : keys) {
            readAllTypes(group, key);
            // The locale variants are looked up from the bare key.
            const int bracket = key.indexOf(QLatin1Char('['));
            if (bracket > 0)
                readAllTypes(group, key.left(bracket));
        }
    }
    return 0;
}
