#include "Locations/LocationBase.h"

#include "Locations/ProfessionData.h"

void ALocationBase::OnCreatedSiegeDefenderArmy()
{
    CanCreateSiegeDefenderArmy = false;
}

bool ALocationBase::GetProfessionsCallable(TArray<UProfessionData*>& OutBuildings, bool OnlyUnlocked, bool OnlyBuilt, bool OnlyWithPopulation)
{
    OutBuildings.Reset();
    return false;
}
