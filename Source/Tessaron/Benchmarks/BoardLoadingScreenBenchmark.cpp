// What the loading screen adds to a conflict's start in a window: the screen built (the bundled
// picture, hint table and font, a hint drawn) and shown, then stopped, on a 1280 x 720 interface.
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "ContentStartup.h"
#include "DisplayDevice.h"
#include "Engine.h"
#include "MoviePlayer.h"
#include "PackageName.h"
#include "TessaronLoadingScreen.h"
#include "TessaronTestDirs.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_BoardLoadingScreenStartAndStop(benchmark::State& Run)
{
    if (!GEngine)
    {
        UEngine::CreateEngine();
    }
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("BoardLoadingScreenBenchmark_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    if (!FContentStartup::Initialize(Options, Error))
    {
        Run.SkipWithError("the bundled content does not load");
        return;
    }
    FDisplayDevice::Get().SetWindow(FIntPoint(1280, 720), EWindowMode::Windowed);
    FInterfaceFrame::Startup();
    FInterfaceTestDriver Driver(nullptr, 1.f / 60.f);
    Driver.AdvanceFrames(1);
    ITessaronLoadingScreenModule& Module = ITessaronLoadingScreenModule::Get();
    for (auto _ : Run)
    {
        Module.PlayLoadingScreen(true, 0.1f);
        Module.StopLoadingScreen();
    }
    FMoviePlayer::Get().Reset();
    FInterfaceFrame::Shutdown();
    FDisplayDevice::Get().Reset();
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
}
BENCHMARK(BM_BoardLoadingScreenStartAndStop)->Unit(benchmark::kMicrosecond);
} // namespace
