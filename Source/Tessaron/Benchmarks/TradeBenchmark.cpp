// The AI's trade search from one family over 60 fiefdoms on a ring of roads, of which it weighs
// the 20 nearest, and one trade meter with its items, prices recomputed every time.
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationBase.h"
#include "Characters/TradeMeter.h"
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
#include "TradeBenchmarkTypes.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 FiefdomCount = 60;

// A complete small game that each benchmark builds for itself and tears down on return. Everything
// hangs on the rooted game instance and world; the arrays here are plain shortcuts, and Families
// and Fiefdoms share an index, so Fiefdoms[i] is the seat of Families[i].
struct FTradeWorld
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    TArray<UFamilyBase*> Families;
    TArray<ALocationBase*> Fiefdoms;
    TArray<UResourceData*> Resources;

    FTradeWorld()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Error);
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        // Both shared instances are asked for with this game instance before families or prices
        // need them; the destructor clears them again, so a later world does not inherit them.
        UDaySettings::GetInstance(GameInstance);
        UTradeMeter::GetInstance(GameInstance);
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/TradeBenchmark");
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
        auto* State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        auto* Map = World->SpawnActor<AMapManager>();
        Map->PlayerController = Controller;
        Map->Tessaron_GameState = State;
        for (int32 Index = 0; Index < 4; ++Index)
        {
            auto* Resource = NewObject<UResourceData>(GameInstance, FName(FString::Printf("Resource%d", Index)));
            Resource->Index = Index;
            // Base prices run 1, 2, 3 and 4, so the resources differ in worth.
            Resource->BasePrice = 1.f + Index;
            Resources.Add(Resource);
        }
        for (int32 Index = 0; Index < FiefdomCount; ++Index)
        {
            auto* Data = NewObject<UFamilyData>(GameInstance, FName(FString::Printf("Family%d", Index)));
            Data->GameplayClass = UFamilyBase::StaticClass();
            UFamilyBase* Family = GameInstance->CreateFamily(Controller, Data);
            Family->DefaultCaravanSize = 100;
            auto* CharacterData = NewObject<UCharacterData>(GameInstance);
            CharacterData->GameplayClass = UCharacterBase::StaticClass();
            Family->HeadOfFamily = GameInstance->CreateCharacter(CharacterData, Controller, "Head", Family, 0, ETextGender::Masculine, false);
            // Spreads the seats evenly over a full turn, 6 degrees apart. Index 15 gives a quarter
            // turn, which puts the seat at about (0, 100000).
            const float Angle = 6.2831853f * Index / FiefdomCount;
            auto* Seat = World->SpawnActor<ATradeBenchmarkFiefdom>(ATradeBenchmarkFiefdom::StaticClass(),
                                                                  FVector(100000.f * std::cos(Angle), 100000.f * std::sin(Angle), 0.f),
                                                                  FRotator::ZeroRotator, FActorSpawnParameters());
            Seat->OwnerFamilyBase = Family;
            Seat->MapManager = Map;
            for (UResourceData* Resource : Resources)
            {
                // A million of each resource, the short one included: what marks a shortage here
                // is ShortList, not an empty store.
                Seat->Resources.Add(FResourceValue{Resource, 1000000});
            }
            // Every other family lacks the first resource; the rest make it and spare the others.
            UResourceData* Short = Resources[Index % 2];
            // Even families are short of resource 0 and odd ones of resource 1. Neighbours on the
            // ring therefore match: family 0 lacks what family 1 has to spare, and the other way
            // round.
            Seat->ShortList = {Short};
            Seat->DailyUse = 100;
            for (UResourceData* Resource : Resources)
            {
                if (Resource != Short)
                {
                    // The three resources that are not short go to the surplus list, each with a
                    // building of its own. For family 0 these are resources 1, 2 and 3.
                    Seat->SurplusList.Add(Resource);
                    auto* Building = NewObject<UProfessionData>(Seat);
                    Seat->ResourceToBuilding.Add(Resource, Building);
                }
            }
            Family->Fiefdom = Seat;
            Families.Add(Family);
            Fiefdoms.Add(Seat);
        }
        // Links need both ends, so they wait until the seats exist. Each step joins a seat to the
        // next one in both directions, and the last step joins 59 to 0, which closes the ring and
        // leaves each seat with two links. Of the two entries for a road, only the one on A's side
        // has its third value true.
        for (int32 Index = 0; Index < FiefdomCount; ++Index)
        {
            ANodeBase* A = Fiefdoms[Index];
            ANodeBase* B = Fiefdoms[(Index + 1) % FiefdomCount];
            A->Links.Add({TSoftObjectPtr<ANodeBase>(B), false, true, 10000.f, nullptr});
            B->Links.Add({TSoftObjectPtr<ANodeBase>(A), false, false, 10000.f, nullptr});
        }
    }
    // The world is shut down while the game instance is still rooted. The roots and the two shared
    // instances are released before the collection, because whatever they still held would survive
    // it.
    ~FTradeWorld()
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        UTradeMeter::ClearInstance();
        UDaySettings::ClearInstance();
        CollectGarbage();
    }
    // Called at the start of each pass; without it later passes could use prices worked out by the
    // first. The marking itself falls inside the measured time.
    void MarkPricesDirty()
    {
        for (UFamilyBase* Family : Families)
        {
            // Taken by reference, since a copy would leave the family's own flags unchanged.
            for (bool& Dirty : Family->DirtyPrices)
            {
                Dirty = true;
            }
        }
    }
};

