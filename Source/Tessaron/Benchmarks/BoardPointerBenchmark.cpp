#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "ConflictBenchmarkBoard.h"
#include "Conflicts/CampaignBoardActors.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundUnit.h"
#include "DisplayDevice.h"

#include <benchmark/benchmark.h>

namespace
{
// The 30-slot board seen through the bundled background's camera on a 1280 x 720 viewport, with
// one unit dragged and the pointer over a slot across the board.
struct FPointerSetup : FConflictBenchmarkBoard
{
    FPointerSetup() : FConflictBenchmarkBoard("BoardPointerBench", true)
    {
        FDisplayDevice::Get().SetWindow(FIntPoint(1280, 720), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        FString Error;
        GameInstance->CreateInitialPlayer(Error);
        World->OwningGameInstance = GameInstance;
        Controller->SetPlayer(GameInstance->GetFirstGamePlayer());
        Driver.AdvanceFrames(1);
        Conflict->BackgroundBlueprint = ACampaignBoardBackground::StaticClass();
        Conflict->PlaygroundBlueprint = APlaygroundBaseActor::StaticClass();
        Conflict->SlotBlueprint = APlaygroundSlotActor::StaticClass();
        Conflict->UnitBlueprint = APlaygroundUnit::StaticClass();
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->SpawnConflictActors();
        APlaygroundUnit* Dragged = Units[0]->PlaygroundActor.Get();
        const APlaygroundSlotActor* Across = Template->Slots[Columns / 2]->SlotActor.Get();
        FVector2D Pixel;
        if (Dragged && Across && Controller->ProjectWorldLocationToScreen(Across->GetActorLocation(), Pixel, false))
        {
            Driver.MovePointer(Pixel);
            Conflict->PressUnitActor(Dragged);
            Conflict->StartedDragging = true;
        }
    }

    ~FPointerSetup()
    {
        Conflict->DestroyConflictActors();
        FInterfaceFrame::Shutdown();
        FDisplayDevice::Get().Reset();
    }

    FInterfaceTestDriver Driver{nullptr, 1.f / 60.f};
};

// The board's share of one frame while a unit is dragged: the unit follows the pointer, snapping
// and route arrow included, then the hover help (picking, reach, cursor).
void BM_BoardPointerFrame(benchmark::State& Run)
{
    FPointerSetup Setup;
    for (auto _ : Run)
    {
        Setup.Conflict->UpdateDraggedUnit();
        Setup.Conflict->UpdateDraggedAction();
        Setup.Conflict->UpdateHover();
    }
    Run.counters["dragging"] = Setup.Conflict->StartedDragging ? 1.0 : 0.0;
}
BENCHMARK(BM_BoardPointerFrame)->Unit(benchmark::kMicrosecond);
} // namespace
