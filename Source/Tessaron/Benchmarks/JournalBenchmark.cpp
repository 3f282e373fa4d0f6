// The bundled journal open over a log of 300 entries, each naming a character: the frame after one
// more entry (posted as a notification too) refreshes, lays out and paints the journal. The log is
// kept at 300 between iterations, out of the timing.
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "Characters/CharacterBase.h"
#include "ContentStartup.h"
#include "DisplayDevice.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Logging/Log.h"
#include "PackageName.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/NotificationsWidget.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 JournalEntries = 300;

// The order of the steps matters: the content starts before the widget class is loaded, and the
// log is filled before the journal is set up, so its first build already covers all 300 entries.
void BM_JournalEntryFrame(benchmark::State& State)
{
    FLog::SetConsoleVerbosity(ELogVerbosity::Warning);
    // Benchmarks share one process, so content or a /Game/ mount left by another one is dropped
    // before this one starts its own.
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("JournalBenchmark_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    const TSoftClassPtr<UNotificationsWidget> Layout(FSoftObjectPath("/Game/UI/Prompts/WBP_Journal.WBP_Journal_C"));
    // Layout is only a path until LoadSynchronous, which needs the content to be started first.
    // SkipWithError marks the run as failed, and the return keeps it from the timed loop.
    if (!FContentStartup::Initialize(Options, Error) || !Layout.LoadSynchronous())
    {
        State.SkipWithError("the bundled journal does not load");
        return;
    }
    // A fixed window size gives layout and painting the same area in each run.
    FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
    FInterfaceFrame::Startup();
    FInterfaceTestDriver Driver{nullptr, 1.f / 60.f};
    auto* GameInstance = NewObject<UTessaron_GameInstance>();
    GameInstance->AddToRoot();
    UWorld* World = UWorld::CreateWorld(GameInstance, "/Game/Maps/JournalBenchmark");
    World->AddToRoot();
    ATessaron_GameState* GameState = World->SpawnActor<ATessaron_GameState>();
    GameState->DateFormatting.Text = FText::FromString("{Day}.{Month}.{Year}");
    GameState->TotalDays = FTessaronDate(960 * 90);
    UNotificationsSystem* Notifications = GameState->NotificationsSystem;
    Notifications->Tessaron_GameState = GameState;
    auto* Alda = NewObject<UCharacterBase>(GameInstance, UCharacterBase::StaticClass(), FName("Character_Alda"));
    Alda->Title = FText::FromString("Alda");
    GameInstance->Characters.Add(Alda);
    // Built once and reused, so making the decorated name is not part of the timed entry.
    const FText Name = UCharacterDecorator::CreateCharacterDecoratorText(Alda, ECharacterNameType::Default);
    // Sets the date before posting, so each entry falls on a day of its own: entry 5 is posted on
    // 960 * 90 + 5 = 86405. The index also serves as the second name, which keeps the texts
    // different.
    const auto AddEntry = [&](int32 Index) {
        GameState->TotalDays = FTessaronDate(960 * 90 + Index);
        Notifications->AddSystemLogMessageWithTwoNames(FText::FromString("{Name1} visited the court of {Name2}."), Name,
                                                       FText::AsNumber(Index), ESystemLogCategory::Life, Alda, nullptr, true);
    };
    for (int32 Index = 0; Index < JournalEntries; ++Index)
    {
        AddEntry(Index);
    }
    UNotificationsWidget* Journal = CreateWidget<UNotificationsWidget>(World, Layout.Get());
    Journal->AddToViewport();
    Journal->Setup(GameState);
    // Lets the journal take in the full log before the timing starts.
    Driver.AdvanceFrames(2);

    // Goes on where the filling stopped, so no date or second name comes twice.
    int32 Next = JournalEntries;
    for (auto _ : State)
    {
        AddEntry(Next++);
        Driver.AdvanceFrames(1);
        State.PauseTiming();
        // Takes one entry off the front to bring the log back to its size. The frame that follows
        // lets the journal take in the shorter log while the timer is paused; without it that work
        // would fall into the next timed frame.
        Notifications->SystemLog.RemoveAt(0);
        Journal->MarkDirtyForUpdate();
        Driver.AdvanceFrames(1);
        State.ResumeTiming();
    }

    // The widget leaves the viewport before its world is cleaned up. The collection comes last,
    // when neither the world nor the game instance is rooted any more.
    Journal->RemoveFromParent();
    World->CleanupWorld(EEndPlayReason::Quit);
    World->RemoveFromRoot();
    GameInstance->RemoveFromRoot();
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}
} // namespace

BENCHMARK(BM_JournalEntryFrame)->Unit(benchmark::kMicrosecond);
