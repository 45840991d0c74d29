#ifndef ZEFCOLORSCHEME_H
#define ZEFCOLORSCHEME_H

#include "zefplatform_export.h"

/// Placeholder until the colour-scheme layer lands.
class ZEFPLATFORM_EXPORT ZefColorScheme
{
public:
    ZefColorScheme();
};

#endif
