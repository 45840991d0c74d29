// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFFUZZFILES_H
#define ZEFFUZZFILES_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

/// Files held in memory that every Qt file class opens below ":/", for readers that only take
/// a path. Writing real files per input would cost more than the reading under test.
class ZefFuzzFiles
{
public:
    /// Adds the file ":/@p path" holding @p contents; its folders are made as needed.
    void addFile(const QString &path, const QByteArray &contents);
    /// Adds the empty folder ":/@p path".
    void addFolder(const QString &path);

    /// Makes the files visible until destruction. Each mount carries a new modification time,
    /// so that nothing remembered of an earlier input's files passes for this one's.
    void mount();
    ~ZefFuzzFiles();

private:
    QMap<QString, QByteArray> mFiles;
    QStringList mFolders;
    QByteArray mImage;
};

#endif
