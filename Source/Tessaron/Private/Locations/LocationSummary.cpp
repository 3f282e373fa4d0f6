#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/EconomySummary.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"

void TessaronEconomySummary::GetLocationLines(const AMapManager& Map, TArray<FString>& OutLines)
{
    int32 Mines = 0;
    int64 MineStock = 0;
    int32 GarrisonUnits = 0;
    int32 Garrisons = 0;
    int64 KingStock = 0;
    for (const TWeakObjectPtr<ALocationBase>& Entry : Map.CachedLocations)
    {
        const ALocationBase* Location = Entry.Get();
        if (!IsValid(Location))
        {
            continue;
        }
        if (Location->IsA<AProductionLocation>())
        {
            ++Mines;
            for (const FResourceValue& Value : Location->Resources)
            {
                MineStock += Value.Value;
            }
        }
        if (Location->IsA<AKingNode>())
        {
            for (const FResourceValue& Value : Location->Resources)
            {
                KingStock += Value.Value;
            }
        }
        const UFamilyBase* Owner = Location->GetLiveOwnerFamily();
        const UTessaron_GameInstance* Instance = Location->GetOwningGameInstance();
        if (Owner && Instance && Owner->Fiefdom.Get() == Location)
        {
            const int32 Units = Instance->GetMilitaryUnitsNative(Owner->FamilyData, nullptr, true, false);
            GarrisonUnits += Units;
            Garrisons += Units > 0 ? 1 : 0;
        }
    }
    OutLines.Add(FString::Printf("mines: %d, stock waiting for the next load home %lld", Mines, static_cast<long long>(MineStock / 100)));
    OutLines.Add(FString::Printf("garrisons: %d seats, %d units", Garrisons, GarrisonUnits));
    OutLines.Add(FString::Printf("king node stock: %lld", static_cast<long long>(KingStock / 100)));
}
