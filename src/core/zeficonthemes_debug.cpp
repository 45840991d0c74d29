#include "core/zeficonthemes_debug.h"

Q_LOGGING_CATEGORY(ZEFICONTHEMES, "zef.iconthemes", QtWarningMsg)
