// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Builds Qt's binary resource format ("qres", version 2) in memory: a header, a tree of
// fixed-size nodes in breadth-first order whose siblings are sorted by name hash, the names as
// UTF-16 and the file contents, each with its size.
#include "zeffuzzfiles.h"

#include <QResource>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// A folder's node carries this in its flags field, where a file's node carries 0.
constexpr quint16 kDirectoryFlag = 2;
constexpr quint16 kLanguageC = 1;
// The four magic bytes and four 4-byte integers that resourceImage() writes: 4 + 4 * 4 = 20. The
// section offsets count from the image's start, so a further header field must raise this.
constexpr int kHeaderSize = 20;

// One name in the tree, owned by its parent's map. Nodes start out as folders, so the parts of a
// path need no marking; mount() turns the last one into a file.
struct Node
{
    QString name;
    bool folder = true;
    QByteArray contents;
    std::map<QString, std::unique_ptr<Node>> children;
};

// The hash Qt's resource lookup bisects siblings by.
quint32 nameHash(const QString &name)
{
    quint32 h = 0;
    for (const QChar c : name) {
        h = (h << 4) + c.unicode();
        // Folds the top four bits back into bits 5 to 8 before they are cut off, so the hash stays
        // within 28 bits. "ab" gives (0x61 << 4) + 0x62 = 0x672.
        h ^= (h & 0xf0000000) >> 23;
        h &= 0x0fffffff;
    }
    return h;
}

// T decides how many bytes are written, so callers name it explicitly: a wrong width would shift
// all the fields after it.
template <typename T> void append(QByteArray *out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out->append(bytes, sizeof(T));
}

Node *child(Node *parent, const QString &name)
{
    std::unique_ptr<Node> &slot = parent->children[name];
    if (!slot) {
        slot = std::make_unique<Node>();
        slot->name = name;
    }
    return slot.get();
}

Node *nodeAt(Node *root, const QString &path)
{
    Node *node = root;
    // Leading and doubled slashes are skipped, and an empty path yields the root itself.
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        node = child(node, part);
    return node;
}

std::vector<const Node *> sortedChildren(const Node &node)
{
    std::vector<const Node *> children;
    for (const auto &entry : node.children)
        children.push_back(entry.second.get());
    // The map iterates by name and the sort is stable, so names with equal hashes keep name order
    // and the image is reproducible.
    std::stable_sort(children.begin(), children.end(),
        [](const Node *a, const Node *b) { return nameHash(a->name) < nameHash(b->name); });
    return children;
}

QByteArray resourceImage(const Node &root, quint64 modified)
{
    std::vector<const Node *> order {&root};
    std::vector<int> firstChild(1, 0);
    // The list grows while it is walked, hence the index instead of an iterator. For a root
    // holding one folder with two files, the first-child indices become 1, 2, 4, 4; only those of
    // folders are written.
    for (size_t i = 0; i < order.size(); ++i) {
        firstChild.resize(order.size());
        firstChild[i] = int(order.size());
        for (const Node *c : sortedChildren(*order[i]))
            order.push_back(c);
    }
    QByteArray names;
    QByteArray payloads;
    QByteArray tree;
    for (size_t i = 0; i < order.size(); ++i) {
        const Node &node = *order[i];
        append<qint32>(&tree, names.size());
        append<quint16>(&names, quint16(node.name.size()));
        append<quint32>(&names, nameHash(node.name));
        for (const QChar c : node.name)
            append<quint16>(&names, c.unicode());
        // Both branches write ten bytes, making each node 4 + 10 + 8 = 22 bytes. Lookup finds a
        // node by multiplying its index, so the branches must stay equally long.
        if (node.folder) {
            append<quint16>(&tree, kDirectoryFlag);
            append<qint32>(&tree, qint32(node.children.size()));
            append<qint32>(&tree, firstChild[i]);
        } else {
            append<quint16>(&tree, 0);
            append<quint16>(&tree, 0); // any country
            append<quint16>(&tree, kLanguageC);
            append<qint32>(&tree, payloads.size());
            append<quint32>(&payloads, quint32(node.contents.size()));
            payloads += node.contents;
        }
        append<quint64>(&tree, modified);
    }
    QByteArray image("qres");
    append<qint32>(&image, 2);
    append<qint32>(&image, kHeaderSize);
    append<qint32>(&image, kHeaderSize + tree.size());
    append<qint32>(&image, kHeaderSize + tree.size() + payloads.size());
    return image + tree + payloads + names;
}

} // namespace

void ZefFuzzFiles::addFile(const QString &path, const QByteArray &contents)
{
    mFiles.insert(path, contents);
}

void ZefFuzzFiles::addFolder(const QString &path) { mFolders.append(path); }

void ZefFuzzFiles::mount()
{
    // Shared by all instances. Times are in milliseconds, so successive mounts lie a full second
    // apart: 1000, 2000, 3000.
    static quint64 sMounts = 0;
    Node root;
    for (const QString &folder : qAsConst(mFolders))
        nodeAt(&root, folder);
    for (auto it = mFiles.constBegin(); it != mFiles.constEnd(); ++it) {
        Node *node = nodeAt(&root, it.key());
        node->folder = false;
        node->contents = it.value();
    }
    mImage = resourceImage(root, ++sMounts * 1000);
    // Qt keeps this pointer rather than a copy, so mImage must stay unmodified until the
    // destructor unregisters it.
    QResource::registerResource(reinterpret_cast<const uchar *>(mImage.constData()));
}

ZefFuzzFiles::~ZefFuzzFiles()
{
    // An empty image means mount() was never called and there is nothing to unregister.
    if (!mImage.isEmpty())
        QResource::unregisterResource(reinterpret_cast<const uchar *>(mImage.constData()));
}
