/*
 * Writes a plain text summary of the economy, one fact per line. A single pass over the map's
 * cached locations gathers the sums, and the lines are then added in a fixed order, followed by
 * those of GetLocationLines and GetTownLines. The stores of the player's seat come last, if there
 * is one. Lines are added to OutLines without clearing it, and the map is only read.
 */
#include "Locations/EconomySummary.h"

#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/MapManager.h"

#include <map>

namespace
{
struct FTotals
{
    const UResourceData* Resource = nullptr;
    int64 Stock = 0;
    int64 Taxes = 0;
};

// Buildings that work today: an unlocked slot with people and a producing building.
int32 CountProducing(const ALocationBase& Location)
{
    int32 Count = 0;
    for (const UProfessionData* Slot : Location.Buildings)
    {
        // A slot that is invalid, locked, empty of people or under repair adds nothing, whatever
        // its list of active buildings says.
        if (!IsValid(Slot) || !Slot->HasBeenUnlocked || Slot->Population <= 0 || Slot->IsRepairing)
        {
            continue;
        }
        // Counts buildings, not slots: a slot with three active buildings of which two have
        // production adds 2.
        for (const int32 Index : Slot->ActiveBuildings)
        {
            Count += Slot->HasProduction(Index) ? 1 : 0;
        }
    }
    return Count;
}

// A castle's level is the number of its castle rows standing.
int32 CastleLevel(const ALocationBase& Location)
{
    const UCastleData* Castle = Location.GetCastle();
    if (!IsValid(Castle))
    {
        // Tells a location without a castle from one whose castle has no row standing, which gives
        // 0. The caller leaves out the negative value.
        return -1;
    }
    int32 Level = 0;
    for (const FDataTableRowHandle& Row : Castle->Castles)
    {
        // Not clamped as in ACastle::GetCastleLevel, so a castle with no rows standing is level 0
        // here and level 1 there.
        Level += Castle->HasBuildingBeenBuiltByName(Row.RowName) ? 1 : 0;
    }
    return Level;
}
} // namespace

