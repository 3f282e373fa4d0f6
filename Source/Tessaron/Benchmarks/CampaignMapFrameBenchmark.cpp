#include "Blueprint/InterfaceFrame.h"
#include "DisplayDevice.h"
#include "EngineLoop.h"
#include "LaunchOptions.h"
#include "Logging/Log.h"
#include "TessaronTestDirs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
// The bundled campaign in a 1920 x 1080 viewport, its camera come down to its start height.
struct FCampaignMapFrame
{
    FEngineLoop Loop;

    FCampaignMapFrame()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Error);
        const std::filesystem::path Saved = std::filesystem::temp_directory_path() / "TessaronMapFrameBenchmark";
        std::filesystem::remove_all(Saved);
        std::filesystem::create_directories(Saved);
        FLaunchOptions Options;
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        Options.SavedDir = FString(Saved.string());
        Options.bHeadless = true;
        FString Error;
        if (!Loop.Init(Options, Error))
        {
            std::fprintf(stderr, "%s\n", *Error);
            std::abort();
        }
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        for (int32 Frame = 0; Frame < 360; ++Frame)
        {
            Tick();
        }
    }
    ~FCampaignMapFrame() { Loop.Exit(); }

    void Tick()
    {
        FString Error;
        if (!Loop.Tick(1.f / 60.f, Error))
        {
            std::fprintf(stderr, "%s\n", *Error);
            std::abort();
        }
    }
};
} // namespace

// One frame of the window: the engine's frame with the map drawn from the camera, the widgets
// over it, the image handed to the window (its upload to the screen left out).
static void BM_CampaignMapFrame1080p(benchmark::State& State)
{
    FCampaignMapFrame Campaign;
    int64 Pixels = 0;
    FInterfaceFrame::SetFramePresenter([&Pixels](const FSlateImagePixels& Frame) { Pixels = Frame.Pixels.Num(); });
    for (auto _ : State)
    {
        Campaign.Tick();
    }
    FInterfaceFrame::SetFramePresenter(nullptr);
    State.counters["pixels"] = static_cast<double>(Pixels);
}
BENCHMARK(BM_CampaignMapFrame1080p)->Unit(benchmark::kMillisecond);