void BM_CalculateTradeForAI(benchmark::State& Bench)
{
    FTradeWorld Trade;
    UFamilyBase* Family = Trade.Families[0];
    bool Found = false;
    for (auto _ : Bench)
    {
        Trade.MarkPricesDirty();
        // The results are declared inside the loop, so each search starts with empty ones and
        // cannot lean on the partner found before.
        ALocationBase* Partner = nullptr;
        UProfessionData* Building = nullptr;
        UResourceData* Resource = nullptr;
        UCharacterBase* Counterpart = nullptr;
        int32 Trips = 0;
        // Family 0 searches the whole list, its own seat among the 60 entries. Found keeps only
        // the outcome of the last pass.
        Found = UDelegationBase::CalculateTradeForAI(nullptr, Family, Family->HeadOfFamily.Get(), ETradeSetting::AttemptTradeFairForBoth, Trade.Fiefdoms,
                                                     nullptr, {}, {}, -100, Partner, Building, Resource, Counterpart, Trips);
        benchmark::DoNotOptimize(Partner);
    }
    // A search that finds nobody may end early and look fast, so a last pass without a partner is
    // reported as an error instead of a time.
    if (!Found)
    {
        Bench.SkipWithError("no partner found");
    }
}
BENCHMARK(BM_CalculateTradeForAI)->Unit(benchmark::kMicrosecond);

void BM_CalculateTradeMeterWithInfo(benchmark::State& Bench)
{
    FTradeWorld Trade;
    UFamilyBase* Home = Trade.Families[0];
    // Family 5 is odd, so it lacks resource 1 and can spare resource 0. That suits the goods
    // below, where Home sells resource 1 and buys resource 0.
    UFamilyBase* Away = Trade.Families[5];
    // At base prices the goods sold come to 20000 * 2 + 5000 * 3 = 55000 and those bought to 30000
    // * 1 + 2000 * 4 = 38000, so the two sides are uneven before any other price rule applies.
    const TArray<FResourceValue> Sell = {{Trade.Resources[1], 20000}, {Trade.Resources[2], 5000}};
    const TArray<FResourceValue> Buy = {{Trade.Resources[0], 30000}, {Trade.Resources[3], 2000}};
    TArray<FTradeMeterInfo> Info;
    for (auto _ : Bench)
    {
        Trade.MarkPricesDirty();
        benchmark::DoNotOptimize(UDelegationBase::CalculateTradeMeterWithInfo(Home, Home->HeadOfFamily.Get(), Sell, Away, Away->HeadOfFamily.Get(), Buy, 3, Info));
    }
}
BENCHMARK(BM_CalculateTradeMeterWithInfo)->Unit(benchmark::kMicrosecond);
} // namespace
