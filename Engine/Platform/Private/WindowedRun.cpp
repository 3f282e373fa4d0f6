#include "Blueprint/InterfaceFrame.h"
#include "DisplayDevice.h"
#include "EngineLoop.h"
#include "GameUserSettings.h"
#include "LaunchOptions.h"
#include "SDLAudioMixer.h"
#include "SDLEventPump.h"
#include "SDLWindow.h"
#include "SignalQuit.h"
#include "WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>
#include <thread>

namespace
{
// A long stall (a debugger, a dragged window) must not leap the simulation ahead.
constexpr float MaxFrameSeconds = 0.25f;
// How long a terminate signal waits for the game to end in order before it ends the process.
constexpr unsigned SignalGraceSeconds = 10;

// Never destroyed by the process's exit: Xlib ends the process through exit() when the display
// goes away, and closing the window then would wait for that display forever.
std::unique_ptr<FSDLWindow>& TheWindow()
{
    static auto* Window = new std::unique_ptr<FSDLWindow>();
    return *Window;
}

bool bVideoStarted = false;

const char* ModeName(EWindowMode Mode)
{
    switch (Mode)
    {
    case EWindowMode::Fullscreen:
        return "fullscreen";
    case EWindowMode::WindowedFullscreen:
        return "windowed fullscreen";
    case EWindowMode::Windowed:
        break;
    }
    return "windowed";
}

void TellDisplayDevice()
{
    FDisplayDevice& Display = FDisplayDevice::Get();
    SDL_DisplayMode Desktop{};
    if (SDL_GetDesktopDisplayMode(0, &Desktop) == 0 && Desktop.w > 0 && Desktop.h > 0)
    {
        Display.SetPrimaryDisplaySize(FIntPoint(Desktop.w, Desktop.h));
    }
    TArray<FIntPoint> Resolutions;
    const int Modes = SDL_GetNumDisplayModes(0);
    for (int Index = 0; Index < Modes; ++Index)
    {
        SDL_DisplayMode Mode{};
        if (SDL_GetDisplayMode(0, Index, &Mode) == 0)
        {
            Resolutions.AddUnique(FIntPoint(Mode.w, Mode.h));
        }
    }
    if (Resolutions.Num() > 0)
    {
        Resolutions.Sort([](const FIntPoint& A, const FIntPoint& B) { return A.X != B.X ? A.X < B.X : A.Y < B.Y; });
        Display.SetSupportedFullscreenResolutions(Resolutions);
    }
    float DotsPerInch = 0.f;
    Display.SetContentScale(SDL_GetDisplayDPI(0, &DotsPerInch, nullptr, nullptr) == 0 ? FDisplayDevice::ContentScaleForDpi(DotsPerInch) : 1.f);
}

bool IsSet(const char* Variable)
{
    const char* Value = std::getenv(Variable);
    return Value && *Value;
}

// SDL falls back on drivers that show nothing; a window nobody can see is no display, unless
// the user asked for such a driver by name.
bool IsInvisibleDriver(const char* Driver)
{
    return !IsSet("SDL_VIDEODRIVER") && Driver &&
           (std::strcmp(Driver, "offscreen") == 0 || std::strcmp(Driver, "dummy") == 0 || std::strcmp(Driver, "evdev") == 0);
}

bool Startup(FString& OutError)
{
    if (!IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    {
        OutError = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // Losing focus must not hide a fullscreen game: the simulation goes on.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL's handlers only queue a quit event, which a loop stuck on a dead display never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SignalQuit::Install(SignalGraceSeconds);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        OutError = FString::Printf("no display to open a window on (%s)", SDL_GetError());
        SDL_Quit();
        return false;
    }
    bVideoStarted = true;
    // Game controllers are welcome, not needed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        std::fprintf(stderr, "tessaron: game controllers are not available (%s)\n", SDL_GetError());
    }
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver()))
    {
        OutError = FString::Printf("no display to open a window on (only SDL's %s video driver started)",
                                   SDL_GetCurrentVideoDriver());
        return false;
    }
    TellDisplayDevice();
    return true;
}

