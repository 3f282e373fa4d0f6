// One frame of the map widgets' visibility decisions: 1,000 location widgets over fiefdoms and 300
// caravan widgets (standing armies of owners, allies, enemies and neutrals, and caravans on the
// road), with the default screen, with another screen and with an army selected.
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Logging/Log.h"
#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/CaravanWidget.h"
#include "Widgets/LocationWidget.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// One world serves every run: Get() builds it on first use and it lasts until the process exits.
// The game instance and the world join the root set and are not taken out again, so a garbage
// collection between runs cannot reclaim them. Because the runs share it, each one must set what
// it varies, ActiveStates and OtherState->CaravanBase, before it measures.
struct FMapWidgetWorld
{
    static constexpr int32 Locations = 1000;
    static constexpr int32 Caravans = 300;
    static constexpr int32 Families = 20;

    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* GameState = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    ATessaron_StateBase* DefaultState = nullptr;
    ATessaron_StateBase* OtherState = nullptr;
    TArray<UBaseWidget*> Widgets;
    UCaravanBase* AnArmy = nullptr;

    FMapWidgetWorld()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Warning);
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/MapWidgetBenchmark");
        World->AddToRoot();
        GameState = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(GameState);
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Controller->GameState = GameState;
        Controller->ShowHud = true;
        Controller->StrategyPawn = World->SpawnActor<AStrategyPawn>();
        // The pawn sits at zoom level 1 while the location widgets made below ask for level 3, so
        // the two values differ for all 1,000 of them.
        Controller->StrategyPawn->PreviousZoomLevel = 1;
        DefaultState = World->SpawnActor<ATessaron_StateBase>();
        DefaultState->ShouldShowMapWidgets = true;
        OtherState = World->SpawnActor<ATessaron_StateBase>();
        OtherState->ShouldShowMapWidgets = true;
        GameState->ActiveStates = {DefaultState};

        // Every second family fights the one before it.
        TArray<UFamilyBase*> Houses;
        for (int32 Index = 0; Index < Families; ++Index)
        {
            auto* Family = NewObject<UFamilyBase>(GameInstance);
            Family->FamilyData = NewObject<UFamilyData>(GameInstance);
            Family->GameInstance = GameInstance;
            Family->bIsPlayer = Index == 0;
            GameInstance->Families.Add(Family);
            Houses.Add(Family);
            // An odd index closes a pair: 1 fights 0, 3 fights 2, up to 19 against 18, which makes
            // ten wars. The opponent is already in Houses by then. The war is registered with both
            // families and with the game instance, so the three lists agree; the player, at index
            // 0, is at war with family 1 alone.
            if (Index % 2 == 1)
            {
                auto* War = NewObject<UWarBase>(GameInstance);
                War->IsActive = true;
                War->Team1.Add({Family, 0.f});
                War->Team2.Add({Houses[Index - 1], 0.f});
                Family->AddWar(War);
                Houses[Index - 1]->AddWar(War);
                GameInstance->Wars.Add(War);
            }
        }
        TArray<AFiefdom*> Fiefdoms;
        const TSoftClassPtr<ULocationWidget> LocationClass(ULocationWidget::StaticClass());
        for (int32 Index = 0; Index < Locations; ++Index)
        {
            auto* Fiefdom = World->SpawnActor<AFiefdom>();
            Fiefdom->StrategyController = Controller;
            Fiefdom->Tessaron_GameState = GameState;
            // 1,000 fiefdoms over 20 houses gives each house 50, the player's family included.
            Fiefdom->OwnerFamilyBase = Houses[Index % Families];
            ULocationWidget* Widget = ULocationWidget::CreateLocationWidget(LocationClass, Fiefdom, FVector::ZeroVector, nullptr);
            Widget->ZoomLevelToShow = 3;
            Widgets.Add(Widget);
            Fiefdoms.Add(Fiefdom);
        }
        for (int32 Index = 0; Index < Caravans; ++Index)
        {
            auto* Caravan = NewObject<UCaravanBase>(GameInstance);
            // Every third caravan carries resources, which makes 100 of them against 200 armies.
            Caravan->CaravanType = Index % 3 == 2 ? ECaravanType::Resource : ECaravanType::Army;
            // 7 and 20 share no factor, so the houses get 15 caravans each; caravan 3 goes to
            // house 21 % 20 = 1.
            Caravan->Family = Houses[(Index * 7) % Families];
            // 13 and 1,000 share no factor, so the 300 caravans stand at 300 different fiefdoms.
            AFiefdom* At = Fiefdoms[(Index * 13) % Locations];
            Caravan->CurrentNode = At;
            Caravan->VisibleToPlayer = true;
            // A quarter of the caravans, 75, get a path of one node, and it is not the node they
            // stand on: caravan 3 stands at fiefdom 39 and heads for 51.
            if (Index % 4 == 3)
            {
                Caravan->Path.Add(TSoftObjectPtr<ANodeBase>(Fiefdoms[(Index * 17) % Locations]));
            }
            At->AddCaravan(Caravan);
            GameInstance->Caravans.Add(Caravan);
            auto* Visualizer = World->SpawnActor<ACaravanVisualizer>();
            Visualizer->Caravan = Caravan;
            Visualizer->PlayerController = Controller;
            Widgets.Add(UCaravanWidget::CreateCaravanWidget(UCaravanWidget::StaticClass(), Visualizer, FVector::ZeroVector));
            // Caravan 0 is already an army and belongs to house 0, so the army selected in screen
            // 2 is the player's own.
            if (!AnArmy && Caravan->CaravanType == ECaravanType::Army)
            {
                AnArmy = Caravan;
            }
        }
    }

    static FMapWidgetWorld& Get()
    {
        // A function-local static is constructed on the first call only, so the costly setup runs
        // once, ahead of the timed loop, and not again for each screen.
        static FMapWidgetWorld Game;
        return Game;
    }
};

// Screen 0: the default state; 1: another screen; 2: another screen with an army selected.
void BM_MapWidgetVisibilityFrame(benchmark::State& State)
{
    FMapWidgetWorld& Game = FMapWidgetWorld::Get();
    const int64_t Screen = State.range(0);
    // Cleared explicitly for the other screens, since the selection made by a screen 2 run would
    // otherwise stay in the shared world.
    Game.OtherState->CaravanBase = Screen == 2 ? Game.AnArmy : nullptr;
    Game.GameState->ActiveStates = {Game.DefaultState};
    if (Screen > 0)
    {
        Game.GameState->ActiveStates.Add(Game.OtherState);
    }
    int32 Shown = 0;
    for (auto _ : State)
    {
        // Reset per frame, so that the counter reports the widgets shown in one frame and not a
        // sum over all iterations.
        Shown = 0;
        for (UBaseWidget* Widget : Game.Widgets)
        {
            Widget->Update();
            Shown += Widget->PreviousShouldBeVisible ? 1 : 0;
        }
        benchmark::DoNotOptimize(Shown);
    }
    State.counters["Shown"] = Shown;
    State.counters["Widgets"] = Game.Widgets.Num();
}
} // namespace

BENCHMARK(BM_MapWidgetVisibilityFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("Screen")->Unit(benchmark::kMicrosecond);
