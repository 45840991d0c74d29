// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficoneffect.h"
#include "core/zeficonthemes_debug.h"
#include "core/zeficonvocabulary_p.h"
#include "render/zeficoneffect_p.h"

#include <zefcolorscheme.h>
#include <zefconfig.h>

namespace {

// Keeps an effect with its strength, colours and transparency for each icon group and state, and
// applies it to pictures. init() fills these slots from presets, then from the settings. The
// apply() overloads taking a group and state look up a slot and pass it to those taking explicit
// values; pixmaps are converted to QImage there unless the effect is NoEffect. fingerprint()
// condenses a slot into a string for cache keys and keeps it until init() runs again. kEffectNames
// is indexed by effect value, so its order must follow the enum.
constexpr const char *kEffectNames[ZefIconEffect::LastEffect]
    = {"none", "togray", "colorize", "togamma", "desaturate", "tomonochrome"};

// The effect of a settings name, or -1 for a missing or unknown one.
int effectFromName(const QString &name)
{
    for (int effect = 0; effect < ZefIconEffect::LastEffect; ++effect) {
        if (name == QLatin1String(kEffectNames[effect]))
            return effect;
    }
    return -1;
}

// Warns and returns false for a state or group out of range, examining the state first.
bool checkSlot(int group, int state)
{
    return zefCheckState(state)
        && zefCheckGroup(group, ZefGroupRange::ThemeGroups, QtWarningMsg, ZefGroupText::Numbered);
}

bool checkEffect(int effect)
{
    if (effect >= ZefIconEffect::LastEffect) {
        qCWarning(ZEFICONTHEMES) << "Invalid icon effect:" << effect
                                 << ", should be one of ZefIconLoader::Effects";
        return false;
    }
    return true;
}

QColor viewBackground()
{
    return ZefColorScheme(QPalette::Active, ZefColorScheme::View, ZefSharedConfigPtr())
        .background(ZefColorScheme::NormalBackground)
        .color();
}

} // namespace

ZefIconEffectPrivate::ZefIconEffectPrivate()
{
    // Covers all states, SelectedState included. The presets and the settings loop stop before
    // that one, so it keeps the NoEffect given here.
    for (int group = 0; group < ZefIconLoader::LastGroup; ++group) {
        for (int state = 0; state < ZefIconLoader::LastState; ++state) {
            mEffect[group][state] = ZefIconEffect::NoEffect;
            mValue[group][state] = 0.0f;
            mTrans[group][state] = false;
        }
    }
}

void ZefIconEffectPrivate::setPresets(int group)
{
    const bool activeGamma = group == ZefIconLoader::Desktop || group == ZefIconLoader::Panel;
    struct Preset
    {
        int effect;
        float value;
        QColor color;
        bool trans;
    };
    // Indexed by state value, with three rows for the states before SelectedState. The loop below
    // must stop there, as a further state would read past the end.
    const Preset presets[] = {
        {ZefIconEffect::NoEffect, 1.0f, QColor(144, 128, 248), false},
        {activeGamma ? ZefIconEffect::ToGamma : ZefIconEffect::NoEffect, activeGamma ? 0.7f : 1.0f,
            QColor(169, 156, 255), false},
        {ZefIconEffect::ToGray, 1.0f, QColor(34, 202, 0), true},
    };
    for (int state = ZefIconLoader::DefaultState; state < ZefIconLoader::SelectedState; ++state) {
        mEffect[group][state] = presets[state].effect;
        mValue[group][state] = presets[state].value;
        mColor[group][state] = presets[state].color;
        mColor2[group][state] = QColor(0, 0, 0);
        mTrans[group][state] = presets[state].trans;
    }
}

ZefIconEffect::ZefIconEffect()
    : d(new ZefIconEffectPrivate)
{
    init();
}

ZefIconEffect::~ZefIconEffect() = default;

void ZefIconEffect::init()
{
    const ZefSharedConfigPtr config = ZefSharedConfig::openConfig();
    for (int group = 0; group < ZefIconLoader::LastGroup; ++group) {
        // A fingerprint left from the old settings would let cache keys of different effects
        // collide.
        for (QString &key : d->mKey[group])
            key.clear();
        // Presets are written for the whole group first, so a repeated init() also drops values
        // that earlier settings had put there.
        d->setPresets(group);
        const ZefConfigGroup cg(
            config, QLatin1String(zefGroupNames[group]) + QLatin1String("Icons"));
        for (int state = ZefIconLoader::DefaultState; state < ZefIconLoader::SelectedState;
             ++state) {
            const QString prefix = QLatin1String(zefStateNames[state]);
            const int effect
                = effectFromName(cg.readEntry(prefix + QLatin1String("Effect"), QString()));
            // The preset stays whole: without a known effect name, the value, colour and
            // transparency keys of this state are not read either.
            if (effect < 0)
                continue;
            // A named effect reads its other keys with plain defaults, not with the presets.
            d->mEffect[group][state] = effect;
            // With an effect key of "togray" and no value key, the strength becomes 0.0 even where
            // the preset had 1.0.
            d->mValue[group][state] = float(cg.readEntry(prefix + QLatin1String("Value"), 0.0));
            d->mColor[group][state] = cg.readEntry(prefix + QLatin1String("Color"), QColor());
            d->mColor2[group][state] = cg.readEntry(prefix + QLatin1String("Color2"), QColor());
            d->mTrans[group][state]
                = cg.readEntry(prefix + QLatin1String("SemiTransparent"), false);
        }
    }
}