void TessaronEconomySummary::GetLines(const AMapManager& Map, const UFamilyBase* PlayerFamily, TArray<FString>& OutLines)
{
    // Keyed by resource index, and std::map iterates in key order, so the resource lines come out
    // in the same order whatever the order of the locations.
    std::map<int32, FTotals> Totals;
    // Uses only the Stock half of FTotals; Taxes stays zero here.
    std::map<int32, FTotals> Consumed;
    int32 Producing = 0;
    int32 Boosted = 0;
    int64 People = 0;
    int64 Gained = 0;
    int64 Lost = 0;
    int64 HappinessSum = 0;
    int32 Centres = 0;
    int32 MonthlyReports = 0;
    int32 TaxCaravansSent = 0;
    int32 Incidents = 0;
    std::map<int32, int32> SafetyTiers;
    int32 ConstructionsStarted = 0;
    int32 ConstructionsCompleted = 0;
    int32 RepairsStarted = 0;
    int32 RepairsCompleted = 0;
    std::map<int32, int32> CastleLevels;
    TArray<FString> CentreLines;
    for (const TWeakObjectPtr<ALocationBase>& Entry : Map.CachedLocations)
    {
        const ALocationBase* Location = Entry.Get();
        // The cache holds weak pointers, so an entry may outlive its location.
        if (!IsValid(Location))
        {
            continue;
        }
        // Both lists go through one loop, and the address of the list decides whether a value
        // counts as stock or as taxes. A resource found in only one of them still gets a line,
        // with zero for the other.
        for (const TArray<FResourceValue>* List : {&Location->Resources, &Location->TaxResources})
        {
            for (const FResourceValue& Value : *List)
            {
                if (!Value.Resource)
                {
                    continue;
                }
                FTotals& Sum = Totals[Value.Resource->Index];
                Sum.Resource = Value.Resource;
                (List == &Location->Resources ? Sum.Stock : Sum.Taxes) += Value.Value;
            }
        }
        if (const auto* Centre = Cast<APopulationCenter>(Location))
        {
            ++Centres;
            MonthlyReports += Centre->MonthlyReports;
            People += Centre->Population;
            Gained += Centre->PopulationGained;
            Lost += Centre->PopulationLost;
            HappinessSum += Centre->Happiness;
            // Collected apart so that these lines can follow the totals, which are not known until
            // the loop ends.
            CentreLines.Add(FString::Printf("population %s: %d (cap %d, gained %d, lost %d)", *Centre->GetName(), Centre->Population,
                                            Centre->GetMaxPopulationPlusMaxOverpopulation(), Centre->PopulationGained, Centre->PopulationLost));
            for (const FResourceValue& Value : Centre->ConsumedResources)
            {
                if (Value.Resource)
                {
                    FTotals& Sum = Consumed[Value.Resource->Index];
                    Sum.Resource = Value.Resource;
                    Sum.Stock += Value.Value;
                }
            }
        }
        // Tested separately from the population center, so a location that passes both casts adds
        // to both groups of figures.
        if (const auto* Fiefdom = Cast<AFiefdom>(Location))
        {
            TaxCaravansSent += Fiefdom->TaxCaravansSent;
            Incidents += Fiefdom->IncidentsSpawned;
            // A fiefdom without safety data is left out of the tiers, so the tier counts can add
            // up to less than the number of fiefdoms.
            if (Fiefdom->SafetyData)
            {
                ++SafetyTiers[Fiefdom->SafetyTier];
            }
        }
        ConstructionsStarted += Location->ConstructionsStarted;
        ConstructionsCompleted += Location->ConstructionsCompleted;
        RepairsStarted += Location->RepairsStarted;
        RepairsCompleted += Location->RepairsCompleted;
        // Locations without a castle gave -1 and are dropped here.
        if (const int32 Level = CastleLevel(*Location); Level >= 0)
        {
            ++CastleLevels[Level];
        }
        Producing += CountProducing(*Location);
        // Counts a location once if its multiplier is anything but zero, so a penalty counts as
        // well as a bonus.
        Boosted += Location->Modifiers.GetMultiplier(EModifierEffectType::ProductionMultiplier) != 0.f ? 1 : 0;
    }
    for (const auto& [Index, Sum] : Totals)
    {
        // Amounts are printed divided by 100, and the division comes after the summing so that
        // remainders are not lost for each location. Two stocks of 150 give 3 this way; divided
        // one by one they would give 2.
        OutLines.Add(FString::Printf("resource %s: stock %lld, taxes %lld", *Sum.Resource->GetName(), static_cast<long long>(Sum.Stock / 100),
                                     static_cast<long long>(Sum.Taxes / 100)));
    }
    for (const auto& [Index, Sum] : Consumed)
    {
        OutLines.Add(FString::Printf("consumed %s: %lld", *Sum.Resource->GetName(), static_cast<long long>(Sum.Stock / 100)));
    }
    OutLines.Add(FString::Printf("population: %lld", static_cast<long long>(People)));
    OutLines.Add(FString::Printf("population gained: %lld", static_cast<long long>(Gained)));
    OutLines.Add(FString::Printf("population lost: %lld", static_cast<long long>(Lost)));
    // Whole-number division drops the fraction: a sum of 205 over three centers prints 68. With no
    // centers it prints 0 instead of dividing by zero.
    OutLines.Add(FString::Printf("average happiness: %lld", static_cast<long long>(Centres > 0 ? HappinessSum / Centres : 0)));
    OutLines.Append(CentreLines);
    OutLines.Add(FString::Printf("monthly reports: %d", MonthlyReports));
    OutLines.Add(FString::Printf("tax caravans sent: %d", TaxCaravansSent));
    // The remainder keeps the index below 7.
    OutLines.Add(FString::Printf("tax caravans arrived: %d", Map.CaravanCounts.Arrived[static_cast<int32>(ECaravanType::Taxes) % 7]));
    OutLines.Add(FString::Printf("taxes that reached overlords: %lld", static_cast<long long>(Map.CaravanCounts.TaxesArrived / 100)));
    OutLines.Add(FString::Printf("incidents: %d", Incidents));
    // A tier gets a line only if some fiefdom has it, lowest first. The castle levels below work
    // the same way.
    for (const auto& [Tier, Count] : SafetyTiers)
    {
        OutLines.Add(FString::Printf("fiefdoms at safety tier %d: %d", Tier, Count));
    }
    OutLines.Add(FString::Printf("producing buildings: %d", Producing));
    OutLines.Add(FString::Printf("locations with a production modifier: %d", Boosted));
    OutLines.Add(FString::Printf("constructions started: %d", ConstructionsStarted));
    OutLines.Add(FString::Printf("constructions completed: %d", ConstructionsCompleted));
    OutLines.Add(FString::Printf("repairs started: %d", RepairsStarted));
    OutLines.Add(FString::Printf("repairs completed: %d", RepairsCompleted));
    for (const auto& [Level, Count] : CastleLevels)
    {
        OutLines.Add(FString::Printf("castles at level %d: %d", Level, Count));
    }
    GetLocationLines(Map, OutLines);
    GetTownLines(Map, OutLines);
    // A missing family or seat ends the summary here, which loses nothing else because these lines
    // are the last.
    const AFiefdom* Seat = IsValid(PlayerFamily) ? PlayerFamily->Fiefdom.Get() : nullptr;
    if (!IsValid(Seat))
    {
        return;
    }
    for (const FResourceValue& Value : Seat->Resources)
    {
        if (Value.Resource)
        {
            // Each entry is divided on its own and not summed, so 250 prints as 2 and a resource
            // listed twice gets two lines.
            OutLines.Add(FString::Printf("player seat %s: %d", *Value.Resource->GetName(), Value.Value / 100));
        }
    }
}
