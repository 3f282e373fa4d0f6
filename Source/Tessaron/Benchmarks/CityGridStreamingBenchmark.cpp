// One ranking of the city-grid streaming over a thousand locations with towns: the nearest five
// keep their towns loaded, the others are hidden again.
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/LocationBase.h"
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
void BM_RankCityGrids(benchmark::State& Bench)
{
    FLog::SetConsoleVerbosity(ELogVerbosity::Error);
    auto* GameInstance = NewObject<UTessaron_GameInstance>();
    GameInstance->AddToRoot();
    UDaySettings::GetInstance(GameInstance);
    UWorld* World = UWorld::CreateWorld(GameInstance, "/Game/Maps/CityGridStreamingBenchmark");
    World->AddToRoot();
    World->OwningGameInstance = GameInstance;
    auto* State = World->SpawnActor<ATessaron_GameState>();
    World->SetGameState(State);
    auto* Controller = World->SpawnActor<AStrategyPlayerController>();
    auto* Map = World->SpawnActor<AMapManager>();
    // Controller, map manager and game state are linked by hand and the controller is marked as
    // initialized, as the usual campaign start is not run here.
    Map->PlayerController = Controller;
    State->StrategyPlayerController = Controller;
    Controller->MapManager = Map;
    Controller->WasInitialized = true;

    // A fixed seed gives the same sequence of numbers on each run, so timings can be compared. The
    // unsigned multiplication wraps round at 32 bits, which is well defined.
    uint32 Seed = 12345;
    auto Next = [&Seed] {
        Seed = Seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 gives 0
        // up to but not including 1, stretched to -50000 up to 50000: a shifted seed of 2^23 gives
        // 0.5 and so lands on 0.
        return float(Seed >> 8) / float(1u << 24) * 100000.f - 50000.f;
    };
    for (int32 i = 0; i < 1000; ++i)
    {
        const FVector At(Next(), Next(), 0.f);
        auto* Location = World->SpawnActor<ALocationBase>(ALocationBase::StaticClass(), At, FRotator::ZeroRotator);
        // The town stands at its location's own position and is assigned before Initialize, so the
        // location already has its grid by then.
        Location->CachedCityGrid = World->SpawnActor<ACastrelCityGrid>(ACastrelCityGrid::StaticClass(), At, FRotator::ZeroRotator);
        Location->Initialize(Map);
        Map->CachedLocations.Add(Location);
    }
    for (auto _ : Bench)
    {
        // Passes the whole delay as the elapsed time, so that each iteration does a ranking
        // instead of waiting for the next one.
        Controller->UpdateLocations(Controller->UpdateLocationsDelay);
    }
    World->CleanupWorld(EEndPlayReason::Quit);
    World->RemoveFromRoot();
    GameInstance->RemoveFromRoot();
    CollectGarbage();
}
BENCHMARK(BM_RankCityGrids)->Unit(benchmark::kMicrosecond);
} // namespace
