// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefconfig.h"
#include "zefconfig_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMutex>
#include <QStandardPaths>

namespace {

// Turns settings files into groups of raw texts and answers typed questions about them. parse()
// works out the files, merges them in rising priority and replaces the groups held by a ZefConfig.
// A ZefConfigGroup then finds a raw text through rawValue(), and the readEntry() functions
// unescape or convert it, falling back to the caller's default. Group objects hold a pointer into
// the merged groups, and the counter mParse tells them when a new parse has made it stale.
// openConfig() shares the user's settings across the process, one object per mode and application
// name.
const QString &globalsFileName()
{
    static const QString sName = QStringLiteral("zefglobals");
    return sName;
}

// Any other character stands for itself, which is how an escaped comma or backslash gets into a
// value.
QChar unescapedChar(QChar c)
{
    switch (c.unicode()) {
    case 's':
        return QLatin1Char(' ');
    case 't':
        return QLatin1Char('\t');
    case 'n':
        return QLatin1Char('\n');
    case 'r':
        return QLatin1Char('\r');
    default:
        return c;
    }
}

// Splits at commas that are not escaped; a trailing comma ends the list without an empty item.
// Runs without escapes are copied whole; an empty item stays a null text.
QStringList splitList(const QString &raw, bool splitAtCommas)
{
    QStringList items;
    QString item;
    const QChar *chars = raw.constData();
    const int size = raw.size();
    int run = 0;
    // True when text has been seen since the last separating comma: empty input gives no item,
    // while a lone comma gives one empty item.
    bool pending = false;
    // With splitting on, the text a\,b,c, gives the items "a,b" and "c": the escaped comma joins
    // the first item and the last comma leaves nothing pending.
    for (int i = 0; i < size; ++i) {
        const QChar c = chars[i];
        pending = true;
        if (c == QLatin1Char('\\') && i + 1 < size) {
            item.append(chars + run, i - run);
            item += unescapedChar(chars[++i]);
            run = i + 1;
        } else if (splitAtCommas && c == QLatin1Char(',')) {
            item.append(chars + run, i - run);
            items.append(item);
            item.clear();
            run = i + 1;
            pending = false;
        }
    }
    if (pending) {
        item.append(chars + run, size - run);
        items.append(item);
    }
    return items;
}

QString unescape(const QString &raw)
{
    // Most values hold no escape and stay as they are; an empty one reads as a null text.
    if (!raw.contains(QLatin1Char('\\')))
        return raw.isEmpty() ? QString() : raw;
    return splitList(raw, false).value(0);
}

QString expandHome(const QString &path)
{
    // Only the bare marker or one followed by a slash counts, so a name such as ~other/x stays
    // untouched; mid() keeps that slash.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    if (path == QLatin1String("$HOME") || path.startsWith(QLatin1String("$HOME/")))
        return QDir::homePath() + path.mid(5);
    return path;
}

// QString::toInt(), with the plain digits of sizes and scales read by hand: a theme index
// holds hundreds of thousands of them, and Qt's conversion goes through the C locale.
int toInt(const QString &value, bool *ok)
{
    const int size = value.size();
    const QChar *chars = value.constData();
    const int first = size > 0 && (chars[0] == QLatin1Char('-') || chars[0] == QLatin1Char('+'));
    // Nine digits reach at most 999999999, which fits in an int, so the sum below cannot overflow.
    // Longer, empty or sign-only texts are left to Qt, which reports overflow through ok.
    if (size - first < 1 || size - first > 9)
        return value.toInt(ok);
    int magnitude = 0;
    for (int i = first; i < size; ++i) {
        if (chars[i] < QLatin1Char('0') || chars[i] > QLatin1Char('9'))
            return value.toInt(ok);
        magnitude = magnitude * 10 + (chars[i].unicode() - '0');
    }
    *ok = true;
    return chars[0] == QLatin1Char('-') ? -magnitude : magnitude;
}

bool toBool(const QString &value, bool *ok)
{
    const QString v = value.trimmed().toLower();
    *ok = true;
    if (v == QLatin1String("true") || v == QLatin1String("on") || v == QLatin1String("yes")
        || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("off") || v == QLatin1String("no")
        || v == QLatin1String("0"))
        return false;
    *ok = false;
    // Neither word list matched; ok, not the returned false, tells the caller to use the default.
    return false;
}

QColor toColor(const QString &value)
{
    const QString v = value.trimmed();
    if (v.startsWith(QLatin1Char('#')) || QColor::isValidColor(v))
        return QColor(v);
    const QStringList parts = v.split(QLatin1Char(','));
    if (parts.size() != 3 && parts.size() != 4)
        return QColor();
    // The alpha preset stays when only three channels are given: 61,174,233 reads as opaque.
    int channels[4] = {0, 0, 0, 255};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        channels[i] = parts.at(i).trimmed().toInt(&ok);
        // Out-of-range channels are refused, not clamped, so 300,0,0 gives the reader's default.
        if (!ok || channels[i] < 0 || channels[i] > 255)
            return QColor();
    }
    return QColor(channels[0], channels[1], channels[2], channels[3]);
}

