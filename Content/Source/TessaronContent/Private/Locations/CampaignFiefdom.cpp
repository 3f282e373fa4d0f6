/*
 * Places a band of bandits in the province of a seat that has a live owner family. It picks a camp
 * node, creates a bandit family, draws up the units and then spawns the army with them.
 */
#include "Locations/CampaignFiefdom.h"

#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPlayerController.h"

void ACampaignFiefdom::SpawnIncident_Implementation()
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    const UFamilyBase* Owner = GetLiveOwnerFamily();
    if (!Instance || !Owner)
    {
        return;
    }
    // A band needs a road into the seat's province; without one the incident passes.
    ANodeBase* Camp = GetRandomNodeInSameProvince(false, false, false, false);
    UFamilyBase* Bandits = Instance->CreateFamilyOfType(Owner->Controller.Get(), EFamilyType::Bandits);
    TArray<UMilitaryUnitData*> Units;
    UMaterialInterface* Icon = nullptr;
    // The composition is asked for last, when camp and family are known to exist, and it fills
    // Units and Icon for the spawn below.
    if (!Camp || !IsValid(Bandits) || !UFamilyBase::GetBanditArmyComposition(BanditArmies, IncidentBanditsSize, EBanditsType::Default, Units, Icon))
    {
        return;
    }
    Bandits->SpawnIncidentArmy(Camp, Units, LeaderAgeMin, LeaderAgeMax, ETextGender::Masculine, Icon);
}
