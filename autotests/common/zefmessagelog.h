// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFMESSAGELOG_H
#define ZEFMESSAGELOG_H

#include <QLoggingCategory>
#include <QStringList>

/// Every message of one scope, kept rather than printed. With @p withDebug, the library's
/// debug output is switched on for the scope.
class ZefMessageLog
{
public:
    explicit ZefMessageLog(bool withDebug = false)
        : mWithDebug(withDebug)
    {
        if (mWithDebug)
            QLoggingCategory::setFilterRules(QStringLiteral("zef.iconthemes.debug=true"));
        sSelf = this;
        mPrevious = qInstallMessageHandler(&ZefMessageLog::take);
    }
    ~ZefMessageLog()
    {
        qInstallMessageHandler(mPrevious);
        sSelf = nullptr;
        if (mWithDebug)
            QLoggingCategory::setFilterRules(QString());
    }
    /// Messages of every kind but debug, of every category.
    QStringList aboveDebug() const { return mAboveDebug; }
    QStringList debug() const { return mDebug; }
    /// The warnings of the library's category, "zef.iconthemes".
    QStringList libraryWarnings() const { return mLibraryWarnings; }
    Q_DISABLE_COPY(ZefMessageLog)

private:
    static void take(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        (type == QtDebugMsg ? sSelf->mDebug : sSelf->mAboveDebug) << text;
        if (type == QtWarningMsg && qstrcmp(context.category, "zef.iconthemes") == 0)
            sSelf->mLibraryWarnings << text;
    }

    static inline ZefMessageLog *sSelf = nullptr;
    const bool mWithDebug;
    QtMessageHandler mPrevious = nullptr;
    QStringList mAboveDebug;
    QStringList mDebug;
    QStringList mLibraryWarnings;
};

#endif