bool ZefIconEffect::hasEffect(int group, int state) const
{
    // Out-of-range arguments give false silently here, while the apply() overloads for a group and
    // state warn through checkSlot().
    if (!zefIsThemeGroup(group) || !zefIsIconState(state))
        return false;
    return d->mEffect[group][state] != NoEffect;
}

QString ZefIconEffect::fingerprint(int group, int state) const
{
    if (!zefIsThemeGroup(group) || !zefIsIconState(state))
        return QString();
    QString &cached = d->mKey[group][state];
    // A finished fingerprint has at least three parts and is never empty, so an empty string can
    // stand for one not computed yet.
    if (!cached.isEmpty())
        return cached;

    const int effect = d->mEffect[group][state];
    QStringList parts
        = {QString::number(effect), QString::number(double(d->mValue[group][state]), 'g', 6),
            QLatin1String(d->mTrans[group][state] ? "trans" : "notrans")};
    // Colours enter the key only for effects that use them, so slots differing in an unused colour
    // share cached pictures. A "togray" slot at strength 1.0 with transparency gives "1:1:trans".
    if (effect == Colorize || effect == ToMonochrome)
        parts << d->mColor[group][state].name();
    if (effect == ToMonochrome)
        parts << d->mColor2[group][state].name();
    cached = parts.join(QLatin1Char(':'));
    return cached;
}

QImage ZefIconEffect::apply(const QImage &image, int group, int state) const
{
    // A bad slot gives the picture back unchanged; the check also guards the array accesses below.
    if (!checkSlot(group, state))
        return image;
    return apply(image, d->mEffect[group][state], d->mValue[group][state], d->mColor[group][state],
        d->mColor2[group][state], d->mTrans[group][state]);
}

QImage ZefIconEffect::apply(const QImage &image, int effect, float value, const QColor &col,
    const QColor &col2, bool trans) const
{
    // A shared copy that the effects change in place. QImage detaches on writing, so the caller's
    // picture keeps its pixels.
    QImage result = image;
    if (!checkEffect(effect))
        return result;
    // Settings may hold any number; a strength of 1.7 is applied as 1.0 and -0.5 as 0.0.
    value = qBound(0.0f, value, 1.0f);
    switch (effect) {
    case ToGray:
        toGray(result, value);
        break;
    case Colorize:
        colorize(result, col, value);
        break;
    case ToGamma:
        toGamma(result, value);
        break;
    case DeSaturate:
        deSaturate(result, value);
        break;
    case ToMonochrome:
        toMonochrome(result, col, col2, value);
        break;
    // NoEffect ends here, but the transparency step below still applies to it.
    default:
        break;
    }
    if (trans)
        semiTransparent(result);
    return result;
}

QImage ZefIconEffect::apply(
    const QImage &image, int effect, float value, const QColor &col, bool trans) const
{
    // Just ToMonochrome uses the second colour, yet the view background is looked up on each call,
    // whatever the effect. Callers with many pictures can pass a colour of their own.
    return apply(image, effect, value, col, viewBackground(), trans);
}

QPixmap ZefIconEffect::apply(const QPixmap &pixmap, int group, int state) const
{
    if (!checkSlot(group, state))
        return pixmap;
    return apply(pixmap, d->mEffect[group][state], d->mValue[group][state], d->mColor[group][state],
        d->mColor2[group][state], d->mTrans[group][state]);
}

QPixmap ZefIconEffect::apply(const QPixmap &pixmap, int effect, float value, const QColor &col,
    const QColor &col2, bool trans) const
{
    // Unlike the QImage overload, which returns its input for an effect out of range, this one
    // returns a null pixmap.
    if (!checkEffect(effect))
        return QPixmap();
    // With no effect to compute, the round trip through QImage is skipped and transparency is
    // applied to the pixmap itself.
    if (effect == NoEffect) {
        QPixmap result = pixmap;
        if (trans)
            semiTransparent(result);
        return result;
    }
    // Transparency needs an alpha channel to write to, and toImage() may give an opaque format for
    // a pixmap without one.
    const QImage image = trans ? zefImageWithAlpha(pixmap) : pixmap.toImage();
    return QPixmap::fromImage(apply(image, effect, value, col, col2, trans));
}

QPixmap ZefIconEffect::apply(
    const QPixmap &pixmap, int effect, float value, const QColor &col, bool trans) const
{
    return apply(pixmap, effect, value, col, viewBackground(), trans);
}
