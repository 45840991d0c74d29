// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFCONFIG_H
#define ZEFCONFIG_H

#include "zefplatform_export.h"

#include <QColor>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <memory>

class ZefConfigGroupEntries;
class ZefConfigPrivate;

/// A read-only view of INI-like settings: "[Group]" lines, "key=value" lines, "#" or ";"
/// comments, comma-separated lists ("\," for a literal comma) and "key[locale]=value"
/// variants. Missing, unreadable, oversized or garbage files read as empty.
class ZEFPLATFORM_EXPORT ZefConfig
{
public:
    enum OpenFlag {
        /// Only the named file, or the application's own "<applicationName>rc".
        SimpleConfig = 0x00,
        /// The application's own settings merged over the shared "zefglobals".
        IncludeGlobals = 0x01,
        FullConfig = IncludeGlobals,
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    /// Reads @p file (an absolute path), or the user's settings when @p file is empty.
    explicit ZefConfig(const QString &file = QString(), OpenFlags mode = FullConfig);
    virtual ~ZefConfig();

    /// Re-reads every file behind this handle; later reads see the files as they are now.
    void reparseConfiguration();

    /// The file name passed at construction (empty for the user's settings).
    /// The group's name; shares the handle's own text of it when the group exists.
    QString name() const;
    QStringList groupList() const;
    bool hasGroup(const QString &group) const;

protected:
    /// Takes @p dd over and reads what it names.
    explicit ZefConfig(std::unique_ptr<ZefConfigPrivate> dd);

private:
    friend class ZefConfigGroup;
    Q_DISABLE_COPY(ZefConfig)
    const std::unique_ptr<ZefConfigPrivate> d;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(ZefConfig::OpenFlags)

/// A reference-counted handle of a ZefConfig.
class ZEFPLATFORM_EXPORT ZefSharedConfig : public ZefConfig, public QSharedData
{
public:
    using Ptr = QExplicitlySharedDataPointer<ZefSharedConfig>;

    /// For an empty @p fileName: the one handle of the process to the user's settings in
    /// that mode, so a re-read through one caller is seen by all. For a path: a new handle
    /// reading exactly that file.
    static Ptr openConfig(const QString &fileName = QString(), OpenFlags mode = FullConfig);

private:
    friend class ZefConfigPrivate;
    ZefSharedConfig(const QString &fileName, OpenFlags mode);
    explicit ZefSharedConfig(std::unique_ptr<ZefConfigPrivate> dd);
};
using ZefSharedConfigPtr = ZefSharedConfig::Ptr;

/// A light view on the keys of one group; a missing group reads as empty. Each read
/// returns the default when the key is missing or does not convert to the default's type.
class ZEFPLATFORM_EXPORT ZefConfigGroup
{
public:
    ZefConfigGroup(const ZefSharedConfigPtr &config, const QString &group);
    /// @p config must outlive the group; a null @p config reads as empty.
    ZefConfigGroup(const ZefConfig *config, const QString &group);

    /// The group's name; shares the handle's own text of it when the group exists.
    QString name() const;
    bool exists() const;
    bool hasKey(const QString &key) const;
    QStringList keyList() const;

    QString readEntry(const QString &key, const QString &aDefault) const;
    QString readEntry(const QString &key, const char *aDefault) const;
    QStringList readEntry(const QString &key, const QStringList &aDefault) const;
    int readEntry(const QString &key, int aDefault) const;
    bool readEntry(const QString &key, bool aDefault) const;
    double readEntry(const QString &key, double aDefault) const;
    /// Accepts "r,g,b", "r,g,b,a" (0 to 255 each) and "#rrggbb".
    QColor readEntry(const QString &key, const QColor &aDefault) const;
    QList<int> readEntry(const QString &key, const QList<int> &aDefault) const;

    /// A text value with a leading "~" or "$HOME" expanded to the home folder.
    QString readPathEntry(const QString &key, const QString &aDefault) const;
    QStringList readPathEntry(const QString &key, const QStringList &aDefault) const;

private:
    bool rawValue(const QString &key, QString *value) const;
    const ZefConfigGroupEntries *entries() const;

    ZefSharedConfigPtr mConfigHold;
    const ZefConfig *mConfig;
    QString mGroup;
    // Found at construction, for as long as the handle is not read again: a theme index of
    // 100,000 sections reads four or five keys of each.
    const ZefConfigGroupEntries *mEntries = nullptr;
    quint64 mParse = 0;
};

#endif
