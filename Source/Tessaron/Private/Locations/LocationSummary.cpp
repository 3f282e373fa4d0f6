/*
 * Condenses the state of the map into text lines for an economy report. One pass over the cached
 * locations adds up mines, king nodes, resource needs and garrisons; the lines follow afterwards
 * in a fixed order. The checks in the pass are independent, so one location can count towards
 * several totals. The pass also picks up the game instance through which the caravans are read at
 * the end.
 */
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/EconomySummary.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"

#include <map>
#include <tuple>

void TessaronEconomySummary::GetLocationLines(const AMapManager& Map, TArray<FString>& OutLines)
{
    int32 Mines = 0;
    int32 MineDeliveries = 0;
    // Stocks are summed in hundredths and divided once when printed, so fractions of several
    // places add up: two stocks of 50 make 1 unit instead of 0.
    int64 MineStock = 0;
    int32 GarrisonUnits = 0;
    int32 Garrisons = 0;
    int64 KingStock = 0;
    const UTessaron_GameInstance* Game = nullptr;
    // Resource index -> (resource, seats short of it, seats with a surplus of it).
    std::map<int32, std::tuple<const UResourceData*, int32, int32>> Needs;
    // Adds one seat for each listed resource, on the side chosen by Short. Indexing the map
    // creates a zeroed entry at first sight, and its ordering by index fixes the order of the
    // printed lines.
    const auto Count = [&Needs](const TArray<UResourceData*>& Resources, bool Short)
    {
        for (const UResourceData* Resource : Resources)
        {
            auto& [Named, Shortages, Surpluses] = Needs[Resource->Index];
            Named = Resource;
            ++(Short ? Shortages : Surpluses);
        }
    };
    for (const TWeakObjectPtr<ALocationBase>& Entry : Map.CachedLocations)
    {
        const ALocationBase* Location = Entry.Get();
        if (!IsValid(Location))
        {
            continue;
        }
        if (const auto* Mine = Cast<AProductionLocation>(Location))
        {
            ++Mines;
            MineDeliveries += Mine->DeliveriesHome;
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
        if (Location->IsA<AFiefdom>() && Location->GetLiveOwnerFamily())
        {
            TArray<UResourceData*> Resources;
            Location->GetResourcesShortage(Resources, false);
            Count(Resources, true);
            Location->GetResourcesSurplus(Resources, false);
            Count(Resources, false);
        }
        const UFamilyBase* Owner = Location->GetLiveOwnerFamily();
        const UTessaron_GameInstance* Instance = Location->GetOwningGameInstance();
        // The first instance found is kept; it stays null if no location has one.
        Game = Game ? Game : Instance;
        // Units are counted only at the location that is its owner's Fiefdom, so a family holding
        // several locations is not counted once for each of them.
        if (Owner && Instance && Owner->Fiefdom.Get() == Location)
        {
            const int32 Units = Instance->GetMilitaryUnitsNative(Owner->FamilyData, nullptr, true, false);
            GarrisonUnits += Units;
            Garrisons += Units > 0 ? 1 : 0;
        }
    }
    OutLines.Add(FString::Printf("mines: %d, stock waiting for the next load home %lld", Mines, static_cast<long long>(MineStock / 100)));
    OutLines.Add(FString::Printf("mine deliveries: %d", MineDeliveries));
    OutLines.Add(FString::Printf("garrisons: %d seats, %d units", Garrisons, GarrisonUnits));
    for (const auto& [Index, Need] : Needs)
    {
        const auto& [Resource, Shortages, Surpluses] = Need;
        OutLines.Add(FString::Printf("seats short of %s: %d, with a surplus: %d", *Resource->GetName(), Shortages, Surpluses));
    }
    // Incidents raise outlaw bands; they stay on the map until beaten.
    int32 Bands = 0;
    // Without a game instance an empty list is walked and the line reports 0 bands.
    for (const UCaravanBase* Caravan : Game ? Game->Caravans : TArray<UCaravanBase*>())
    {
        const UFamilyBase* Family = IsValid(Caravan) ? Caravan->Family.Get() : nullptr;
        // The conditional applies to the whole chain of conditions, so the band count rises by 1
        // when all of them hold.
        Bands += Family && Family->IsBandits() && Caravan->CaravanType == ECaravanType::Army ? 1 : 0;
    }
    OutLines.Add(FString::Printf("outlaw bands: %d", Bands));
    OutLines.Add(FString::Printf("king node stock: %lld", static_cast<long long>(KingStock / 100)));
}
