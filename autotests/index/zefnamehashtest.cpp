// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The hash of the name tables: names crafted to collide under an unkeyed hash are spread like
// any others, and the folder index's table finds every one of them.
#include "zefcollidingnames.h"
#include "zeftestenvironment.h"

#include "index/zeficonnametable_p.h"
#include "index/zefnamehash_p.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kCrafted = 80000;
constexpr int kBits = 18;

// The most names that share one of 2^kBits buckets under @p hash.
template <typename Hash> int fullestBucket(const std::vector<QByteArray> &names, Hash hash)
{
    std::vector<int> buckets(1u << kBits, 0);
    int fullest = 0;
    for (const QByteArray &name : names)
        fullest = std::max(fullest, ++buckets[hash(name) & ((1u << kBits) - 1)]);
    return fullest;
}

} // namespace

class ZefNameHashTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        mCrafted = zefCollidingNames(kCrafted, kBits);
        QCOMPARE(int(mCrafted.size()), kCrafted);
        QCOMPARE(int(std::set<QByteArray>(mCrafted.begin(), mCrafted.end()).size()), kCrafted);
    }

    // What the names were made for: one bucket of 2^18 takes them all under FNV-1a.
    void craftedNamesCollideWithoutAKey()
    {
        QCOMPARE(fullestBucket(mCrafted, [](const QByteArray &name) { return zefFnv1a(name); }),
            kCrafted);
    }

    // 80,000 names in 262,144 buckets: a random spread fills none with more than about 7.
    void keyedHashSpreadsCraftedNames()
    {
        const ZefHashKey key = ZefHashKey::random();
        QVERIFY(fullestBucket(mCrafted, [&](const QByteArray &name) {
            return zefNameHash(key, name.constData(), name.size());
        }) <= 16);
    }

    void keysDrawnApartHashApart()
    {
        const ZefHashKey a = ZefHashKey::random();
        const ZefHashKey b = ZefHashKey::random();
        QVERIFY(a.k0 != b.k0 || a.k1 != b.k1);
        int same = 0;
        for (const QByteArray &name : mCrafted) {
            same += zefNameHash(a, name.constData(), name.size())
                == zefNameHash(b, name.constData(), name.size());
        }
        QVERIFY(same < 8);
    }

    // Every length around the eight-byte words, and every byte of the last word, counts.
    void everyByteCounts()
    {
        const ZefHashKey key = ZefHashKey::random();
        const QByteArray text = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::set<quint32> hashes;
        for (int length = 0; length <= text.size(); ++length) {
            hashes.insert(zefNameHash(key, text.constData(), length));
            for (int at = 0; at < length; ++at) {
                QByteArray changed = text.left(length);
                changed[at] = char(changed[at] ^ 1);
                QVERIFY(zefNameHash(key, changed.constData(), length)
                    != zefNameHash(key, text.constData(), length));
            }
        }
        QCOMPARE(int(hashes.size()), text.size() + 1);
    }

    void tableFindsEveryCraftedName()
    {
        ZefIconNameTable table;
        std::set<int> ids;
        for (const QByteArray &name : mCrafted)
            ids.insert(table.intern(name.constData(), name.size()));
        QCOMPARE(int(ids.size()), kCrafted);
        for (size_t i = 0; i < mCrafted.size(); ++i)
            QCOMPARE(table.find(mCrafted[i].constData(), mCrafted[i].size()), int(i));
        QCOMPARE(table.find("missing.png", 11), -1);
    }

private:
    std::vector<QByteArray> mCrafted;
};

ZEF_TEST_GUILESS_MAIN(ZefNameHashTest)

#include "zefnamehashtest.moc"
