/*
 * Declares a shared log category that shows Log severity and above by default.
 */
#pragma once

#include "Logging/Log.h"

DECLARE_LOG_CATEGORY_EXTERN(LogTessaron, Log, All)
