// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCOLLIDINGNAMES_H
#define ZEFCOLLIDINGNAMES_H

#include <QByteArray>

#include <cmath>
#include <vector>

constexpr quint32 kZefFnvBasis = 2166136261u;
constexpr quint32 kZefFnvPrime = 16777619u;

/// FNV-1a of @p name, the hash the name tables used before they had a key.
inline quint32 zefFnv1a(const QByteArray &name, quint32 state = kZefFnvBasis)
{
    for (const char c : name)
        state = (state ^ uchar(c)) * kZefFnvPrime;
    return state;
}

/// @p count file names ending in @p suffix whose FNV-1a hashes agree in their low @p bits
/// bits, so that a table of up to 2^bits slots hashed by FNV-1a files them all in one probe
/// run. Made in a fraction of a second: those bits of FNV-1a depend on the same bits of its
/// state alone, and a step can be undone, so that prefixes are met with suffixes in the middle.
inline std::vector<QByteArray> zefCollidingNames(
    int count, int bits = 18, const QByteArray &suffix = QByteArrayLiteral(".png"))
{
    const quint32 mask = (1u << bits) - 1;
    quint32 inverse = kZefFnvPrime;
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - kZefFnvPrime * inverse;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const auto half = [](int index) {
        QByteArray text(4, 'a');
        for (int i = 0; i < 4; ++i, index /= 36)
            text[i] = letters[index % 36];
        return text;
    };
    // Twice the pairs needed, each half meeting the other in one of 2^bits states.
    const int halves = int(std::ceil(std::sqrt(2.0 * count * double(mask + 1))));
    std::vector<int> first(mask + 1, -1);
    std::vector<int> next(size_t(halves), -1);
    const quint32 target = 0x5a5a5a5au & mask;
    for (int j = 0; j < halves; ++j) {
        QByteArray tail = half(j);
        tail += suffix;
        quint32 state = target;
        for (int i = tail.size() - 1; i >= 0; --i)
            state = ((state * inverse) & mask) ^ uchar(tail[i]);
        next[size_t(j)] = first[state];
        first[state] = j;
    }
    std::vector<QByteArray> names;
    for (int i = 0; i < halves && int(names.size()) < count; ++i) {
        const QByteArray head = half(i);
        for (int j = first[zefFnv1a(head) & mask]; j >= 0 && int(names.size()) < count;
             j = next[size_t(j)])
            names.push_back(QByteArray(head).append(half(j)).append(suffix));
    }
    return names;
}

#endif
