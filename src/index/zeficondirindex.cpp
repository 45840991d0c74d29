// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeficondirindex_p.h"

#include "index/zefdirlisting_p.h"
#include "index/zefencodedname_p.h"
#include "index/zeffolderchecks_p.h"
#include "index/zeficondirindexdata_p.h"

#include <atomic>
#include <climits>

namespace {

std::atomic<bool> sEnabled {true};

// Where the last component of a path the index can answer begins: the path is absolute,
// without NUL, short enough for the kernel, and ends in a plain name; -1 otherwise.
int nameStart(const ZefEncodedName &encoded)
{
    if (encoded.size() >= PATH_MAX)
        return -1;
    const char *bytes = encoded.data();
    int start = encoded.size();
    while (start > 0 && bytes[start - 1] != '/')
        --start;
    const int length = encoded.size() - start;
    if (length == 0 || zefIsDotEntry(bytes + start, size_t(length)))
        return -1;
    return start;
}

enum class Answer { Yes, No, Ask };

// With @p dated set when the answer rests on a folder that is dated rather than watched.
Answer answer(ZefLookupScope &scope, const QString &path, quint32 wanted, bool *dated)
{
    *dated = false;
    if (!ZefIconDirIndex::isEnabled() || !path.startsWith(QLatin1Char('/'))
        || path.contains(QChar(0)))
        return Answer::Ask;
    const ZefEncodedName encoded(path);
    const int start = nameStart(encoded);
    if (start < 0)
        return Answer::Ask;
    const char *name = encoded.data() + start;
    const int nameLength = encoded.size() - start;
    auto lock = ZefIconDirIndexData::self()->lockInScope(scope);
    ZefFolderRecords &records = lock.records();
    const int record = records.recordFor(start == 1 ? QByteArray("/") : encoded.view(0, start - 1));
    records.refresh(record);
    bool known = false;
    const quint32 kind = records.kindIn(record, name, nameLength, &known);
    if (!known)
        return Answer::Ask;
    *dated = records.isDated(record);
    return (kind & wanted) == wanted ? Answer::Yes : Answer::No;
}

// answer(), counting a dated answer as uncertain.
Answer answerCounted(ZefLookupScope &scope, const QString &path, quint32 wanted)
{
    bool dated = false;
    const Answer known = answer(scope, path, wanted, &dated);
    if (dated)
        scope.noteUncertain();
    return known;
}

} // namespace

bool ZefIconDirIndex::existsInScope(ZefLookupScope &scope, const QString &path)
{
    const Answer known = answerCounted(scope, path, ZefEntryExists);
    if (known != Answer::Ask)
        return known == Answer::Yes;
    return zefExistsInScope(scope, path);
}

bool ZefIconDirIndex::isFileInScope(ZefLookupScope &scope, const QString &path)
{
    const Answer known = answerCounted(scope, path, ZefEntryExists | ZefEntryFile);
    if (known != Answer::Ask)
        return known == Answer::Yes;
    return zefIsFileInScope(scope, path);
}

bool ZefIconDirIndex::knownAbsentInScope(ZefLookupScope &scope, const QString &path)
{
    return answerCounted(scope, path, ZefEntryExists) == Answer::No;
}

bool ZefIconDirIndex::isKnownFileInScope(ZefLookupScope &scope, const QString &path)
{
    bool dated = false;
    return answer(scope, path, ZefEntryExists | ZefEntryFile, &dated) == Answer::Yes && !dated;
}

quint64 ZefIconDirIndex::generationInScope(ZefLookupScope &scope)
{
    ZefIconDirIndexData *data = ZefIconDirIndexData::self();
    if (!isEnabled())
        return data->stamp();
    const auto lock = data->lockInScope(scope);
    return data->stamp();
}

void ZefIconDirIndex::setEnabledForTests(bool enabled) { sEnabled = enabled; }

bool ZefIconDirIndex::isEnabled() { return sEnabled; }

void ZefIconDirIndex::setWatchingForTests(bool watching)
{
    ZefIconDirIndexData::self()->setWatchingForTests(watching);
}

qint64 ZefIconDirIndex::memoryUsageForTests()
{
    return ZefIconDirIndexData::self()->memoryUsageForTests();
}
