// One in-game day of every location, as the campaign clock announces it: the default campaign's
// twelve seats with their castle, farmers, woodcutters and merchants, who eat and are paid, a
// mine worked from one seat and two hidden locations, then ten such copies (the size of the
// ten-copy map), also with every castle putting up a tower all the while. And the choice of an overseer for a ten-profession centre among twenty.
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
#include <cstdlib>

namespace
{
// With the mine and the two hidden locations this makes 15 locations per copy.
constexpr int32 SeatsPerCopy = 12;

// A complete economy whose constructor works in a fixed order: resources, building table,
// locations with their profession slots, initialization, and last the towers. Only one may exist
// at a time, because the resource list and the cached population growth are global: a second
// constructor would replace the list, and either destructor empties both.
struct FEconomyWorld
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    int32 Locations = 0;
    // Every seat's castle in order of creation, filled whether or not anything is being built.
    TArray<UProfessionData*> Builders;

    // Copies must be at least 1 for the benchmarks that read Builders[0].
    explicit FEconomyWorld(int32 Copies, bool Constructing = false)
    {
        // Keeps lesser messages off the console, where printing them would add to the measured
        // day. The setting isn't put back by the destructor.
        FLog::SetConsoleVerbosity(ELogVerbosity::Error);
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        UDaySettings::GetInstance(GameInstance);
        // Kept by the game instance in a campaign.
        UPopulationGrowth::CreateCachedPopulationGrowth(GameInstance)->PopulationGrowthPerHappinessLevel = {-3, -1, 1, 3, 5};
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/EconomyBenchmark%d", Copies));
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        auto* Map = World->SpawnActor<AMapManager>();
        Map->PlayerController = Controller;
        State->StrategyPlayerController = Controller;
        // Day() counts on from this date.
        State->TotalDays = FTessaronDate(1000);

        const char* Names[] = {"Food", "Wealth", "Wood", "Iron"};
        GEconomyBenchmarkResources.Empty();
        for (int32 Index = 0; Index < 4; ++Index)
        {
            auto* Resource = NewObject<UResourceData>(GameInstance, FName(Names[Index]));
            // A resource's index equals its place in the global list, and the four pointers taken
            // below rely on the same order as Names.
            Resource->Index = Index;
            Resource->ClampMax = false;
            GEconomyBenchmarkResources.Add(Resource);
        }
        UResourceData* Food = GEconomyBenchmarkResources[0];
        UResourceData* Wealth = GEconomyBenchmarkResources[1];
        UResourceData* Wood = GEconomyBenchmarkResources[2];
        UResourceData* Iron = GEconomyBenchmarkResources[3];
        auto* Table = NewObject<UDataTable>(GameInstance, "Buildings");
        Table->SetRowStruct(FBuildingSettings::StaticStruct());
        // Adds a finished building to the table and returns a handle made of table and row name.
        // As the handle finds its row by name, later changes to that row reach every slot that
        // uses it.
        const auto AddRow = [Table](const char* Name, TArray<FResourceValue> Output, TArray<FResourceValue> Inputs, bool Away) {
            FBuildingSettings Row;
            Row.StartBuilt = true;
            Row.Production.Production = std::move(Output);
            Row.Production.Requirements = std::move(Inputs);
            Row.Upgrading.ProductionInProductionLocation = Away;
            Table->AddRow(FName(Name), Row);
            return FDataTableRowHandle{Table, FName(Name)};
        };
        const FDataTableRowHandle Keep = AddRow("Keep", {}, {}, false);
        Table->FindRow<FBuildingSettings>("Keep", FString())->Upgrading.MaxFiefdomPopulationIncrease = 20;
        const FDataTableRowHandle Tower = AddRow("Tower", {}, {}, false);
        // Unlike the other rows the tower must start unbuilt, or there would be nothing to put up.
        Table->FindRow<FBuildingSettings>("Tower", FString())->StartBuilt = false;
        // Never done while the benchmark runs.
        Table->FindRow<FBuildingSettings>("Tower", FString())->Upgrading.BuildingWorkTime.Value = 1 << 30;
        const FDataTableRowHandle Farm = AddRow("Farm", {FResourceValue{Food, 100}}, {}, false);
        const FDataTableRowHandle Lodge = AddRow("Lodge", {FResourceValue{Wood, 100}}, {}, false);
        // The only building with an input: it uses up wood, which the lodge of the same seat
        // produces, and yields wealth, which the workers are paid in.
        const FDataTableRowHandle Stall = AddRow("Stall", {FResourceValue{Wealth, 100}}, {FResourceValue{Wood, 100}}, false);
        // The only row marked as producing in another location, so its slot needs a
        // ProductionLocation.
        const FDataTableRowHandle Pit = AddRow("Pit", {FResourceValue{Iron, 100}}, {}, true);

        // One lord is shared by all copies.
        auto* Lord = NewObject<UFamilyBase>(GameInstance, "Lord");
        Lord->FamilyData = NewObject<UFamilyData>(GameInstance, "Lord_Data");
        // Creates a profession slot as a component of the location, with one building and as many
        // workers as it may hold, so it starts full. It has to run before the location's
        // Initialize, which is called once all slots are in place.
        const auto AddSlot = [Food, Wealth](ALocationBase* Location, UClass* Class, const char* Name, const FDataTableRowHandle& Row, int32 Workers) {
            auto* Slot = NewObject<UProfessionData>(Location, Class, FName(Name));
            Location->AddOwnedComponent(Slot);
            Slot->RegisterComponent();
            Slot->Buildings = {Row};
            Slot->Population = Workers;
            Slot->DefaultMaxPopulation = Workers;
            Slot->HasBeenUnlocked = true;
            // A slot without workers gets no wages and no food to ask for, as with the castle when
            // nothing is built.
            if (Workers > 0)
            {
                Slot->HappinessResources = {FHappinessValue{FResourceValue{Wealth, 10}, 1.f}};
                Slot->FoodResources = {FResourceValue{Food, 50}};
            }
            // The seat holds its slots' people.
            if (auto* Centre = Cast<APopulationCenter>(Location))
            {
                // Adds up to 4 + 3 + 2 = 9 people in an ordinary seat and 12 in the one with
                // miners, plus 2 builders if there is construction. The sum is right only because
                // the seat's population is set to 0 before its first slot.
                Centre->Population += Workers;
            }
            return Slot;
        };
        TArray<ALocationBase*> All;
        for (int32 Copy = 0; Copy < Copies; ++Copy)
        {
            // Spawned before the seats because the miners of seat 0 point to it.
            ABenchmarkMine* Mine = World->SpawnActor<ABenchmarkMine>();
            for (int32 Seat = 0; Seat < SeatsPerCopy; ++Seat)
            {
                auto* Family = NewObject<UFamilyBase>(GameInstance);
                Family->FamilyData = NewObject<UFamilyData>(GameInstance);
                // The first seat of each copy has no overlord, the other eleven answer to the
                // lord.
                Family->Overlord = Seat == 0 ? nullptr : Lord;
                Family->AuthorityTaxing.Add(Family->CrownAuthority, 0.1f);
                ABenchmarkFiefdom* Fiefdom = World->SpawnActor<ABenchmarkFiefdom>();
                Fiefdom->OwnerFamilyBase = Family;
                Fiefdom->Population = 0;
                UProfessionData* Castle = AddSlot(Fiefdom, UCastleData::StaticClass(), "Castle", Keep, Constructing ? 2 : 0);
                // Becomes building 1 behind the keep at 0, the index that StartUpdating is given
                // below.
                Castle->Buildings.Add(Tower);
                Builders.Add(Castle);
                AddSlot(Fiefdom, UProfessionData::StaticClass(), "Farmers", Farm, 4);
                AddSlot(Fiefdom, UProfessionData::StaticClass(), "Woodcutters", Lodge, 3);
                AddSlot(Fiefdom, UProfessionData::StaticClass(), "Merchants", Stall, 2)->ResourceProductionPriority = 5;
                if (Seat == 0)
                {
                    UProfessionData* Miners = AddSlot(Fiefdom, UProfessionData::StaticClass(), "Miners", Pit, 3);
                    Miners->ProductionLocation = Mine;
                    Miners->ProductionLocationCaravanInterval = 5;
                }
                All.Add(Fiefdom);
            }
            All.Add(Mine);
            All.Add(World->SpawnActor<ABenchmarkHidden>());
            All.Add(World->SpawnActor<ABenchmarkHidden>());
        }
        // Initialization waits until every location of every copy exists and has its slots,
        // workers and owner.
        for (ALocationBase* Location : All)
        {
            Location->Initialize(Map);
        }
        // Without construction the loop runs over an empty array, so no tower is begun.
        for (UProfessionData* Castle : Constructing ? Builders : TArray<UProfessionData*>())
        {
            if (!Castle->StartUpdating(1))
            {
                // Stops the program, since a tower that failed to start would leave the benchmark
                // measuring ordinary days under the wrong name.
                std::abort();
            }
        }
        Locations = All.Num();
    }

