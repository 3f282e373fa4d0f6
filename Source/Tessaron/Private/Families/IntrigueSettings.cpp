/*
 * Creates the shared settings on first use, roots them because a static pointer does not prevent
 * garbage collection, then loads their config.
 */
#include "Families/IntrigueSettings.h"

#include "ObjectConfig.h"
#include "UObject/UObjectGlobals.h"

UIntrigueSettings* UIntrigueSettings::GetIntrigueSettings()
{
    static UIntrigueSettings* Settings = nullptr;
    if (!Settings)
    {
        Settings = NewObject<UIntrigueSettings>(GetTransientPackage(), "IntrigueSettings");
        Settings->AddToRoot();
        FObjectConfig::LoadConfig(Settings);
    }
    return Settings;
}
