// Choosing an overseer for one profession of a ten-profession centre among twenty members of the
// owning family: each candidate's happiness is simulated over the centre's consumption.
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "DataTable.h"
#include "EconomyBenchmarkTypes.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/PopulationGrowth.h"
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
// Builds a complete small economy, times only the FindBestOverseer call, and takes everything down
// again. The benchmark library may call this function several times while it settles on an
// iteration count, so nothing may be left behind in the globals and caches it touches.
void BM_FindBestOverseer(benchmark::State& Bench)
{
    FLog::SetConsoleVerbosity(ELogVerbosity::Error);
    auto* GameInstance = NewObject<UTessaron_GameInstance>();
    GameInstance->AddToRoot();
    UDaySettings::GetInstance(GameInstance);
    UPopulationGrowth* Growth = UPopulationGrowth::CreateCachedPopulationGrowth(GameInstance);
    Growth->PopulationGrowthPerHappinessLevel = {-3, -1, 1, 3, 5};
    UWorld* World = UWorld::CreateWorld(GameInstance, "/Game/Maps/OverseerBenchmark");
    World->AddToRoot();
    World->OwningGameInstance = GameInstance;
    auto* State = World->SpawnActor<ATessaron_GameState>();
    World->SetGameState(State);
    auto* Controller = World->SpawnActor<AStrategyPlayerController>();
    auto* Map = World->SpawnActor<AMapManager>();
    Map->PlayerController = Controller;
    State->StrategyPlayerController = Controller;
    State->TotalDays = FTessaronDate(1000);

    // This array is global and outlives the call, so it is emptied here and again at the end. The
    // resources are added in index order, which keeps Resource->Index equal to the position in the
    // array.
    GEconomyBenchmarkResources.Empty();
    for (int32 Index = 0; Index < 4; ++Index)
    {
        auto* Resource = NewObject<UResourceData>(GameInstance, FName(FString::Printf("Resource%d", Index)));
        Resource->Index = Index;
        GEconomyBenchmarkResources.Add(Resource);
    }
    UResourceData* Food = GEconomyBenchmarkResources[0];
    UResourceData* Wealth = GEconomyBenchmarkResources[1];
    auto* Table = NewObject<UDataTable>(GameInstance, "Buildings");
    // The row type has to be set before AddRow, because the table stores its rows as that struct.
    Table->SetRowStruct(FBuildingSettings::StaticStruct());
    FBuildingSettings Row;
    Row.StartBuilt = true;
    // One farm yields 100 food and requires 50 of resource 2; that resource is given no stock in
    // this setup.
    Row.Production.Production = {FResourceValue{Food, 100}};
    Row.Production.Requirements = {FResourceValue{GEconomyBenchmarkResources[2], 50}};
    Row.Upgrading.MaxFiefdomPopulationIncrease = 10;
    Table->AddRow("Farm", Row);

    auto* Family = NewObject<UFamilyBase>(GameInstance, "Owners");
    Family->FamilyData = NewObject<UFamilyData>(GameInstance, "Owners_Data");
    Family->GameInstance = GameInstance;
    Family->GameState = State;
    GameInstance->Families.Add(Family);
    ABenchmarkFiefdom* Centre = World->SpawnActor<ABenchmarkFiefdom>();
    Centre->OwnerFamilyBase = Family;
    // Starts at zero because each slot below adds its own 5 people, which brings the centre to 50
    // and keeps its total equal to the sum of its professions.
    Centre->Population = 0;
    TArray<UProfessionData*> Slots;
    for (int32 Index = 0; Index < 10; ++Index)
    {
        auto* Slot = NewObject<UProfessionData>(Centre, FName(FString::Printf("Slot%d", Index)));
        Centre->AddOwnedComponent(Slot);
        Slot->RegisterComponent();
        // The handle finds its row by name, so "Farm" must match the name passed to AddRow.
        Slot->Buildings = {FDataTableRowHandle{Table, "Farm"}};
        Slot->Population = 5;
        Slot->DefaultMaxPopulation = 5;
        Slot->HasBeenUnlocked = true;
        // Gives each slot a priority of its own, 0 to 9, so there are no ties among the ten.
        Slot->HappinessPriority = Index;
        // Across the ten slots the listed needs add up to 100 wealth and 500 food, against stocks
        // of 300 and 2,000 set below.
        Slot->HappinessResources = {FHappinessValue{FResourceValue{Wealth, 10}, 1.f}};
        Slot->FoodResources = {FResourceValue{Food, 50}};
        Centre->Population += 5;
        Slots.Add(Slot);
    }
    // Runs after all ten slots are attached and registered, so the centre already has its
    // professions when it initialises.
    Centre->Initialize(Map);
    Centre->GameInstance = GameInstance;
    Centre->SetResource(Food, 2000, 1.f, true);
    Centre->SetResource(Wealth, 300, 1.f, true);

    auto* Data = NewObject<UCharacterData>(GameInstance);
    Data->GameplayClass = UCharacterBase::StaticClass();
    TArray<UCharacterBase*> Candidates;
    for (int32 Index = 0; Index < 20; ++Index)
    {
        // The birthday set next is today minus the adult age in days, so each member is exactly at
        // the adult age. Both figures come from the day settings, so the members stay adults if
        // those change.
        UCharacterBase* Member = GameInstance->CreateCharacter(Data, Controller, FString::Printf("Member%d", Index), Family, 0, ETextGender::Masculine, false);
        // Grown up, so that every member is weighed rather than turned away as a child.
        Member->Birthday.DateInDays = Member->GetToday() - UDaySettings::GetGameplay_AdultAge(Member) * UDaySettings::GetDaysInYear(Member);
        Candidates.Add(Member);
    }
    for (auto _ : Bench)
    {
        // Asks for slot 5, in the middle of the priorities, with the same twenty candidates in
        // each iteration. DoNotOptimize keeps the unused result from letting the call be dropped.
        benchmark::DoNotOptimize(Slots[5]->FindBestOverseer(Candidates, true, nullptr, nullptr, true));
    }
    Bench.counters["candidates"] = Candidates.Num();

    // The order matters: the world is shut down first, then the roots, the global array and the
    // growth cache let go of their objects, and only then does the collection run, so that it can
    // reclaim them before the next call.
    World->CleanupWorld(EEndPlayReason::Quit);
    World->RemoveFromRoot();
    GameInstance->RemoveFromRoot();
    GEconomyBenchmarkResources.Empty();
    UPopulationGrowth::ClearCachedPopulationGrowth();
    CollectGarbage();
}
BENCHMARK(BM_FindBestOverseer)->Unit(benchmark::kMicrosecond);
} // namespace
