#ifndef ZEFICONLOADER_H
#define ZEFICONLOADER_H

#include "zeficonthemes_export.h"

#include <QObject>

/// Finds icons by name in the installed icon themes and hands them out.
class ZEFICONTHEMES_EXPORT ZefIconLoader : public QObject
{
    Q_OBJECT

public:
    /// The kind of icons a theme directory holds ("Context" of an index file).
    enum Context {
        Any,
        Action,
        Application,
        Device,
        FileSystem,
        MimeType,
        Animation,
        Category,
        Emblem,
        Emote,
        International,
        Place,
        StatusIcon,
    };
    Q_ENUM(Context)

    /// How the icons of a theme directory relate to sizes ("Type" of an index file).
    enum Type {
        Fixed,
        Scalable,
        Threshold,
    };
    Q_ENUM(Type)

    /// How strictly a theme lookup matches the requested size.
    enum MatchType {
        MatchExact,
        MatchBest,
    };
    Q_ENUM(MatchType)

    /// The use an icon is for; each theme group has its own current size.
    enum Group {
        NoGroup = -1,
        Desktop = 0,
        FirstGroup = 0,
        Toolbar,
        MainToolbar,
        Small,
        Panel,
        Dialog,
        LastGroup,
        User,
    };
    Q_ENUM(Group)

    /// Standard icon sizes in pixels.
    enum StdSizes {
        SizeSmall = 16,
        SizeSmallMedium = 22,
        SizeMedium = 32,
        SizeLarge = 48,
        SizeHuge = 64,
        SizeEnormous = 128,
    };
    Q_ENUM(StdSizes)

    /// The visual state an icon is drawn for.
    enum States {
        DefaultState,
        ActiveState,
        DisabledState,
        SelectedState,
        LastState,
    };
    Q_ENUM(States)
};

#endif
