/*
 * Times the per-frame upkeep of 300 world widgets and 300 hint arrows against a real world,
 * controller and viewport. FUpkeepSetup builds the scene in its constructor and runs a few frames,
 * so the timed loop starts from widgets that are already laid out. The loop then moves the camera
 * and calls the controller's camera and arrow updates, with the building and teardown outside the
 * measured time. The display, the interface frame and the rooted objects are process-wide state,
 * which the destructor gives back.
 */
#include "Actor.h"
#include "ArrowWidget.h"
#include "BaseWidget.h"
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"
#include "Components/Image.h"
#include "DisplayDevice.h"
#include "GameInstance.h"
#include "HostWidget.h"
#include "InputController.h"
#include "LocalPlayer.h"
#include "SceneComponent.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 NumWorldWidgets = 300;
constexpr int32 NumArrows = 300;

// A plain actor has no root component to hold a transform, so one is created and registered here.
// The location and rotation are set again at the end because the spawn call ran before that root
// existed.
AActor* SpawnAnchor(UWorld* World, const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator)
{
    AActor* Actor = World->SpawnActor<AActor>(AActor::StaticClass(), &Location, &Rotation);
    USceneComponent* Root = NewObject<USceneComponent>(Actor);
    Actor->SetRootComponent(Root);
    Root->RegisterComponent();
    Actor->SetActorLocationAndRotation(Location, Rotation);
    return Actor;
}

// The image's brush size gives the widget tree a desired size without any asset.
// UBaseWidget::UpdatePosition makes a widget of zero size transparent, so an empty tree would not
// exercise the same path.
template <typename T> T* WidgetOfSize(AInputController* Controller, FVector2D Size)
{
    T* Widget = ::CreateWidget<T>(Controller);
    UImage* Image = Widget->WidgetTree->template ConstructWidget<UImage>();
    Image->Brush.ImageSize = Size;
    Widget->WidgetTree->RootWidget = Image;
    return Widget;
}

// A controller looking down on a grid of anchors with a world widget each, and a canvas of
// boxes with a hint arrow each (in the viewport), laid out by three interface frames.
struct FUpkeepSetup
{
    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AInputController* Controller = nullptr;
    AActor* Camera = nullptr;

    FUpkeepSetup()
    {
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        GameInstance = NewObject<UGameInstance>();
        // The struct holds raw pointers that the garbage collector does not see, so the game
        // instance and the world are rooted until the destructor runs.
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/WidgetUpkeep"));
        World->AddToRoot();
        Controller = World->SpawnActor<AInputController>();
        Controller->SetPlayer(NewObject<ULocalPlayer>(GameInstance));
        Controller->ShowHud = true;
        Camera = SpawnAnchor(World, FVector(0.f, 0.f, 960.f), FRotator(-90.f, 0.f, 0.f));
        Controller->SetViewTarget(Camera);

        // World widgets sit on a canvas, as in the game's map host widget.
        UHostWidget* Map = ::CreateWidget<UHostWidget>(Controller);
        UCanvasPanel* MapCanvas = Map->WidgetTree->ConstructWidget<UCanvasPanel>();
        Map->WidgetTree->RootWidget = MapCanvas;
        Map->AddToViewport();
        Controller->KeepObjectsInMemory.Add(Map);
        for (int32 Index = 0; Index < NumWorldWidgets; ++Index)
        {
            UBaseWidget* Widget = WidgetOfSize<UBaseWidget>(Controller, FVector2D(40.f, 20.f));
            // A margin above zero on some side is what makes UpdatePosition compute the edge fade.
            Widget->FadeScreenBounds = FMargin(20.f, 20.f, 20.f, 20.f);
            // The widget goes onto the canvas before SetupBaseWidget, which already places it and
            // picks the canvas path by the type of its slot.
            MapCanvas->AddChildToCanvas(Widget)->SetAutoSize(true);
            // A grid of 15 by 20 around the camera's axis: index 45 is row 2, column 5, so X is
            // 120 - 450 = -330 and Y is 450 - 900 = -450.
            const FVector Where(float(Index / 20) * 60.f - 450.f, float(Index % 20) * 90.f - 900.f, 0.f);
            Widget->SetupBaseWidget(Controller, SpawnAnchor(World, Where), FVector(0.f, 0.f, 0.f));
        }

        UHostWidget* Boxes = ::CreateWidget<UHostWidget>(Controller);
        UCanvasPanel* Canvas = Boxes->WidgetTree->ConstructWidget<UCanvasPanel>();
        Boxes->WidgetTree->RootWidget = Canvas;
        Boxes->AddToViewport();
        Controller->KeepObjectsInMemory.Add(Boxes);
        for (int32 Index = 0; Index < NumArrows; ++Index)
        {
            UImage* Box = Boxes->WidgetTree->ConstructWidget<UImage>();
            Box->Brush.ImageSize = FVector2D(40.f, 30.f);
            UCanvasPanelSlot* BoxSlot = Canvas->AddChildToCanvas(Box);
            // The last box starts at (1810, 985) in canvas units. The margin of 5 keeps the first
            // row and column off zero, since MeasureWidget rejects a corner that lies exactly on
            // the edge.
            BoxSlot->SetPosition(FVector2D(float(Index % 20) * 95.f + 5.f, float(Index / 20) * 70.f + 5.f));
            BoxSlot->SetSize(FVector2D(40.f, 30.f));
            UArrowWidget* Arrow = WidgetOfSize<UArrowWidget>(Controller, FVector2D(60.f, 30.f));
            Arrow->ArrowSize = FVector2D(10.f, 10.f);
            Arrow->AddToViewport(1000);
            Arrow->Setup(Controller, FAutoText(), FAutoText(), EArrowWidgetSetting::AllowBoth, NAME_None, Box, FVector2D(0.f, 0.f), false,
                         nullptr);
        }
        // Arrows measure their boxes through cached geometry, which a frame's layout fills in, so
        // these passes run before timing starts.
        for (int32 Frame = 0; Frame < 3; ++Frame)
        {
            Controller->UpdateArrowWidgets();
            World->Tick(LEVELTICK_All, 1.f / 60.f);
            FInterfaceFrame::Tick(1.f / 60.f);
        }
    }
    // The benchmark library may call the function several times while it looks for an iteration
    // count, so each setup has to leave the process ready for the next one.
    ~FUpkeepSetup()
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        FInterfaceFrame::Shutdown();
        FDisplayDevice::Get().Reset();
    }
};

// One frame of upkeep: the camera moved, so every shown world widget is placed again, and
// every arrow picks its side.
void BM_WorldWidgetAndArrowUpkeep(benchmark::State& State)
{
    FUpkeepSetup Setup;
    float Step = 0.f;
    for (auto _ : State)
    {
        // Step runs up to 101 and then returns to 0, so the camera moves in each iteration but
        // stays near the grid.
        Step = Step > 100.f ? 0.f : Step + 1.f;
        Setup.Camera->SetActorLocation(FVector(Step, Step, 960.f));
        Setup.Controller->UpdateCameraManager(1.f / 60.f);
        Setup.Controller->UpdateArrowWidgets();
    }
    // One iteration counts as 600 items, which makes the reported rate one per widget or arrow.
    State.SetItemsProcessed(State.iterations() * (NumWorldWidgets + NumArrows));
}
BENCHMARK(BM_WorldWidgetAndArrowUpkeep)->Unit(benchmark::kMicrosecond);
} // namespace
