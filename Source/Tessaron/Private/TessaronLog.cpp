/*
 * Provides the single definition behind the LogTessaron category used for logging.
 */
#include "TessaronLog.h"

DEFINE_LOG_CATEGORY(LogTessaron)
