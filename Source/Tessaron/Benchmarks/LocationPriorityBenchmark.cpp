// The resource priorities of sixty fiefdoms with four resources and four professions each, as
// the family AI reads them: recomputed after the caches were emptied, and read from the cache.
#include "Characters/TradeMeter.h"
#include "DataTable.h"
#include "EconomyBenchmarkTypes.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Logging/Log.h"
#include "Map/MapManager.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// Roots a world and a game instance for its lifetime. The resources sit in a global list that the
// constructor refills and the destructor empties, so only one of these structs can be in use at a
// time.
struct FPriorityWorld
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    TArray<ABenchmarkFiefdom*> Fiefdoms;

    explicit FPriorityWorld(int32 Count)
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Error);
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        // The results are not used here; if either object is created on first request, that
        // happens before the timing.
        UDaySettings::GetInstance(GameInstance);
        UTradeMeter::GetInstance(GameInstance);
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/PriorityBenchmark"));
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
        auto* State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        auto* Map = World->SpawnActor<AMapManager>();
        Map->PlayerController = Controller;
        State->StrategyPlayerController = Controller;
        State->TotalDays = FTessaronDate(1000);

        // Emptied first because each resource takes its index from the list's size: Food gets 0,
        // Wealth 1, Wood 2 and Iron 3, equal to their positions.
        GEconomyBenchmarkResources.Empty();
        for (const char* Name : {"Food", "Wealth", "Wood", "Iron"})
        {
            auto* Resource = NewObject<UResourceData>(GameInstance, FName(Name));
            Resource->Index = GEconomyBenchmarkResources.Num();
            Resource->ClampMax = false;
            GEconomyBenchmarkResources.Add(Resource);
        }
        auto* Table = NewObject<UDataTable>(GameInstance, "Buildings");
        // The table needs its row type before a row can be added.
        Table->SetRowStruct(FBuildingSettings::StaticStruct());
        TArray<FDataTableRowHandle> Rows;
        for (UResourceData* Resource : GEconomyBenchmarkResources)
        {
            // One building per resource, already built and making 100 of it, under the resource's
            // own name. The handles in Rows later give each profession its building.
            FBuildingSettings Row;
            Row.StartBuilt = true;
            Row.Production.Production = {FResourceValue{Resource, 100}};
            Table->AddRow(Resource->GetFName(), Row);
            Rows.Add(FDataTableRowHandle{Table, Resource->GetFName()});
        }
        // The index also picks what a fiefdom has in stock: fiefdom 6 gets resource 6 % 4 = 2,
        // Wood, and among sixty each resource falls to fifteen.
        for (int32 Index = 0; Index < Count; ++Index)
        {
            auto* Family = NewObject<UFamilyBase>(GameInstance);
            Family->FamilyData = NewObject<UFamilyData>(GameInstance);
            // Gives the tax table an entry for the authority the family starts with, so a lookup
            // by that value finds a rate.
            Family->AuthorityTaxing.Add(Family->CrownAuthority, 0.1f);
            ABenchmarkFiefdom* Fiefdom = World->SpawnActor<ABenchmarkFiefdom>();
            Fiefdom->OwnerFamilyBase = Family;
            // Grows by 3 with each profession below and ends at 4 * 3 = 12, the sum of the slots'
            // populations. The two have to be kept in step by hand.
            Fiefdom->Population = 0;
            for (const FDataTableRowHandle& Row : Rows)
            {
                auto* Slot = NewObject<UProfessionData>(Fiefdom);
                // A component made with NewObject on a spawned actor has to be attached to its
                // owner's list and registered explicitly.
                Fiefdom->AddOwnedComponent(Slot);
                Slot->RegisterComponent();
                Slot->Buildings = {Row};
                Slot->Population = 3;
                Slot->DefaultMaxPopulation = 3;
                Slot->HasBeenUnlocked = true;
                // An unpaid wage tier: the workers cost nothing and are content.
                Slot->HappinessResources = {FHappinessValue{FResourceValue{GEconomyBenchmarkResources[1], 0}, 1.f}};
                Fiefdom->Population += 3;
            }
            // Runs once all four professions are in place and before the stock is set, so it sees
            // the whole fiefdom and cannot overwrite the stock.
            Fiefdom->Initialize(Map);
            // Some stock, so surpluses count too.
            Fiefdom->SetResource(GEconomyBenchmarkResources[Index % 4], 5000, 1.f, true);
            Fiefdoms.Add(Fiefdom);
        }
    }

    ~FPriorityWorld()
    {
        // The world is cleaned up while it is still rooted. The global list is emptied before the
        // collection, so it holds no pointers to resources that are freed there.
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        GEconomyBenchmarkResources.Empty();
        CollectGarbage();
    }

    // Asks each fiefdom for its weights and adds up the totals, which gives the caller one value
    // to keep the work from being optimized away. Weights and Total start empty for each fiefdom,
    // so nothing carries over.
    float Weigh(bool Uncached)
    {
        float Sum = 0.f;
        for (ABenchmarkFiefdom* Fiefdom : Fiefdoms)
        {
            if (Uncached)
            {
                // Emptying the caches happens inside the timed pass, so the uncached figure
                // includes its cost.
                Fiefdom->InvalidateResourceCaches();
            }
            TMap<UResourceData*, float> Weights;
            float Total = 0.f;
            Fiefdom->CalculateResourcePriorityWeights(Weights, Total);
            Sum += Total;
        }
        return Sum;
    }
};

void BM_ResourcePriorities(benchmark::State& Bench)
{
    FPriorityWorld Priorities(60);
    // Argument 1 empties the caches before each reading and argument 0 leaves them alone. The
    // cached run has no pass ahead of the loop, so its first iteration may still have to fill
    // them.
    const bool Uncached = Bench.range(0) != 0;
    for (auto _ : Bench)
    {
        benchmark::DoNotOptimize(Priorities.Weigh(Uncached));
    }
    Bench.counters["fiefdoms"] = Priorities.Fiefdoms.Num();
}
BENCHMARK(BM_ResourcePriorities)->ArgName("uncached")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace
