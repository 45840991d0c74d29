// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefcolorscheme.h"

#include <QSharedData>

#include <iterator>

namespace {

// Works out the colours of one set when a scheme is built and afterwards only looks them up by
// role number. The constructor reads the foregrounds first, then the normal and alternate
// backgrounds, and last the tinted backgrounds, whose defaults are mixed from the normal
// background and a foreground. The key tables are therefore tied to the order of the header's
// enums. Copies of a scheme share one block of colours.
constexpr int kRoleCount = 8;

struct SetDefaults
{
    const char *group;
    QRgb normalText;
    QRgb normalBackground;
    QRgb alternateBackground;
};

// Indexed by ZefColorScheme::ColorSet.
constexpr SetDefaults kSets[] = {
    {"Colors:View", 0xff232629, 0xfffcfcfc, 0xfff4f5f6},
    {"Colors:Window", 0xff232629, 0xffeff0f1, 0xffe3e5e7},
    {"Colors:Button", 0xff232629, 0xffeff0f1, 0xffe3e5e7},
    {"Colors:Selection", 0xfffcfcfc, 0xff3daee9, 0xff2e9fda},
    {"Colors:Tooltip", 0xff232629, 0xfff7f7f7, 0xffeff0f1},
    {"Colors:Complementary", 0xffeff0f1, 0xff31363b, 0xff3b4045},
};

// The role colours after NormalText, shared by every set.
constexpr QRgb kInactiveText = 0xff7f8c8d;
constexpr QRgb kActiveText = 0xff3daee9;
constexpr QRgb kLinkText = 0xff2980b9;
constexpr QRgb kVisitedText = 0xff8e44ad;
constexpr QRgb kNegativeText = 0xffda4453;
constexpr QRgb kNeutralText = 0xfff67400;
constexpr QRgb kPositiveText = 0xff27ae60;

// Indexed by ForegroundRole, so the order must follow that enum.
constexpr const char *kForegroundKeys[kRoleCount]
    = {"ForegroundNormal", "ForegroundInactive", "ForegroundActive", "ForegroundLink",
        "ForegroundVisited", "ForegroundNegative", "ForegroundNeutral", "ForegroundPositive"};
// Indexed by BackgroundRole; slots 2 to 7 also match the foreground slots of the same number.
constexpr const char *kBackgroundKeys[kRoleCount]
    = {"BackgroundNormal", "BackgroundAlternate", "BackgroundActive", "BackgroundLink",
        "BackgroundVisited", "BackgroundNegative", "BackgroundNeutral", "BackgroundPositive"};

// Moves each channel of base towards tint by amount, 0 giving base and 1 giving tint. Alpha is not
// carried over, so the result is opaque.
QColor mixed(const QColor &base, const QColor &tint, qreal amount)
{
    const auto mix = [amount](int a, int b) { return qRound(a + (b - a) * amount); };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()),
        mix(base.blue(), tint.blue()));
}

static_assert(int(ZefColorScheme::ActiveBackground) == int(ZefColorScheme::ActiveText)
        && int(ZefColorScheme::PositiveBackground) == int(ZefColorScheme::PositiveText),
    "tinted backgrounds pair up with the text role of the same number");

} // namespace

class ZefColorSchemePrivate : public QSharedData
{
public:
    ZefColorSchemePrivate(ZefColorScheme::ColorSet set, const ZefSharedConfigPtr &config);

    QColor mForeground[kRoleCount];
    QColor mBackground[kRoleCount];
};

ZefColorSchemePrivate::ZefColorSchemePrivate(
    ZefColorScheme::ColorSet set, const ZefSharedConfigPtr &config)
{
    // The unsigned cast turns a negative number into a huge one, so one comparison refuses both
    // ends: ColorSet(-1) and ColorSet(6) both become View.
    const int index = unsigned(set) < std::size(kSets) ? int(set) : int(ZefColorScheme::View);
    const SetDefaults &defaults = kSets[index];
    const ZefConfigGroup group(config, QLatin1String(defaults.group));

    const QRgb foregroundDefaults[kRoleCount] = {defaults.normalText, kInactiveText, kActiveText,
        kLinkText, kVisitedText, kNegativeText, kNeutralText, kPositiveText};
    for (int role = 0; role < kRoleCount; ++role) {
        mForeground[role] = group.readEntry(
            QLatin1String(kForegroundKeys[role]), QColor::fromRgba(foregroundDefaults[role]));
    }

    // Must be settled before the loop below, which mixes into it.
    mBackground[ZefColorScheme::NormalBackground]
        = group.readEntry(QLatin1String(kBackgroundKeys[ZefColorScheme::NormalBackground]),
            QColor::fromRgba(defaults.normalBackground));
    mBackground[ZefColorScheme::AlternateBackground]
        = group.readEntry(QLatin1String(kBackgroundKeys[ZefColorScheme::AlternateBackground]),
            QColor::fromRgba(defaults.alternateBackground));
    // From ActiveBackground on, each background role has the number of its foreground role.
    for (int role = ZefColorScheme::ActiveBackground; role < kRoleCount; ++role) {
        // With the View defaults, ActiveBackground mixes 61,174,233 into 252,252,252: red becomes
        // 252 - 191 * 0.25 = 204.25, rounded to 204, and blue 247.
        const QColor tinted
            = mixed(mBackground[ZefColorScheme::NormalBackground], mForeground[role], 0.25);
        mBackground[role] = group.readEntry(QLatin1String(kBackgroundKeys[role]), tinted);
    }
}

// The colour group does not change the colours; see the header.
ZefColorScheme::ZefColorScheme(QPalette::ColorGroup, ColorSet set, ZefSharedConfigPtr config)
    : d(new ZefColorSchemePrivate(set, config ? config : ZefSharedConfig::openConfig()))
{ }

// Defaulted here, where ZefColorSchemePrivate is complete, because QSharedDataPointer needs the
// full type to copy and destroy it.
ZefColorScheme::ZefColorScheme(const ZefColorScheme &other) = default;
ZefColorScheme &ZefColorScheme::operator=(const ZefColorScheme &other) = default;
ZefColorScheme::~ZefColorScheme() = default;

QBrush ZefColorScheme::foreground(ForegroundRole role) const
{
    // ForegroundRole(42) or a negative role would index outside the array, so either falls back to
    // the first slot.
    return QBrush(d->mForeground[unsigned(role) < kRoleCount ? role : NormalText]);
}

QBrush ZefColorScheme::background(BackgroundRole role) const
{
    return QBrush(d->mBackground[unsigned(role) < kRoleCount ? role : NormalBackground]);
}
