// Cost of the tooltips in one interface frame with 1, 10 and 50 open (flat: each its own; chained:
// each the child of the one before, so every close test walks the chain), the same with the
// bundled campaign's data-tooltip layout (title, rich text, lock bar), and of building the runs of
// a text with 20 character runs among 3,000 living and 2,000 dead characters.
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "Characters/CharacterBase.h"
#include "Components/Image.h"
#include "ContentStartup.h"
#include "DisplayDevice.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Logging/Log.h"
#include "PackageName.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronTestDirs.h"
#include "TooltipBenchmarkTypes.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

void UBenchmarkTooltip::NativeOnInitialized()
{
    USpacer* Spacer = WidgetTree->ConstructWidget<USpacer>();
    Spacer->Size = FVector2D(120.f, 60.f);
    WidgetTree->RootWidget = Spacer;
}

void UBenchmarkTextHost::NativeOnInitialized()
{
    Block = WidgetTree->ConstructWidget<URichTextBlock>();
    Block->SetDecorators({UCharacterDecorator::StaticClass()});
    WidgetTree->RootWidget = Block;
}

namespace
{
struct FTooltipBenchmarkWorld
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    FInterfaceTestDriver Driver{nullptr, 1.f / 60.f};

    FTooltipBenchmarkWorld()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Warning);
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        FString Error;
        GameInstance->CreateInitialPlayer(Error);
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/TooltipBenchmark");
        World->AddToRoot();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Controller->AddToRoot();
        Controller->SetPlayer(GameInstance->GetFirstGamePlayer());
        Driver.MovePointer(FVector2D(960.f, 540.f));
        Driver.AdvanceFrames(1);
    }

    static FTooltipBenchmarkWorld& Get()
    {
        static FTooltipBenchmarkWorld Game;
        return Game;
    }
};

void OpenTooltips(FTooltipBenchmarkWorld& Game, int32 Count, bool bChained)
{
    UTooltipWidget* Parent = nullptr;
    for (int32 i = 0; i < Count; ++i)
    {
        UTooltipWidget* Tooltip = Cast<UTooltipWidget>(Game.Controller->CreateWidget(UBenchmarkTooltip::StaticClass()));
        Tooltip->AddToViewport(100);
        const FName ID(FString::Printf("Tip%d", i));
        Tooltip->SetupTooltip(Game.Controller, ID, FText(), nullptr, FText(), nullptr, bChained ? Parent : nullptr, true, false, 0.f, {}, nullptr);
        Tooltip->SetOwnerPositionAndSize(FVector2D(40.f + 30.f * i, 600.f), FVector2D(20.f, 20.f));
        Game.Controller->RegisterTooltip(nullptr, ID, Tooltip);
        Tooltip->SetIsOwnerHovered(true);
        Parent = Tooltip;
    }
}

void BM_TooltipFrame(benchmark::State& State)
{
    FTooltipBenchmarkWorld& Game = FTooltipBenchmarkWorld::Get();
    OpenTooltips(Game, static_cast<int32>(State.range(0)), State.range(1) != 0);
    // Placed and locked before timing: the frames measured are the steady ones. Chained, only
    // the last owner stays hovered: the others are held by their descendants.
    Game.Driver.AdvanceFrames(60);
    if (State.range(1) != 0)
    {
        for (int32 i = 0; i + 1 < State.range(0); ++i)
        {
            Game.Controller->UnhoverTooltip(FName(FString::Printf("Tip%d", i)));
        }
        Game.Driver.AdvanceFrames(60);
    }
    for (auto _ : State)
    {
        Game.Driver.AdvanceFrames(1);
    }
    State.counters["StillOpen"] = static_cast<double>(Game.Controller->TooltipWidgets.Num());
    Game.Controller->DestroyAllTooltips();
    Game.Controller->WidgetPool.Empty();
    CollectGarbage();
}
BENCHMARK(BM_TooltipFrame)->ArgsProduct({{1, 10, 50}, {0, 1}})->ArgNames({"Open", "Chained"})->Unit(benchmark::kMicrosecond);

// The bundled content mounted for one benchmark and forgotten after it.
struct FBundledContent
{
    bool bReady = false;