// The locale variants tried for a key, most specific first.
QStringList localizedKeys(const QString &key)
{
    // For the locale de_AT and the key Name this gives Name[de_AT], Name[de] and Name.
    const QString locale = QLocale().name();
    QStringList keys;
    keys << key + QLatin1Char('[') + locale + QLatin1Char(']');
    const int underscore = locale.indexOf(QLatin1Char('_'));
    if (underscore > 0)
        keys << key + QLatin1Char('[') + locale.left(underscore) + QLatin1Char(']');
    keys << key;
    return keys;
}

} // namespace

QStringList ZefConfigPrivate::filesInMergeOrder() const
{
    QStringList names;
    if (mMode & ZefConfig::IncludeGlobals)
        names << globalsFileName();
    // An explicit file takes the place of the application's own settings file.
    if (mFile.isEmpty()) {
        const QString appName = QCoreApplication::applicationName();
        if (!appName.isEmpty())
            names << appName + QLatin1String("rc");
    }

    // Later files win, so the user's folder comes after the system folders.
    QStringList locations
        = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    std::reverse(locations.begin(), locations.end());
    QStringList files;
    // Names are the outer loop, so even a system-wide copy of the application's file outranks the
    // user's copy of the globals.
    for (const QString &name : qAsConst(names)) {
        for (const QString &location : qAsConst(locations))
            files << location + QLatin1Char('/') + name;
    }
    if (!mFile.isEmpty())
        files << mFile;
    return files;
}

void ZefConfigPrivate::parse()
{
    // Invalidates the entry pointers held by group objects, because the next step drops the groups
    // they point into.
    ++mParse;
    mGroups.clear();
    if (mInMemory) {
        merge(zefParseConfigFileContents(mBytes));
        return;
    }
    const QStringList files = filesInMergeOrder();
    for (const QString &file : files)
        merge(zefConfigFileContents(file));
}

void ZefConfigPrivate::merge(const ZefConfigFileContents &contents)
{
    // The first file is shared rather than copied: one parsed copy for every handle.
    if (mGroups.isEmpty()) {
        mGroups = contents.groups;
        return;
    }
    for (auto it = contents.groups.cbegin(); it != contents.groups.cend(); ++it) {
        // Creates an empty group for a name not met before, which then takes the file's entries
        // whole.
        Group &group = mGroups[it.key()];
        if (group.isEmpty())
            group = it.value();
        else
            group.unite(it.value());
    }
}

ZefConfig::ZefConfig(const QString &file, OpenFlags mode)
    : d(new ZefConfigPrivate(file, mode))
{
    d->parse();
}

ZefConfig::ZefConfig(std::unique_ptr<ZefConfigPrivate> dd)
    : d(std::move(dd))
{
    d->parse();
}

ZefConfig::~ZefConfig() = default;

void ZefConfig::reparseConfiguration() { d->parse(); }

QString ZefConfig::name() const { return d->mFile; }

QStringList ZefConfig::groupList() const { return d->mGroups.keys(); }

bool ZefConfig::hasGroup(const QString &group) const { return d->mGroups.contains(group); }

ZefSharedConfig::ZefSharedConfig(const QString &fileName, OpenFlags mode)
    : ZefConfig(fileName, mode)
{ }

ZefSharedConfig::ZefSharedConfig(std::unique_ptr<ZefConfigPrivate> dd)
    : ZefConfig(std::move(dd))
{ }

// Bytes and flag must be in place before the ZefSharedConfig is built, because its constructor
// parses at once.
ZefSharedConfigPtr ZefConfigPrivate::fromBytes(const QByteArray &bytes)
{
    auto dd = std::make_unique<ZefConfigPrivate>(QString(), ZefConfig::SimpleConfig);
    dd->mBytes = bytes;
    dd->mInMemory = true;
    return ZefSharedConfigPtr(new ZefSharedConfig(std::move(dd)));
}

ZefSharedConfigPtr ZefSharedConfig::openConfig(const QString &fileName, OpenFlags mode)
{
    // A named file gets an object of its own with every call; only the user's settings are shared.
    if (!fileName.isEmpty())
        return Ptr(new ZefSharedConfig(fileName, mode));

    static QMutex sMutex;
    static QHash<QString, Ptr> sUserConfigs;
    // The application name decides which file is read, so a changed name must not find the earlier
    // object.
    const QString key = QString::number(int(mode)) + QCoreApplication::applicationName();
    QMutexLocker lock(&sMutex);
    Ptr &config = sUserConfigs[key];
    // Built while the lock is held, so threads that ask at the same time get one object.
    if (!config)
        config = Ptr(new ZefSharedConfig(QString(), mode));
    return config;
}

ZefConfigGroup::ZefConfigGroup(const ZefSharedConfigPtr &config, const QString &group)
    : ZefConfigGroup(config.data(), group)
{
    // Keeps the settings alive as long as this group; with the plain-pointer constructor the
    // caller has to see to that.
    mConfigHold = config;
}

