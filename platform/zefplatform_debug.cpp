/*
 * Defines the "zef.platform" logging category, silent below warnings by default.
 */
#include "zefplatform_debug.h"

Q_LOGGING_CATEGORY(ZEFPLATFORM, "zef.platform", QtWarningMsg)
