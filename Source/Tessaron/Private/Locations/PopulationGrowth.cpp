/*
 * Shares one UPopulationGrowth through a global pointer that is created and cleared explicitly;
 * while none is cached, the getter loads a fresh object from config on each call and does not
 * store it.
 */
#include "Locations/PopulationGrowth.h"

#include "GameInstance/ConfigSingleton.h"

namespace
{
UPopulationGrowth* GPopulationGrowth = nullptr;
}

UPopulationGrowth* UPopulationGrowth::CreateCachedPopulationGrowth(UObject* Outer)
{
    return TessaronConfigSingleton::Create(GPopulationGrowth, Outer);
}

UPopulationGrowth* UPopulationGrowth::GetPopulationGrowth(UObject* Outer)
{
    if (GPopulationGrowth)
    {
        return GPopulationGrowth;
    }
    UPopulationGrowth* Fresh = NewObject<UPopulationGrowth>(Outer);
    FObjectConfig::LoadConfig(Fresh);
    return Fresh;
}

void UPopulationGrowth::ClearCachedPopulationGrowth()
{
    TessaronConfigSingleton::Clear(GPopulationGrowth);
}
