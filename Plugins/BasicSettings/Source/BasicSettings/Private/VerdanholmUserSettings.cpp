/*
 * Restores the engine defaults first, then sets a 60 fps limit.
 */
#include "VerdanholmUserSettings.h"

void UVerdanholmUserSettings::SetToDefaults()
{
    UGameUserSettings::SetToDefaults();
    FrameRateLimit = 60.f;
}
