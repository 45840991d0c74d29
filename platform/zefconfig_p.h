#ifndef ZEFCONFIG_P_H
#define ZEFCONFIG_P_H

#include "zefconfig.h"
#include "zefconfigfile_p.h"

#include <QHash>
#include <QSet>

// Internal to ZefPlatform, never installed.
class ZefConfigPrivate
{
public:
    using Group = ZefConfigFileContents::Group;

    ZefConfigPrivate(const QString &file, ZefConfig::OpenFlags mode)
        : mFile(file)
        , mMode(mode)
    { }

    QStringList filesInMergeOrder() const;
    void parse();
    void merge(const ZefConfigFileContents &contents);

    const QString mFile;
    const ZefConfig::OpenFlags mMode;
    QHash<QString, Group> mGroups;
    // Most groups have no "key[locale]" lines; their reads skip building the variants.
    QSet<QString> mLocalizedGroups;
};

#endif