ZefConfigGroup::ZefConfigGroup(const ZefConfig *config, const QString &group)
    : mConfig(config)
    , mGroup(group)
{
    if (!mConfig)
        return;
    mParse = mConfig->d->mParse;
    const auto found = mConfig->d->mGroups.constFind(mGroup);
    if (found == mConfig->d->mGroups.constEnd())
        return;
    // Points into the settings' own map and holds only until the next parse; mParse above records
    // which parse it belongs to.
    mEntries = &found.value();
    // The name the file spells, shared: callers that keep it keep no copy of their own.
    mGroup = found.key();
}

const ZefConfigGroupEntries *ZefConfigGroup::entries() const
{
    if (!mConfig)
        return nullptr;
    if (mEntries && mParse == mConfig->d->mParse)
        return mEntries;
    // Reached after a reparse or when the group was missing at construction. The result is not
    // stored, so such objects look the group up on every call.
    const auto group = mConfig->d->mGroups.constFind(mGroup);
    return group == mConfig->d->mGroups.constEnd() ? nullptr : &group.value();
}

QString ZefConfigGroup::name() const { return mGroup; }

bool ZefConfigGroup::exists() const { return mConfig && mConfig->hasGroup(mGroup); }

bool ZefConfigGroup::hasKey(const QString &key) const
{
    QString ignored;
    return rawValue(key, &ignored);
}

QStringList ZefConfigGroup::keyList() const
{
    const ZefConfigGroupEntries *group = entries();
    return group ? group->keys() : QStringList();
}

bool ZefConfigGroup::rawValue(const QString &key, QString *value) const
{
    const ZefConfigGroupEntries *group = entries();
    if (!group)
        return false;
    if (!group->isLocalized()) {
        const QString *found = group->find(key);
        if (!found)
            return false;
        *value = *found;
        return true;
    }
    const QStringList keys = localizedKeys(key);
    for (const QString &candidate : keys) {
        if (const QString *found = group->find(candidate)) {
            *value = *found;
            return true;
        }
    }
    return false;
}

QString ZefConfigGroup::readEntry(const QString &key, const QString &aDefault) const
{
    QString raw;
    // A key that is present but empty gives a null text, not the default.
    return rawValue(key, &raw) ? unescape(raw) : aDefault;
}

// Without this overload a string literal would pick the bool version, since a pointer converts to
// bool before QString is considered.
QString ZefConfigGroup::readEntry(const QString &key, const char *aDefault) const
{
    return readEntry(key, QString::fromUtf8(aDefault));
}

QStringList ZefConfigGroup::readEntry(const QString &key, const QStringList &aDefault) const
{
    QString raw;
    return rawValue(key, &raw) ? splitList(raw, true) : aDefault;
}

int ZefConfigGroup::readEntry(const QString &key, int aDefault) const
{
    QString raw;
    bool ok = false;
    // ok stays false for a missing key, so one test covers missing and unreadable values.
    const int value = rawValue(key, &raw) ? toInt(raw.trimmed(), &ok) : 0;
    return ok ? value : aDefault;
}

bool ZefConfigGroup::readEntry(const QString &key, bool aDefault) const
{
    QString raw;
    bool ok = false;
    const bool value = rawValue(key, &raw) && toBool(raw, &ok);
    return ok ? value : aDefault;
}

double ZefConfigGroup::readEntry(const QString &key, double aDefault) const
{
    QString raw;
    bool ok = false;
    const double value = rawValue(key, &raw) ? raw.trimmed().toDouble(&ok) : 0.0;
    return ok ? value : aDefault;
}

QColor ZefConfigGroup::readEntry(const QString &key, const QColor &aDefault) const
{
    QString raw;
    if (!rawValue(key, &raw))
        return aDefault;
    const QColor color = toColor(raw);
    return color.isValid() ? color : aDefault;
}

QList<int> ZefConfigGroup::readEntry(const QString &key, const QList<int> &aDefault) const
{
    QString raw;
    if (!rawValue(key, &raw))
        return aDefault;
    QList<int> values;
    const QStringList items = splitList(raw, true);
    for (const QString &item : items) {
        bool ok = false;
        values.append(item.trimmed().toInt(&ok));
        // One bad item rejects the whole list: 16,,32 gives the default, while an empty value
        // gives an empty list.
        if (!ok)
            return aDefault;
    }
    return values;
}

QString ZefConfigGroup::readPathEntry(const QString &key, const QString &aDefault) const
{
    QString raw;
    return rawValue(key, &raw) ? expandHome(unescape(raw)) : aDefault;
}

QStringList ZefConfigGroup::readPathEntry(const QString &key, const QStringList &aDefault) const
{
    QString raw;
    if (!rawValue(key, &raw))
        return aDefault;
    // Split first, so that a comma in the home folder's path cannot break an entry in two.
    QStringList paths = splitList(raw, true);
    for (QString &path : paths)
        path = expandHome(path);
    return paths;
}