bool Run(FEngineLoop& Loop, const FLaunchOptions& Options, FString& OutError)
{
    bool bVSync = false;
    float FrameRateLimit = 0.f;
    if (UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings())
    {
        Settings->ApplyResolutionSettings(true);
        bVSync = Settings->IsVSyncEnabled();
        FrameRateLimit = Settings->GetFrameRateLimit();
    }
    TheWindow() = std::make_unique<FSDLWindow>();
    FSDLWindow& Window = *TheWindow();
    if (!Window.Open("Tessaron", bVSync, OutError))
    {
        return false;
    }
    const FIntPoint Size = Window.GetSize();
    std::printf("tessaron: window %d x %d, %s\n", Size.X, Size.Y, ModeName(FDisplayDevice::Get().GetWindowMode()));
    std::fflush(stdout);

    // Without a sound device the game plays on, silent.
    FSDLAudioMixer Sound;
    FString SoundError;
    if (!Sound.Open(SoundError))
    {
        std::fprintf(stderr, "tessaron: %s; the game plays without sound\n", *SoundError);
    }

    FInterfaceFrame::SetFramePresenter([&Window](const FSlateImagePixels& Frame) { Window.Present(Frame); });
    using FClock = std::chrono::steady_clock;
    FClock::time_point Last = FClock::now();
    int32 Frames = 0;
    double GameSeconds = 0.0;
    bool bTicked = true;
    while (SDLEventPump::PumpEvents(&Window))
    {
        const FClock::time_point FrameStart = FClock::now();
        const float Delta = Frames == 0 ? static_cast<float>(FLaunchOptions::HeadlessFrameTime)
                                        : std::clamp(std::chrono::duration<float>(FrameStart - Last).count(), 0.f, MaxFrameSeconds);
        Last = FrameStart;
        Window.FollowDisplayDevice();
        if (!Loop.Tick(Delta, OutError))
        {
            bTicked = false;
            break;
        }
        Window.ShowCursor(FInterfaceFrame::GetCursorShape());
        Sound.MixFrame(Delta);
        ++Frames;
        GameSeconds += Delta;
        if (FEngineLoop::IsQuitRequested() || SignalQuit::GetRequest() != 0 || (Options.MaxFrames > 0 && Frames >= Options.MaxFrames) ||
            (Options.MaxSeconds > 0.0 && GameSeconds >= Options.MaxSeconds - 1e-9))
        {
            break;
        }
        if (FrameRateLimit > 0.f)
        {
            std::this_thread::sleep_until(FrameStart + std::chrono::duration_cast<FClock::duration>(
                                                           std::chrono::duration<double>(1.0 / FrameRateLimit)));
        }
    }
    // The screenshot is one more frame, presented and written alike.
    if (bTicked && !Options.ScreenshotFile.IsEmpty() && !Loop.WriteScreenshot(Options.ScreenshotFile, OutError))
    {
        bTicked = false;
    }
    FInterfaceFrame::SetFramePresenter(nullptr);
    const FString Game = Loop.GetSummary().GameSummary;
    std::printf("tessaron: %d frames, %.2f s%s%s\n", Frames, GameSeconds, Game.IsEmpty() ? "" : ", ", *Game);
    return bTicked;
}

void Shutdown()
{
    SDLEventPump::CloseGamepads();
    TheWindow().reset();
    if (bVideoStarted)
    {
        SDL_Quit();
        bVideoStarted = false;
    }
    SignalQuit::Uninstall();
}

const FWindowFrontEnd FrontEnd = {&Startup, &Run, &Shutdown};
} // namespace

extern "C" const FWindowFrontEnd* TessaronGetWindowFrontEnd()
{
    return &FrontEnd;
}
