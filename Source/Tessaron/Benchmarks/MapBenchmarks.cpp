// The map on the generator's ten-copy campaign (over 1,000 nodes): an uncached path search for
// random pairs, for the farthest pair and for a target nothing reaches; a cached query; the
// province of a point; the map manager's start-up; and a clock frame of moving caravans.
#include "GameInstance/Tessaron_GameInstance.h"
#include "LevelLoader.h"
#include "MapBenchmarkTypes.h"
#include "Locations/LocationBase.h"
#include "MapGenerator.h"
#include "Map/MapManager.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/StrategyPlayerController.h"
#include "Map/CaravanVisualizer.h"
#include "Map/CaravanBase.h"
#include "Families/FamilyData.h"
#include "Families/FamilyBase.h"
#include "Events/Tessaron_EventManager.h"
#include "Map/NodeBase.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"
#include "World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace
{
// The generated campaign, written to a temporary directory, read back and spawned into a world.
// All benchmarks here share one instance through Get, so a path cached or a pointer set by one is
// still there for the next unless it is cleared or replaced.
struct FTenCopies
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AMapManager* Manager = nullptr;
    // Read from the manager before the island is spawned and not refreshed later, so random draws
    // from this list never pick the unreachable node.
    TArray<ANodeBase*> Nodes;
    ANodeBase* Unreachable = nullptr;
    ANodeBase* FarStart = nullptr;
    ANodeBase* FarEnd = nullptr;

    FTenCopies()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Error);
        const std::filesystem::path Root = std::filesystem::temp_directory_path() / "TessaronMapBenchmark";
        std::filesystem::remove_all(Root);
        TessaronMapGen::FCounts Counts;
        std::string Error;
        if (!TessaronMapGen::Write(std::filesystem::path(TessaronTest::SourceDir()) / "Content", Root / "Content", 10, Counts, Error))
        {
            std::fprintf(stderr, "%s\n", Error.c_str());
            std::abort();
        }
        // From here on both the content directory and the /Game/ mount lead to the generated copy
        // and not to the source content.
        FPaths::SetProjectContentDir(FString((Root / "Content").string()));
        FPackageName::RegisterMountPoint("/Game/", FString((Root / "Content").string()));
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/Campaign");
        World->AddToRoot();
        FLevelData Level;
        FString LevelError;
        if (!FLevelLoader::ReadFile(FString((Root / "Content" / "Maps" / "Campaign.json").string()), Level, LevelError))
        {
            std::fprintf(stderr, "%s\n", *LevelError);
            std::abort();
        }
        // Without the content start-up, class and data assets do not load: plain nodes, and no
        // references into the content.
        for (FLevelActorData& Actor : Level.Actors)
        {
            if (Actor.ClassPath == "/Game/Classes/BP_Node.BP_Node_C")
            {
                Actor.ClassPath = "/Script/TessaronBenchmarks.BenchmarkNode";
            }
            for (const char* Key : {"OwnerFamily", "ServeUnderFamily", "StartingRelations", "Events", "EventsProbability"})
            {
                Actor.Properties.erase(Key);
            }
            // Components whose class lies in the content are dropped whole, while those with
            // native classes stay.
            Actor.Components.RemoveAll([](const FLevelComponentData& Component) { return Component.ClassPath.StartsWith("/Game/"); });
        }
        if (!FLevelLoader::SpawnActors(World, Level, LevelError))
        {
            std::fprintf(stderr, "%s\n", *LevelError);
            std::abort();
        }
        Manager = World->SpawnActor<AMapManager>();
        // Set before the gathering, and the nodes are read after it, since the gathering is what
        // gives the manager its nodes.
        Manager->GameInstance = GameInstance;
        Manager->GatherMapActors();
        Manager->GetNodesCallable(Nodes);
        // An island whose only link is cut off: nothing reaches it.
        FActorSpawnParameters Parameters;
        // X = 1,000,000 lies well beyond 711,000, the highest X the province benchmark draws.
        Parameters.Name = FName("Node_Unreachable");
        Unreachable = World->SpawnActor<AHiddenLocation>(AHiddenLocation::StaticClass(), FVector(1.e6f, 0.f, 0.f), FRotator::ZeroRotator,
                                                         Parameters);
        // Looks for the longest path only among those that start at the first or the last node.
        // With 1,000 nodes that takes 2,000 searches, where trying all pairs would take 1,000,000.
        // Starting at -1 lets even a path of length 0 count, so the pair is set as soon as one
        // search succeeds.
        float Longest = -1.f;
        for (ANodeBase* Candidate : {Nodes[0], Nodes.Last()})
        {
            for (ANodeBase* Other : Nodes)
            {
                float Length = 0.f;
                if (Candidate->FindPathLength(Other, Length, true) && Length > Longest)
                {
                    Longest = Length;
                    FarStart = Candidate;
                    FarEnd = Other;
                }
            }
        }
        // The searches above may have left paths in the caches; the first benchmark is to start
        // without them.
        Clear();
    }

    // Empties the path cache of each node in Nodes. The unreachable island is not in that list and
    // is left as it is.
    void Clear()
    {
        for (ANodeBase* Node : Nodes)
        {
            Node->ClearCachedPaths();
        }
    }

    // Built on the first call and then kept, because generating and loading the campaign is far
    // too slow to repeat. The library may call a benchmark function several times to settle its
    // iteration count, and each call gets the same map.
    static FTenCopies& Get()
    {
        static FTenCopies Map;
        return Map;
    }
};

