/*
 * Carries the program from start to end around the engine: Init checks the folders, resets the
 * config and opens the first map, Tick advances one frame, and Exit undoes the start so that
 * another can follow in the same process. Run, WriteScreenshot and RunDays call that same Tick
 * with frame times that do not come from a clock. The quit flag, the interface hook and the
 * start-up steps are shared by every loop object in the process. Figures about the world are
 * fetched on demand, so they have to be read before the world goes.
 */
#include "EngineLoop.h"

#include "AudioDevice.h"
#include "Containers/Ticker.h"
#include "DisplayDevice.h"
#include "Engine.h"
#include "GameModeBase.h"
#include "GameThreadTasks.h"
#include "ImageWrapper.h"
#include "InputSettings.h"
#include "LevelLoader.h"
#include "Math/RandomNumbers.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageQuote.h"
#include "Misc/Paths.h"
#include "MoviePlayer.h"
#include "ObjectConfig.h"
#include "PackageName.h"
#include "ScreenshotRequest.h"
#include "UObject/GarbageCollection.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogEngineLoop, Log, All);

namespace
{
const char* const GameMapsSettingsSection = "/Script/EngineSettings.GameMapsSettings";

bool& QuitRequested()
{
    static bool bRequested = false;
    return bRequested;
}

FEngineLoop::FFrameHook& InterfaceFrameHook()
{
    static FEngineLoop::FFrameHook Hook;
    return Hook;
}

struct FNamedStartupStep
{
    FString Name;
    FEngineLoop::FStartupStep Step;
};

// Being local to the function, the list is built on first use, so a step can be added even during
// static initialization.
TArray<FNamedStartupStep>& StartupSteps()
{
    static TArray<FNamedStartupStep> Steps;
    return Steps;
}

FString AsDirectory(const FString& Dir)
{
    FString Result = FPaths::ConvertRelativePathToFull(Dir);
    // The folder is mounted at "/Game/", which ends in a slash, so the path needs one as well.
    if (!Result.EndsWith("/"))
    {
        Result += "/";
    }
    return Result;
}

// The input mappings of the class defaults come from the content's Input ini; a start on other
// content (tests start several times in one process) must not keep the previous ones.
void ReloadInputSettings()
{
    UInputSettings* Settings = UInputSettings::GetInputSettings();
    Settings->AxisConfig.Reset();
    Settings->ActionMappings.Reset();
    Settings->AxisMappings.Reset();
    FObjectConfig::LoadConfig(Settings);
}

// Saves, settings and logs go to the saved folder, so a run needs a folder it may write in, or
// one it may make: the nearest part of the path that exists must be a folder it may write in.
bool CheckSavedDir(const FString& Dir, FString& OutError)
{
    namespace fs = std::filesystem;
    fs::path Wanted = fs::path(Dir.ToStdString()).lexically_normal();
    // A trailing slash leaves an empty last name. Removing it makes each step up drop a whole
    // folder, so "/a/b/" is treated as "/a/b".
    if (!Wanted.has_filename())
    {
        Wanted = Wanted.parent_path();
    }
    fs::path Existing = Wanted;
    std::error_code Error;
    // Climbs to the nearest existing part and stops at the root. For "/data/run/saved" with only
    // "/data" present, the tests below apply to "/data".
    while (!fs::exists(Existing, Error) && Existing.has_relative_path())
    {
        Existing = Existing.parent_path();
    }
    const bool bExists = Existing == Wanted;
    const FString Shown = QuoteForMessage(Dir, MaxQuotedPathBytes);
    const FString ShownExisting = QuoteForMessage(Existing.string(), MaxQuotedPathBytes);
    if (!fs::is_directory(Existing, Error))
    {
        OutError = FString::Printf("the saved folder %s cannot be used: %s is not a folder", *Shown,
                                   bExists ? "it" : *ShownExisting);
        return false;
    }
    // Making an entry in a folder takes both write and search permission, hence the two flags.
    if (::access(Existing.c_str(), W_OK | X_OK) != 0)
    {
        OutError = bExists ? FString::Printf("the saved folder %s cannot be written: %s", *Shown, std::strerror(errno))
                           : FString::Printf("the saved folder %s cannot be made in %s: %s", *Shown, *ShownExisting,
                                             std::strerror(errno));
        return false;
    }
    return true;
}

double NowSeconds()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set; only differences between two
    // readings mean something.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void FEngineLoop::SetInterfaceFrameHook(FFrameHook Hook)
{
    InterfaceFrameHook() = std::move(Hook);
}

// Only raises a flag that Init clears. Neither Run nor RunDays looks at it, so it works where a
// caller's own loop tests IsQuitRequested.
void FEngineLoop::RequestQuit()
{
    QuitRequested() = true;
}

bool FEngineLoop::IsQuitRequested()
{
    return QuitRequested();
}

// Steps run in the order they were added and stay registered after Exit, so each later Init runs
// them again.
void FEngineLoop::AddStartupStep(const char* Name, FStartupStep Step)
{
    StartupSteps().Add({FString(Name), std::move(Step)});
}

FEngineLoop::~FEngineLoop()
{
    if (bInitialized)
    {
        Exit();
    }
}

// The folders are checked before any path, config or mount point is changed, so a wrong folder
// leaves those as they were. Later steps build on earlier ones: paths, config, engine, start-up
// steps, game instance, map.
bool FEngineLoop::Init(const FLaunchOptions& InOptions, FString& OutError)
{
    // GEngine is tested too, because another loop object may have started the engine.
    if (bInitialized || GEngine)
    {
        OutError = "the engine is running already";
        return false;
    }
    Options = InOptions;
    Summary = FSummary();
    QuitRequested() = false;
    bWorldFiguresStale = false;
    InitStartSeconds = NowSeconds();

    const FString ContentDir = AsDirectory(Options.ContentDir.IsEmpty() ? FString("Content") : Options.ContentDir);
    std::error_code Error;
    if (!std::filesystem::is_directory(ContentDir.ToStdString(), Error))
    {
        OutError = FString::Printf("the content folder %s does not exist", *QuoteForMessage(ContentDir, MaxQuotedPathBytes));
        return false;
    }
    const FString SavedDir = Options.SavedDir.IsEmpty() ? FString() : AsDirectory(Options.SavedDir);
    // With no folder given, the default below the project is the one checked, while the empty
    // string itself is passed on to FPaths.
    if (!CheckSavedDir(SavedDir.IsEmpty() ? FPaths::ProjectDir() + "Saved/" : SavedDir, OutError))
    {
        return false;
    }
    FPaths::SetProjectContentDir(ContentDir);
    FPaths::SetProjectSavedDir(SavedDir);
    if (GConfig)
    {
        // Cleared after the content folder is set, so values kept from an earlier start give way
        // to those of the new folder.
        GConfig->Clear();
    }
    ReloadInputSettings();
    if (Options.bHasSeed)
    {
        FRandomNumbers::SeedAll(Options.Seed);
    }
    FPackageName::UnRegisterMountPoint("/Game/");
    FPackageName::RegisterMountPoint("/Game/", ContentDir);

    UEngine* Engine = UEngine::CreateEngine();
    Engine->ContentDir = ContentDir;
    Engine->SavedDir = FPaths::ProjectSavedDir();
    // Set as soon as the engine exists: if a later step fails, Init returns false with the engine
    // still up, and Exit or the destructor takes it down.
    bInitialized = true;

    // At this point there is an engine but no game instance and no world yet, so a step cannot
    // rely on either.
    for (const FNamedStartupStep& Step : StartupSteps())
    {
        FString StepError;
        if (!Step.Step(StepError))
        {
            OutError = FString::Printf("start-up step %s failed: %s", *Step.Name, *StepError);
            return false;
        }
    }

    FString GameInstanceClassPath;
    // A missing or empty setting keeps this plain class; a setting that names an unknown class
    // stops the start instead of falling back.
    UClass* GameInstanceClass = UGameInstance::StaticClass();
    if (GConfig &&
        GConfig->GetString(GameMapsSettingsSection, "GameInstanceClass", GameInstanceClassPath, GEngineIni) &&
        !GameInstanceClassPath.IsEmpty())
    {
        GameInstanceClass = FLevelLoader::ResolveClass(GameInstanceClassPath);
        if (!GameInstanceClass)
        {
            OutError = FString::Printf("DefaultEngine.ini: GameInstanceClass \"%s\" is not a known class",
                                       *QuoteForMessage(GameInstanceClassPath));
            return false;
        }
    }
    if (!Engine->CreateGameInstance(GameInstanceClass, OutError))
    {
        return false;
    }

    // The launch option wins over the ini's default map.
    FString MapName = Options.Map;
    if (MapName.IsEmpty() && GConfig)
    {
        GConfig->GetString(GameMapsSettingsSection, "GameDefaultMap", MapName, GEngineIni);
    }
    if (MapName.IsEmpty())
    {
        OutError = "no map to open: give --map or set GameDefaultMap in [/Script/EngineSettings.GameMapsSettings] "
                   "of Config/DefaultEngine.ini";
        return false;
    }
    if (!Engine->LoadMap(MapName, FString(), OutError))
    {
        return false;
    }
    // OnStart comes once the first map is open, whereas the instance's Init ran before there was a
    // world.
    Engine->GameInstance->OnStart();
    Summary.MapName = Engine->World ? Engine->World->GetPackageName() : FString();
    return true;
}

bool FEngineLoop::Tick(float DeltaSeconds, FString& OutError)
{
    if (!bInitialized || !GEngine)
    {
        OutError = "the engine is not running";
        return false;
    }
    ++GFrameCounter;
    // A requested level opens between frames, when no actor of the old world is ticking. If it
    // cannot be opened the whole frame fails, and the frame is not counted in the summary.
    if (!GEngine->TickPendingLevel(OutError))
    {
        return false;
    }
    FGameThreadTasks::RunPending();
    FLog::FlushThreadedLogs();
    // Read only now, because the call above may have replaced the world.
    if (UWorld* World = GEngine->World)
    {
        World->Tick(LEVELTICK_All, DeltaSeconds);
    }
    // Sound and the loading screen run on real time, whatever the world's dilation or pause.
    FAudioDevice::Get().Update(DeltaSeconds);
    FTicker::GetCoreTicker().Tick(DeltaSeconds);
    if (const FFrameHook& Hook = InterfaceFrameHook())
    {
        Hook(DeltaSeconds);
    }
    else
    {
        // Nothing paints without an interface: a screenshot still gets its (blank) frame.
        FScreenshotRequest::OnFramePainted(FDisplayDevice::Get().GetViewportSize());
    }
    // After the painting: a frame's time counts for a screen only once the frame has shown it,
    // so a screen is seen for its whole minimum time.
    FMoviePlayer::Get().Tick(DeltaSeconds);
    // Left to the end of the frame, after the world and the interface have done their work with
    // objects.
    if (GEngine->ConsumeGarbageCollectionRequest())
    {
        CollectGarbage();
    }
    ++Summary.Frames;
    // Only marks the figures as out of date; RefreshWorldFigures does the gathering, which spares
    // each frame the cost of building the game's summary.
    bWorldFiguresStale = GEngine->World != nullptr;
    return true;
}

void FEngineLoop::RefreshWorldFigures() const
{
    // Without a new frame since the last call, or without a world, the earlier figures stay. This
    // is what lets the summary outlive the world.
    UWorld* World = bWorldFiguresStale && GEngine ? GEngine->World : nullptr;
    bWorldFiguresStale = false;
    if (!World)
    {
        return;
    }
    Summary.MapName = World->GetPackageName();
    Summary.GameSeconds = World->GetTimeSeconds();
    Summary.Actors = World->GetActors().Num();
    const AGameModeBase* GameMode = World->GetAuthGameMode();
    Summary.GameSummary = GameMode ? GameMode->GetRunSummary() : FString();
}

const FEngineLoop::FSummary& FEngineLoop::GetSummary() const
{
    RefreshWorldFigures();
    return Summary;
}

// Ticks one more frame to get a picture, so the world moves on by one step and the frame count
// rises by one.
bool FEngineLoop::WriteScreenshot(const FString& File, FString& OutError)
{
    TArray<uint8> Png;
    bool bCaptured = false;
    // The handler writes to locals of this function by reference, so it must not stay registered
    // after the function returns.
    const int32 Handle = FScreenshotRequest::AddCapturedHandler([&](int32 SizeX, int32 SizeY, const TArray<FColor>& Pixels) {
        bCaptured = true;
        std::shared_ptr<IImageWrapper> Writer = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
        // Four bytes per pixel: 1920 by 1080 gives 8,294,400 bytes. The count is widened before
        // multiplying so that a huge picture cannot overflow 32 bits.
        if (Writer && Writer->SetRaw(Pixels.GetData(), int64(Pixels.Num()) * 4, SizeX, SizeY, ERGBFormat::BGRA, 8))
        {
            Png = Writer->GetCompressed();
        }
    });
    FScreenshotRequest::RequestScreenshot(true);
    const bool bTicked = Tick(static_cast<float>(FLaunchOptions::HeadlessFrameTime), OutError);
    // Removed before the result of the tick is looked at, so the failure path does not leave it
    // behind.
    FScreenshotRequest::RemoveCapturedHandler(Handle);
    if (!bTicked)
    {
        return false;
    }
    // Covers both a frame that was not captured and a picture that could not be encoded.
    if (!bCaptured || Png.IsEmpty())
    {
        OutError = "the screen of the last frame could not be painted as a PNG image";
        return false;
    }
    if (!FFileHelper::SaveArrayToFile(Png, File))
    {
        OutError = FString::Printf("the screenshot could not be written to %s", *QuoteForMessage(File, MaxQuotedPathBytes));
        return false;
    }
    return true;
}

bool FEngineLoop::Run(FString& OutError)
{
    const float FrameTime = static_cast<float>(FLaunchOptions::HeadlessFrameTime);
    // Zero means no frame limit, used when only a time limit is given. With both limits the first
    // one reached ends the run, and with neither the default frame count applies.
    const int32 MaxFrames = Options.MaxFrames > 0
                                ? Options.MaxFrames
                                : (Options.MaxSeconds > 0.0 ? 0 : FLaunchOptions::DefaultHeadlessFrames);
    const double Start = NowSeconds();
    double Simulated = 0.0;
    for (;;)
    {
        // Summary.Frames counts from Init, so frames ticked before Run use up part of the limit.
        if (MaxFrames > 0 && Summary.Frames >= MaxFrames)
        {
            break;
        }
        // Simulated is a sum of rounded steps and can end a hair below the limit; the small
        // tolerance prevents an extra frame.
        if (Options.MaxSeconds > 0.0 && Simulated >= Options.MaxSeconds - 1e-9)
        {
            break;
        }
        if (!Tick(FrameTime, OutError))
        {
            Summary.RealSeconds = NowSeconds() - Start;
            RefreshWorldFigures();
            return false;
        }
        Simulated += FrameTime;
    }
    Summary.RealSeconds = NowSeconds() - Start;
    RefreshWorldFigures();
    return true;
}

namespace
{
// A game that never lets a day pass must not keep the run going for ever.
constexpr int32 MaxFramesWithoutADay = 1000000;

// Meant for states that end a run early: whatever is not Refused becomes Stalled, so callers deal
// with Starting, Running and Done first.
FEngineLoop::EDaysRunOutcome OutcomeOf(EDaysRunState State)
{
    return State == EDaysRunState::Refused ? FEngineLoop::EDaysRunOutcome::Refused : FEngineLoop::EDaysRunOutcome::Stalled;
}
} // namespace

// Ticks until the game reports that its campaign is under way. RunDays uses it after the start and
// again after loading a save. The state is asked before each frame, so a campaign already running
// costs no frame.
FEngineLoop::EDaysRunOutcome FEngineLoop::TickUntilStarted(FString& OutError)
{
    UGameInstance* GameInstance = GEngine ? GEngine->GameInstance : nullptr;
    if (!GameInstance)
    {
        OutError = "the engine is not running";
        return EDaysRunOutcome::Refused;
    }
    const float FrameTime = GameInstance->GetDaysRunFrameSeconds();
    for (int32 Frame = 0;; ++Frame)
    {
        FString Message;
        const EDaysRunState State = GameInstance->TickDaysRun(Message);
        // Done counts as started too; the caller's own loop then finds the run finished.
        if (State == EDaysRunState::Running || State == EDaysRunState::Done)
        {
            return EDaysRunOutcome::Done;
        }
        if (State != EDaysRunState::Starting)
        {
            OutError = Message;
            return OutcomeOf(State);
        }
        if (Frame >= MaxFramesWithoutADay)
        {
            OutError = FString::Printf("the campaign did not start within %d frames", MaxFramesWithoutADay);
            return EDaysRunOutcome::Stalled;
        }
        if (!Tick(FrameTime, OutError))
        {
            return EDaysRunOutcome::Refused;
        }
    }
}

// Starts the campaign, ticks until the game says the days are done, then saves and, for a bench,
// loads again, timing each part. The game decides when to stop through TickDaysRun; this loop
// supplies frames and gives up when the days stand still.
FEngineLoop::EDaysRunOutcome FEngineLoop::RunDays(FDaysRunReport& OutReport, const FYearHook& OnYear, FString& OutError)
{
    OutReport = FDaysRunReport();
    // The pointer is held across many ticks, which works because opening a level replaces the
    // world but not the game instance.
    UGameInstance* GameInstance = bInitialized && GEngine ? GEngine->GameInstance : nullptr;
    if (!GameInstance)
    {
        OutError = "the engine is not running";
        return EDaysRunOutcome::Refused;
    }
    if (!GameInstance->BeginDaysRun(Options, OutError))
    {
        return EDaysRunOutcome::Refused;
    }
    const float FrameTime = GameInstance->GetDaysRunFrameSeconds();
    // The negated test refuses NaN along with zero and negatives, and isfinite refuses infinity.
    if (!(FrameTime > 0.f) || !std::isfinite(FrameTime))
    {
        OutError = FString::Printf("the game's frame time of a run of days is %g s, not a positive number", FrameTime);
        return EDaysRunOutcome::Refused;
    }
    EDaysRunOutcome Outcome = TickUntilStarted(OutError);
    if (Outcome != EDaysRunOutcome::Done)
    {
        return Outcome;
    }
    const double RunStart = NowSeconds();
    // Counted from the beginning of Init, so it includes opening the map and starting the
    // campaign.
    OutReport.StartupSeconds = RunStart - InitStartSeconds;
    int32 LastDays = 0;
    int32 FramesSinceDay = 0;
    for (;;)
    {
        FString Message;
        const EDaysRunState State = GameInstance->TickDaysRun(Message);
        const int32 Days = GameInstance->GetDaysRunDaysPlayed();
        FString Date;
        // Handled before the state is judged, so a year that ends with the last day is still
        // reported. Without a hook the year is not taken from the game.
        if (OnYear && GameInstance->TakeDaysRunYear(Date))
        {
            const double Elapsed = NowSeconds() - RunStart;
            // Average speed since the run began: 730 days in 4 seconds give 182.5 days per second.
            // Zero elapsed time gives 0 instead of a division by zero.
            OnYear(Date, Days, Elapsed > 0.0 ? Days / Elapsed : 0.0);
        }
        if (State == EDaysRunState::Done)
        {
            break;
        }
        // Starting is tolerated here as well, but its frames count towards the stall limit below.
        if (State != EDaysRunState::Running && State != EDaysRunState::Starting)
        {
            OutError = Message;
            return OutcomeOf(State);
        }
        // A change in the day count restarts the counter. After day 4, readings of 4, 4, 5 give 1,
        // 2, 0.
        FramesSinceDay = Days != LastDays ? 0 : FramesSinceDay + 1;
        LastDays = Days;
        if (FramesSinceDay >= MaxFramesWithoutADay)
        {
            OutError = FString::Printf("no in-game day passed in %d frames", MaxFramesWithoutADay);
            return EDaysRunOutcome::Stalled;
        }
        if (!Tick(FrameTime, OutError))
        {
            return EDaysRunOutcome::Refused;
        }
    }
    // Time, days and summary are taken before saving and loading, so neither can affect them.
    OutReport.RunSeconds = NowSeconds() - RunStart;
    OutReport.Days = GameInstance->GetDaysRunDaysPlayed();
    GameInstance->GetDaysRunSummary(OutReport.SummaryLines);

    const FString BenchSlot = Options.SaveSlot.IsEmpty() ? FString("Bench") : Options.SaveSlot;
    // A bench saves even when no slot was named, because it needs something to load.
    if (!Options.SaveSlot.IsEmpty() || Options.bBench)
    {
        const double SaveStart = NowSeconds();
        if (!GameInstance->SaveDaysRun(BenchSlot, OutError))
        {
            return EDaysRunOutcome::Refused;
        }
        OutReport.SaveSeconds = NowSeconds() - SaveStart;
    }
    if (Options.bBench)
    {
        const double LoadStart = NowSeconds();
        if (!GameInstance->LoadDaysRun(BenchSlot, OutError))
        {
            return EDaysRunOutcome::Refused;
        }
        // The load counts as finished only when the campaign runs again, so LoadSeconds includes
        // the frames this takes.
        Outcome = TickUntilStarted(OutError);
        if (Outcome != EDaysRunOutcome::Done)
        {
            return Outcome;
        }
        OutReport.LoadSeconds = NowSeconds() - LoadStart;
    }
    if (!Options.bBench)
    {
        // Outside a bench the save time is reported as -1, even if a save was made to the named
        // slot.
        OutReport.SaveSeconds = -1.0;
    }
    return EDaysRunOutcome::Done;
}

void FEngineLoop::Exit()
{
    if (!bInitialized)
    {
        return;
    }
    // Cleared first, so a second call, or the destructor after an explicit Exit, returns at once.
    bInitialized = false;
    // The summary keeps the last frame's world after the world is gone.
    RefreshWorldFigures();
    // Lines of other threads reach the game's log devices while these still exist.
    FLog::FlushThreadedLogs();
    UEngine::DestroyEngine();
    // Comes after the engine is destroyed, so tasks queued during the teardown are dropped too and
    // cannot run in a later start.
    FGameThreadTasks::DiscardAll();
    // The folders and the config go back to their defaults, so a later start reads afresh.
    FPackageName::UnRegisterMountPoint("/Game/");
    FPaths::SetProjectContentDir(FString());
    FPaths::SetProjectSavedDir(FString());
    if (GConfig)
    {
        GConfig->Clear();
    }
}
