#include "zefshareddatacache.h"

ZefSharedDataCache::ZefSharedDataCache(const QString &, unsigned, unsigned) { }
ZefSharedDataCache::~ZefSharedDataCache() = default;
bool ZefSharedDataCache::insert(const QString &, const QByteArray &) { return false; }
bool ZefSharedDataCache::find(const QString &, QByteArray *) const { return false; }
void ZefSharedDataCache::clear() { }
