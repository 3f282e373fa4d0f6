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

void UPopulationGrowth::ClearCachedPopulationGrowth()
{
    TessaronConfigSingleton::Clear(GPopulationGrowth);
}
