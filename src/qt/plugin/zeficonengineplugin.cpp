#include "zeficonengineplugin.h"

#include "zeficonengine.h"
#include "zeficonloader.h"

QIconEngine *ZefIconEnginePlugin::create(const QString &filename)
{
    return new ZefIconEngine(filename, ZefIconLoader::global());
}
