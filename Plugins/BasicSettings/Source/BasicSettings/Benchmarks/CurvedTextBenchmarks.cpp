/*
 * Times three stages of drawing curved text: laying out the glyph mesh, rebuilding the render
 * state, and painting the result into pixels. Each benchmark builds its own world with one text
 * actor before the timed loop, so that setup stays out of the figures.
 */
#include "CameraTypes.h"
#include "CurvedTextLayout.h"
#include "CurvedTextRenderActor.h"
#include "CurvedTextRenderComponent.h"
#include "Fonts/OfflineFontBuilder.h"
#include "GameInstance.h"
#include "MeshPainter.h"
#include "SplineComponent.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// A 64-character line on an arc, in the default world text font.
struct FArcText
{
    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ACurvedTextRenderActor* Actor = nullptr;

    FArcText()
    {
        GameInstance = NewObject<UGameInstance>();
        // Rooted because the struct's raw pointers are unknown to the garbage collector.
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/CurvedTextBenchmark");
        World->AddToRoot();
        Actor = World->SpawnActor<ACurvedTextRenderActor>(ACurvedTextRenderActor::StaticClass());
        Actor->TextRender->SplineComponent->SetSplinePoints(
            {FVector(0, -400, 0), FVector(0, -150, 120), FVector(0, 150, 120), FVector(0, 400, 0)}, ESplineCoordinateSpace::Local);
        Actor->TextRender->SetText("The duchy of Tessaron pays its tithe in grain, iron and good wine");
    }
    ~FArcText()
    {
        // The world is cleaned up while still rooted; only then are both objects released for
        // collection.
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
    }
};

void BM_CurvedTextGlyphLayout(benchmark::State& State)
{
    FArcText Text;
    // Taken once outside the loop, so only the mesh building is timed, and the same mesh object is
    // refilled each time.
    const FCurvedTextSnapshot Snapshot = Text.Actor->TextRender->MakeSnapshot();
    FDynamicMeshData Mesh;
    for (auto _ : State)
    {
        FCurvedTextLayout::BuildMesh(Snapshot, Mesh);
        benchmark::DoNotOptimize(Mesh.Vertices.GetData());
    }
    // Counts characters, spaces included, so the rate reads as characters per second.
    State.SetItemsProcessed(State.iterations() * Snapshot.Text.Num());
}
BENCHMARK(BM_CurvedTextGlyphLayout);

// What a setter costs: the spline sampled, the page materials looked up, the mesh built.
void BM_CurvedTextRenderStateRebuild(benchmark::State& State)
{
    FArcText Text;
    for (auto _ : State)
    {
        Text.Actor->TextRender->MarkRenderStateDirty();
        benchmark::DoNotOptimize(Text.Actor->TextRender->GetSceneProxy());
    }
}
BENCHMARK(BM_CurvedTextRenderStateRebuild);

void BM_CurvedTextPaint(benchmark::State& State)
{
    FArcText Text;
    FMinimalViewInfo View;
    // The camera stands 700 units out along X and is turned by 180 degrees, so it looks back at
    // the text around the origin.
    View.Location = FVector(700, 0, 0);
    View.Rotation = FRotator(0, 180, 0);
    for (auto _ : State)
    {
        // A new painter for each pass keeps earlier pixels from affecting the next one; its setup
        // is part of the measured time.
        FMeshPainter Painter(FViewProjection(View, FIntPoint(640, 360)));
        Painter.DrawPrimitive(Text.Actor->TextRender);
        benchmark::DoNotOptimize(Painter.GetPixelsWritten());
    }
}
BENCHMARK(BM_CurvedTextPaint);
} // namespace
