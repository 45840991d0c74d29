#ifndef ZEFSHAREDDATACACHE_H
#define ZEFSHAREDDATACACHE_H

#include "zefplatform_export.h"

#include <QByteArray>
#include <QString>

/// Placeholder until the cross-process cache lands: an always-missing cache.
class ZEFPLATFORM_EXPORT ZefSharedDataCache
{
public:
    ZefSharedDataCache(const QString &cacheName, unsigned defaultCacheSize, unsigned expectedItemSize = 0);
    ~ZefSharedDataCache();
    bool insert(const QString &key, const QByteArray &data);
    bool find(const QString &key, QByteArray *destination) const;
    void clear();

private:
    Q_DISABLE_COPY(ZefSharedDataCache)
};

#endif