void BM_FindPathRandomPairs(benchmark::State& State)
{
    FTenCopies& Map = FTenCopies::Get();
    // The fixed seed gives the same sequence of pairs on each call, so longer runs only get
    // further along it.
    std::mt19937 Random(3);
    for (auto _ : State)
    {
        // Start and target are drawn independently and can be the same node, about once in 1,000
        // draws on a map of that size.
        ANodeBase* Start = Map.Nodes[Random() % Map.Nodes.Num()];
        ANodeBase* Target = Map.Nodes[Random() % Map.Nodes.Num()];
        float Length = 0.f;
        benchmark::DoNotOptimize(Start->FindPathLength(Target, Length, true));
        State.PauseTiming();
        // Keeps a later draw of the same start from being answered out of the cache. It is done
        // with the timer paused, as clearing is not part of the search.
        Start->ClearCachedPaths();
        State.ResumeTiming();
    }
    State.counters["nodes"] = Map.Nodes.Num();
}
BENCHMARK(BM_FindPathRandomPairs)->Unit(benchmark::kMicrosecond);

void BM_FindPathFarthestPair(benchmark::State& State)
{
    FTenCopies& Map = FTenCopies::Get();
    for (auto _ : State)
    {
        TArray<ANodeBase*> Path;
        float Length = 0.f;
        benchmark::DoNotOptimize(Map.FarStart->FindPathTo(Map.FarEnd, Path, Length, true));
        State.PauseTiming();
        // The pair is fixed, so each iteration overwrites the counters with figures for the same
        // path.
        State.counters["length"] = Length;
        State.counters["steps"] = Path.Num();
        Map.FarStart->ClearCachedPaths();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_FindPathFarthestPair)->Unit(benchmark::kMicrosecond);

void BM_FindPathUnreachable(benchmark::State& State)
{
    FTenCopies& Map = FTenCopies::Get();
    for (auto _ : State)
    {
        float Length = 0.f;
        benchmark::DoNotOptimize(Map.Nodes[0]->FindPathLength(Map.Unreachable, Length, true));
    }
}
BENCHMARK(BM_FindPathUnreachable)->Unit(benchmark::kMicrosecond);

void BM_FindPathCached(benchmark::State& State)
{
    FTenCopies& Map = FTenCopies::Get();
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    // One search ahead of the timing fills the cache, so the calls in the loop repeat a question
    // that has already been answered.
    Map.FarStart->FindPathTo(Map.FarEnd, Path, Length, true);
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Map.FarStart->FindPathTo(Map.FarEnd, Path, Length, true));
    }
    // The map is shared, so the cached path is dropped before another benchmark searches from this
    // node.
    Map.FarStart->ClearCachedPaths();
}
BENCHMARK(BM_FindPathCached)->Unit(benchmark::kMicrosecond);

void BM_GetProvinceForVector(benchmark::State& State)
{
    FTenCopies& Map = FTenCopies::Get();
    std::mt19937 Random(5);
    // Ten widths of 72,000, shifted down by 9,000, give X from -9,000 to 711,000; Y spans 36,000
    // from -9,000 to 27,000.
    std::uniform_real_distribution<float> X(-9000.f, 10 * 72000.f - 9000.f);
    std::uniform_real_distribution<float> Y(-9000.f, 27000.f);
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Map.Manager->GetProvinceForVector(FVector(X(Random), Y(Random), 0.f)));
    }
}
BENCHMARK(BM_GetProvinceForVector)->Unit(benchmark::kMicrosecond);

