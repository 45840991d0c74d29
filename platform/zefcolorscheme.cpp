#include "zefcolorscheme.h"

ZefColorScheme::ZefColorScheme() = default;