    FBundledContent()
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("TooltipBenchmark_Project").string());
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        FString Error;
        bReady = FContentStartup::Initialize(Options, Error);
    }
    ~FBundledContent()
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
    }
};

void BM_CampaignTooltipFrame(benchmark::State& State)
{
    FTooltipBenchmarkWorld& Game = FTooltipBenchmarkWorld::Get();
    FBundledContent Content;
    const TSoftClassPtr<UTooltipWidget> Layout(FSoftObjectPath("/Game/UI/Tooltips/WBP_DataTooltip.WBP_DataTooltip_C"));
    if (!Content.bReady || !Layout.LoadSynchronous())
    {
        State.SkipWithError("the bundled content does not load");
        return;
    }
    for (int32 i = 0; i < State.range(0); ++i)
    {
        const FName ID(FString::Printf("Campaign%d", i));
        UTooltipWidget* Tooltip = Game.Controller->AddTooltip(nullptr, ID, FText::FromString("A line of the tooltip's text."), nullptr,
                                                              FText::FromString("Title"), nullptr, Layout, nullptr, false, 0.f, false, {}, nullptr);
        Tooltip->SetOwnerPositionAndSize(FVector2D(40.f + 30.f * i, 600.f), FVector2D(20.f, 20.f));
        Tooltip->SetIsOwnerHovered(true);
    }
    // Placed and locked before timing, as above: each frame measured ticks and paints every
    // layout, its rich text and its lock bar.
    Game.Driver.AdvanceFrames(60);
    for (auto _ : State)
    {
        Game.Driver.AdvanceFrames(1);
    }
    State.counters["StillOpen"] = static_cast<double>(Game.Controller->TooltipWidgets.Num());
    Game.Controller->DestroyAllTooltips();
    Game.Controller->WidgetPool.Empty();
    CollectGarbage();
}
BENCHMARK(BM_CampaignTooltipFrame)->Arg(1)->Arg(10)->Arg(50)->ArgName("Open")->Unit(benchmark::kMicrosecond);

void BM_CharacterRunsAmongManyCharacters(benchmark::State& State)
{
    FTooltipBenchmarkWorld& Game = FTooltipBenchmarkWorld::Get();
    for (int32 i = 0; i < 3000; ++i)
    {
        Game.GameInstance->Characters.Add(NewObject<UCharacterBase>(Game.GameInstance, UCharacterBase::StaticClass(),
                                                                    FName(FString::Printf("Character_Living_ID%d", i))));
    }
    for (int32 i = 0; i < 2000; ++i)
    {
        Game.GameInstance->DeadCharacters.Add(
            NewObject<UCharacterBase>(Game.GameInstance, UCharacterBase::StaticClass(), FName(FString::Printf("Character_Dead_ID%d", i))));
    }
    FString Markup;
    for (int32 i = 0; i < 20; ++i)
    {
        // Names spread over both lists, the dead ones found only at the end of both scans.
        Markup += i % 2 ? FString::Printf("<character object=\"Character_Dead_ID%d\">Dead %d</> ", i * 97, i)
                        : FString::Printf("<character object=\"Character_Living_ID%d\">Living %d</> ", i * 149, i);
    }
    UBenchmarkTextHost* Host = CreateWidget<UBenchmarkTextHost>(Game.Controller, UBenchmarkTextHost::StaticClass());
    Host->AddToViewport(10);
    Host->Block->SetText(FText::FromString(Markup));
    Game.Driver.AdvanceFrames(1);
    int32 Flip = 0;
    for (auto _ : State)
    {
        // A new text each time: the runs are built again.
        Host->Block->SetText(FText::FromString(Markup + ((++Flip % 2) ? FString(" ") : FString())));
        Host->Block->ForceLayoutPrepass();
    }
    Host->RemoveFromParent();
    Game.GameInstance->Characters.Empty();
    Game.GameInstance->DeadCharacters.Empty();
    CollectGarbage();
}
BENCHMARK(BM_CharacterRunsAmongManyCharacters)->Unit(benchmark::kMicrosecond);
} // namespace
