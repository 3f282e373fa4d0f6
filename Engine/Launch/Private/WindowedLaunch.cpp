/*
 * Loads the windowing module at run time, asks its entry point for the front end and lets that
 * drive the engine loop. The order is front end Startup, loop Init, front end Run, loop Exit,
 * front end Shutdown, so the engine is taken down while the front end is still up. Failures up to
 * Startup come with the hint to go headless; later ones are printed as they are.
 */
#include "WindowedLaunch.h"

#include "EngineLoop.h"
#include "WindowFrontEnd.h"

#include <cstdio>

#include <dlfcn.h>

namespace
{
constexpr int ExitDone = 0;
constexpr int ExitRefused = 1;

void ReportNoWindow(const char* Reason)
{
    std::fprintf(stderr, "tessaron: %s; pass --headless to run without a window\n", Reason);
}

const FWindowFrontEnd* LoadFrontEnd(FString& OutError)
{
    // Kept loaded for the life of the process: the engine's objects may hold code of it.
    void* Module = nullptr;
#ifdef TESSARON_WINDOW_FRONT_END_PATH
    Module = dlopen(TESSARON_WINDOW_FRONT_END_PATH, RTLD_NOW | RTLD_GLOBAL);
#endif
    // Fallback when no path was built in or loading from it failed; dlerror below then describes
    // this last attempt.
    if (!Module)
    {
        Module = dlopen(TESSARON_WINDOW_FRONT_END_MODULE, RTLD_NOW | RTLD_GLOBAL);
    }
    if (!Module)
    {
        OutError = FString::Printf("the window front end cannot be loaded (%s)", dlerror());
        return nullptr;
    }
    using FEntry = const FWindowFrontEnd* (*)();
    const auto Entry = reinterpret_cast<FEntry>(dlsym(Module, TESSARON_WINDOW_FRONT_END_ENTRY));
    const FWindowFrontEnd* FrontEnd = Entry ? Entry() : nullptr;
    if (!FrontEnd)
    {
        OutError = "the window front end module has no entry point";
    }
    return FrontEnd;
}
} // namespace

int RunWindowed(const FLaunchOptions& Options)
{
    FString Error;
    const FWindowFrontEnd* FrontEnd = LoadFrontEnd(Error);
    if (!FrontEnd)
    {
        ReportNoWindow(*Error);
        return ExitRefused;
    }
    if (!FrontEnd->Startup(Error))
    {
        ReportNoWindow(*Error);
        FrontEnd->Shutdown();
        return ExitRefused;
    }
    FEngineLoop Loop;
    int ExitCode = ExitDone;
    // Run is skipped when Init fails, and either one leaves its reason in Error. Both outcomes go
    // on to Exit and Shutdown.
    if (!Loop.Init(Options, Error) || !FrontEnd->Run(Loop, Options, Error))
    {
        std::fprintf(stderr, "tessaron: %s\n", *Error);
        ExitCode = ExitRefused;
    }
    // Closing the window ends the game as the end of any run does.
    Loop.Exit();
    FrontEnd->Shutdown();
    return ExitCode;
}