    // The global list and the growth cache are emptied before the collection, so that they don't
    // keep pointers to objects it reclaims.
    ~FEconomyWorld()
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        GEconomyBenchmarkResources.Empty();
        UPopulationGrowth::ClearCachedPopulationGrowth();
        CollectGarbage();
    }

    // The date moves forward before the broadcast, so listeners that ask the game state already
    // see the new day. The work being measured happens in those listeners.
    void Day()
    {
        State->TotalDays = FTessaronDate(State->GetTotalDays() + 1);
        // The four arguments stay 0 every day; only TotalDays advances.
        State->OnDayChanged.Broadcast(0, 0, 0, 0);
    }
};

// Each iteration is the next day of the same world, so stocks and people carry over and the result
// is an average over a continuing campaign.
void BM_EconomyDay(benchmark::State& Bench)
{
    FEconomyWorld Economy(static_cast<int32>(Bench.range(0)));
    for (auto _ : Bench)
    {
        Economy.Day();
    }
    // Reports 15 locations for one copy and 150 for ten, to set the time against.
    Bench.counters["locations"] = Economy.Locations;
}
BENCHMARK(BM_EconomyDay)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_EconomyDayWithConstruction(benchmark::State& Bench)
{
    FEconomyWorld Economy(static_cast<int32>(Bench.range(0)), true);
    for (auto _ : Bench)
    {
        Economy.Day();
    }
    Bench.counters["locations"] = Economy.Locations;
    // The first castle stands for all of them: a value above zero shows that its tower was still
    // going up when the last day ended.
    Bench.counters["work left"] = static_cast<double>(Economy.Builders[0]->BuildingTimeLeft);
}
BENCHMARK(BM_EconomyDayWithConstruction)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
} // namespace