// Gathering and starting every node, the feudal order of a new campaign included.
void BM_MapStartupTenCopies(benchmark::State& State)
{
    FTenCopies& Map = FTenCopies::Get();
    for (auto _ : State)
    {
        // The constructor has already gathered the map once, so each iteration repeats the work on
        // actors that exist, without loading or spawning the level again.
        Map.Manager->GatherMapActors();
        Map.Manager->SetupFeudalHierarchy();
    }
}
BENCHMARK(BM_MapStartupTenCopies)->Unit(benchmark::kMillisecond);
// One clock frame of an in-game hour, the main job's largest, with N caravans on the road.
void BM_CaravanClockFrame(benchmark::State& State)
{
    FTenCopies& Map = FTenCopies::Get();
    UWorld* World = Map.World;
    // Spawned anew on each call of this function, so the runs with 50 and with 500 caravans do not
    // share a game state, controller or event manager.
    auto* GameState = World->SpawnActor<ATessaron_GameState>();
    auto* Controller = World->SpawnActor<AStrategyPlayerController>();
    auto* Events = World->SpawnActor<ATessaron_EventManager>();
    Controller->EventManager = Events;
    Controller->MapManager = Map.Manager;
    AMapManager* Manager = Map.Manager;
    Manager->PlayerController = Controller;
    Manager->EventManager = Events;
    Manager->Tessaron_GameState = GameState;
    Manager->FakeVisualizerCount = 0;
    // The nodes outlive this call and may still point to the objects of an earlier one, so each
    // gets the current controller and state before a caravan moves.
    for (ANodeBase* Node : Map.Nodes)
    {
        Node->StrategyController = Controller;
        Node->MapManager = Manager;
        Node->GameInstance = Map.GameInstance;
        Node->Tessaron_GameState = GameState;
    }
    auto* Data = NewObject<UFamilyData>(Map.GameInstance);
    auto* Family = NewObject<UFamilyBase>(Map.GameInstance);
    Family->FamilyData = Data;
    Family->GameInstance = Map.GameInstance;
    Family->GameState = GameState;
    Family->Controller = Controller;
    Family->EventManager = Events;
    // Native classes are set directly as the loaded ones, so caravans need no class from the
    // content.
    Family->LoadedCaravanClass = UCaravanBase::StaticClass();
    Family->LoadedCaravanVisualizerClass = ACaravanVisualizer::StaticClass();

    std::mt19937 Random(11);
    // Used for starts and targets alike, so a caravan can now and then be sent to the node it
    // stands on.
    auto AnyNode = [&Map, &Random]() { return Map.Nodes[Random() % Map.Nodes.Num()]; };
    TArray<UCaravanBase*> Caravans;
    for (int64 Index = 0; Index < State.range(0); ++Index)
    {
        auto* Caravan = NewObject<UCaravanBase>(Controller);
        // The caravan gets its start node, family and type and is entered in the game instance
        // before it sets off.
        Caravan->Initialize(AnyNode(), Map.GameInstance, Family);
        Caravan->SetCaravanType(ECaravanType::Resource);
        Map.GameInstance->AddCaravan(Caravan);
        Caravan->StartTravelling(AnyNode());
        Caravans.Add(Caravan);
    }
    for (auto _ : State)
    {
        // The only timed call; finding new targets for caravans that stand still happens with the
        // timer paused.
        Manager->UpdateVisualizers(1.f, 1.f);
        State.PauseTiming();
        // Who arrived sets off again, so the road stays as busy.
        for (UCaravanBase* Caravan : Caravans)
        {
            if (!Caravan->IsTravelling())
            {
                Caravan->StartTravelling(AnyNode());
            }
        }
        State.ResumeTiming();
    }
    State.counters["caravans"] = static_cast<double>(State.range(0));
    // Walks the local list and not the game instance's, so the loop holds even if Destroy takes
    // the caravan out of that one. The reset then empties whatever is left there.
    for (UCaravanBase* Caravan : Caravans)
    {
        Caravan->Destroy();
    }
    Map.GameInstance->Caravans.Reset();
    // Drops the paths the caravans' journeys may have cached, so a later search benchmark does not
    // find them.
    Map.Clear();
}
// Two sizes a factor of ten apart show how the cost of a frame grows with the number of caravans.
BENCHMARK(BM_CaravanClockFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
