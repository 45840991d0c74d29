// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "index/zeffolderchecks_p.h"

#include "index/zefdirlisting_p.h"
#include "index/zefencodedname_p.h"
#include "index/zeflinearprobe_p.h"
#include "index/zeflookupscope_p.h"

#include <QFileInfo>

#include <zeflocalizedstring.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Below this many paths in one parent, asking each costs fewer system calls than reading it.
constexpr size_t kPathsWorthListing = 6;
constexpr size_t kListingBytes = 32 * 1024;
// FS_CASEFOLD_FL, which older kernel headers lack.
constexpr int kCaseFoldFlag = 0x40000000;
// An entry type the kernel never reports: the name is not in the folder.
constexpr unsigned char kNotListed = 0xff;

/// One path below a parent: where its last name is spelled, and what the parent says of it.
struct Member
{
    std::string_view leaf;
    int path;
    unsigned char type = kNotListed;
    int sameLeaf = -1; // the next member of the same name
};

/// The members of one parent by name, for the entries of its listing: a theme index may put a
/// hundred thousand sections below one folder. Open addressing, the first member of each name
/// in the table and the others chained behind it.
class LeafTable
{
public:
    explicit LeafTable(std::vector<Member> *members)
        : mMembers(*members)
    {
        size_t size = 8;
        while (size < mMembers.size() * 2)
            size *= 2;
        mSlots.assign(size, -1);
        for (int i = 0; i < int(mMembers.size()); ++i) {
            int &slot = mSlots[slotOf(mMembers[size_t(i)].leaf)];
            if (slot >= 0) {
                mMembers[size_t(i)].sameLeaf = mMembers[size_t(slot)].sameLeaf;
                mMembers[size_t(slot)].sameLeaf = i;
            } else {
                slot = i;
            }
        }
    }

    /// The first member named @p leaf, or -1.
    int find(std::string_view leaf) const { return mSlots[slotOf(leaf)]; }

private:
    // The slot of @p leaf: its member's, or the empty one where it would go.
    size_t slotOf(std::string_view leaf) const
    {
        const size_t home = std::hash<std::string_view>()(leaf) & (mSlots.size() - 1);
        return zefProbe(mSlots.data(), mSlots.size(), home, -1,
            [&](int member) { return mMembers[size_t(member)].leaf == leaf; });
    }

    std::vector<Member> &mMembers;
    std::vector<int> mSlots;
};

struct Parent
{
    std::string_view name;
    std::vector<Member> members;
};

enum class Listing { Read, Missing, Unusable };

bool isNative(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0));
}

// A folder whose entries match the names asked for byte for byte: on a file system that
// folds case or Unicode forms, a name missing from the listing may still be found.
bool namesAreExact(int fd)
{
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0)
        return false;
    switch (quint32(fs.f_type)) {
    case 0x9123683e: // btrfs
    case 0x73717368: // squashfs
    case 0xe0f5e1e2: // erofs
        return true;
    case 0xef53: // ext2, ext3, ext4
    case 0xf2f52010: // f2fs
    case 0x01021994: { // tmpfs
        // These fold case only in folders marked so.
        int flags = 0;
        return ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && !(flags & kCaseFoldFlag);
    }
    default:
        return false;
    }
}

bool readEntries(int fd, Parent *parent, char *buffer)
{
    std::vector<Member> &members = parent->members;
    const LeafTable table(&members);
    return zefReadDirListing(
        fd, buffer, kListingBytes, [&](const char *name, size_t length, unsigned char type) {
            for (int i = table.find(std::string_view(name, length)); i >= 0;
                 i = members[size_t(i)].sameLeaf)
                members[size_t(i)].type = type;
        });
}

// Sets the entry type of each member that @p parent holds.
Listing readParent(Parent *parent, char *buffer)
{
    const std::string name(parent->name);
    const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Listing::Missing : Listing::Unusable;
    // Below a folder that may be read but not searched, every stat() fails.
    const bool read = faccessat(fd, ".", X_OK, AT_EACCESS) == 0 && namesAreExact(fd)
        && readEntries(fd, parent, buffer);
    close(fd);
    return read ? Listing::Read : Listing::Unusable;
}

bool answerFromType(unsigned char type, const QString &path)
{
    if (type == DT_DIR)
        return true;
    // A link may lead to a folder; some file systems do not tell the type.
    if (type == DT_LNK || type == DT_UNKNOWN)
        return zefIsFolder(path);
    return false;
}

} // namespace

bool zefIsFolder(const QString &path)
{
    if (!isNative(path))
        return QFileInfo(path).isDir();
    const ZefEncodedName native(path);
    struct stat info;
    return stat(native.data(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool zefExistsInScope(ZefLookupScope &scope, const QString &path)
{
    scope.noteUncertain();
    if (!isNative(path))
        return QFileInfo::exists(path);
    // What Qt asks for a native path, without its path objects around the call.
    const ZefEncodedName native(path);
    return access(native.data(), F_OK) == 0;
}

bool zefIsFileInScope(ZefLookupScope &scope, const QString &path)
{
    scope.noteUncertain();
    if (!isNative(path))
        return QFileInfo(path).isFile();
    const ZefEncodedName native(path);
    struct stat info;
    return stat(native.data(), &info) == 0 && S_ISREG(info.st_mode);
}

QString zefLocalizedFilePathInScope(ZefLookupScope &scope, const QString &path)
{
    scope.noteUncertain();
    return ZefLocalizedString::localizedFilePath(path);
}

QVector<bool> zefAreFolders(const QVector<QString> &paths)
{
    QVector<bool> answers(paths.size(), false);
    // Every native spelling in one buffer, so that the views below need no copies.
    std::string spelled;
    std::vector<std::pair<size_t, size_t>> spans(size_t(paths.size()), {0, 0});
    for (int i = 0; i < paths.size(); ++i) {
        if (!isNative(paths[i]))
            continue;
        const ZefEncodedName native(paths[i]);
        spans[size_t(i)] = {spelled.size(), size_t(native.size())};
        spelled.append(native.data(), size_t(native.size()));
    }

    std::vector<Parent> parents;
    std::unordered_map<std::string_view, size_t> parentOf;
    for (int i = 0; i < paths.size(); ++i) {
        std::string_view path(spelled.data() + spans[size_t(i)].first, spans[size_t(i)].second);
        if (!path.empty() && path.back() == '/')
            path.remove_suffix(1);
        const size_t slash = path.rfind('/');
        const std::string_view leaf
            = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // A path without a parent to read, or ending in "." or "..", is asked for directly.
        if (slash == std::string_view::npos || slash == 0 || leaf.empty() || leaf == "."
            || leaf == "..") {
            answers[i] = zefIsFolder(paths[i]);
            continue;
        }
        const auto found = parentOf.emplace(path.substr(0, slash), parents.size());
        if (found.second)
            parents.push_back({path.substr(0, slash), {}});
        parents[found.first->second].members.push_back({leaf, i});
    }

    // Not cleared: the kernel writes only what it lists, so most of it is never touched.
    const std::unique_ptr<char[]> buffer(new char[kListingBytes]);
    for (Parent &parent : parents) {
        const Listing listing = parent.members.size() >= kPathsWorthListing
            ? readParent(&parent, buffer.get())
            : Listing::Unusable;
        for (const Member &member : parent.members) {
            if (listing == Listing::Read)
                answers[member.path] = answerFromType(member.type, paths[member.path]);
            else if (listing == Listing::Unusable)
                answers[member.path] = zefIsFolder(paths[member.path]);
        }
    }
    return answers;
}
