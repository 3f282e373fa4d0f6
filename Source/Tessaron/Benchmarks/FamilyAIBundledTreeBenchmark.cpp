/*
 * Times the choice of an action on the family AI tree of the bundled content. The setup struct
 * starts the engine headless, ticks it until the days run reports that it is done starting, and
 * collects the families that have a tree and are not the player's. The benchmark then repeats the
 * selection for each of them without ticking the campaign any further. A failure during the start
 * ends the process, so the timed loop is reached only with a started campaign.
 */
#include "Engine.h"
#include "EngineLoop.h"
#include "Families/FamilyBase.h"
#include "GameInstance.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "LaunchOptions.h"
#include "Logging/Log.h"
#include "TessaronTestDirs.h"
#include "UtilityAITree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
// The bundled campaign started headless and stood at its first in-game hour.
struct FBundledCampaign
{
    FEngineLoop Loop;
    TArray<UFamilyBase*> AIFamilies;

    FBundledCampaign()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Error);
        const std::filesystem::path Saved = std::filesystem::temp_directory_path() / "TessaronFamilyAITreeBenchmark";
        // An empty directory keeps files saved by an earlier run from shaping this one.
        std::filesystem::remove_all(Saved);
        std::filesystem::create_directories(Saved);
        FLaunchOptions Options;
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        Options.SavedDir = FString(Saved.string());
        Options.bHeadless = true;
        Options.bHasSeed = true;
        Options.Seed = 1;
        FString Error;
        // The || stops at the first failure, so GEngine is read only after Init has succeeded.
        if (!Loop.Init(Options, Error) || !GEngine->GameInstance->BeginDaysRun(Options, Error))
        {
            Fail(Error);
        }
        const float FrameTime = GEngine->GameInstance->GetDaysRunFrameSeconds();
        // Leaves only through Done or Fail. The engine ticks while the state is Starting, at most
        // for frames 0 to 1000, so Done has to show by frame 1001.
        for (int32 Frame = 0;; ++Frame)
        {
            const EDaysRunState State = GEngine->GameInstance->TickDaysRun(Error);
            if (State == EDaysRunState::Done)
            {
                break;
            }
            if (Frame > 1000 || State != EDaysRunState::Starting || !Loop.Tick(FrameTime, Error))
            {
                // The frame limit or an unexpected state can end up here with no message set,
                // hence the fallback text.
                Fail(Error.IsEmpty() ? FString("the campaign did not start") : Error);
            }
        }
        const auto* Instance = Cast<UTessaron_GameInstance>(GEngine->GameInstance);
        // If the instance is of another class the cast gives null, and the empty array leaves
        // AIFamilies empty.
        for (UFamilyBase* Family : Instance ? Instance->Families : TArray<UFamilyBase*>())
        {
            if (IsValid(Family) && !Family->bIsPlayer && Family->LoadedAITree)
            {
                AIFamilies.Add(Family);
            }
        }
    }
    ~FBundledCampaign() { Loop.Exit(); }

    // Aborting runs no destructors, so Loop.Exit is not called on this path.
    [[noreturn]] static void Fail(const FString& Error)
    {
        std::fprintf(stderr, "%s\n", *Error);
        std::abort();
    }
};
} // namespace

// One pass of the bundled family tree for each AI house: the choice of an action, which the
// turn then performs, without the performance.
static void BM_FamilyAIBundledTreePass(benchmark::State& State)
{
    FBundledCampaign Campaign;
    for (auto _ : State)
    {
        for (UFamilyBase* Family : Campaign.AIFamilies)
        {
            UUtilityAITree* Tree = Family->LoadedAITree;
            // The selection state is reset before the choice and the cache after it, so the next
            // iteration makes the choice afresh.
            Tree->ResetSelectionState(Family);
            benchmark::DoNotOptimize(Tree->DoSelectAction(Family));
            Tree->ResetSelectionCache(Family);
        }
    }
    State.SetItemsProcessed(State.iterations() * Campaign.AIFamilies.Num());
    State.counters["families"] = static_cast<double>(Campaign.AIFamilies.Num());
}
BENCHMARK(BM_FamilyAIBundledTreePass)->Unit(benchmark::kMicrosecond);
