// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zefnamehash_p.h"

#include <QRandomGenerator>

// Draws both 64-bit halves of a hash key from the system's random generator, afresh on every call.
ZefHashKey ZefHashKey::random()
{
    QRandomGenerator *source = QRandomGenerator::system();
    ZefHashKey key;
    key.k0 = source->generate64();
    key.k1 = source->generate64();
    return key;
}
