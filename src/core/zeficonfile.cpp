// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "core/zeficonfile_p.h"

#include "core/zeficonvocabulary_p.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kGtkSymbolicPng[] = ".symbolic.png";
constexpr int kGtkSymbolicPngLength = int(sizeof kGtkSymbolicPng) - 1;

ushort codeOf(char c) { return uchar(c); }
ushort codeOf(QChar c) { return c.unicode(); }

// Whether @p name, @p length characters, ends with the ASCII @p suffix, in any case for
// @p anyCase. By hand rather than by Qt's name filters, which compile four regular
// expressions for every folder listed, or Qt's comparisons, which a folder of thousands of
// names calls five times for each: the suffixes are lowercase ASCII, so folding ASCII is all
// it takes.
template <typename Char>
bool endsWith(const Char *name, int length, const char *suffix, int size, bool anyCase)
{
    if (length < size)
        return false;
    const Char *tail = name + length - size;
    for (int i = 0; i < size; ++i) {
        ushort c = codeOf(tail[i]);
        if (anyCase && c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if (c != uchar(suffix[i]))
            return false;
    }
    return true;
}

template <typename Char> bool isIconFile(const Char *name, int length)
{
    if (length == 0 || codeOf(name[0]) == '.'
        || endsWith(name, length, kGtkSymbolicPng, kGtkSymbolicPngLength, false))
        return false;
    for (const char *suffix : kZefIconSuffixes) {
        if (endsWith(name, length, suffix, int(std::strlen(suffix)), true))
            return true;
    }
    return false;
}

} // namespace

bool zefIsIconFileEntry(const char *name, int length) { return isIconFile(name, length); }

bool zefIsIconFileName(const QString &name)
{
    return isIconFile(name.constData(), int(name.size()));
}

bool zefIsGtkSymbolicPng(const QString &stem, const QString &extension)
{
    // The name's last characters may all be the extension's, or the extension only a part.
    const int extensionLength = int(extension.size());
    const int inExtension = std::min(extensionLength, kGtkSymbolicPngLength);
    const int inStem = kGtkSymbolicPngLength - inExtension;
    return endsWith(
               extension.constData(), extensionLength, kGtkSymbolicPng + inStem, inExtension, false)
        && endsWith(stem.constData(), int(stem.size()), kGtkSymbolicPng, inStem, false);
}
