/*
 * Keeps one cached settings object for trade scoring, and turns cargo amounts and a family's
 * caravan size into whole units. Cargo amounts are in hundredths, so 250 counts as 2.5 units and
 * rounds up to 3.
 */
#include "Characters/TradeMeter.h"

#include "Families/FamilyBase.h"
#include "GameInstance/ConfigSingleton.h"

#include <cmath>

namespace
{
UTradeMeter* GTradeMeter = nullptr;
}

UTradeMeter* UTradeMeter::GetInstance(UObject* Outer)
{
    return TessaronConfigSingleton::Create(GTradeMeter, Outer);
}

void UTradeMeter::ClearInstance()
{
    TessaronConfigSingleton::Clear(GTradeMeter);
}

UTradeMeter* UTradeMeter::GetCachedInstance()
{
    return GTradeMeter;
}

float UTradeMeter::CalculateCaravanSize(const TArray<FResourceValue>& InResources)
{
    double Units = 0.0;
    for (const FResourceValue& Entry : InResources)
    {
        Units += static_cast<double>(Entry.Value) * 0.01;
    }
    return static_cast<float>(std::floor(Units + 0.5));
}

int32 UTradeMeter::GetMinimumCapacityPerTrip(UFamilyBase* InPlayerFamily)
{
    const UTradeMeter* Settings = GetCachedInstance();
    // Without cached settings or a valid family the minimum is 0, a bar that no non-negative load
    // falls below.
    if (!Settings || !IsValid(InPlayerFamily))
    {
        return 0;
    }
    const double Capacity = static_cast<double>(Settings->MinCapacityPercentage) * InPlayerFamily->GetCaravanSize() * 0.01;
    return static_cast<int32>(std::floor(Capacity + 0.5));
}
