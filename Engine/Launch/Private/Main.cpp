#include "Blueprint/InterfaceFrame.h"
#include "CoreMinimal.h"
#include "EngineLoop.h"
#include "Misc/CommandLine.h"

#include <cstdio>

// The main job: start the engine on the content, open the map and run the engine loop.
int main(int ArgCount, char** Args)
{
    FCommandLine::SetFromArguments(ArgCount, Args);
    FLaunchOptions Options;
    FString Error;
    if (!Options.Parse(ArgCount, Args, Error))
    {
        std::fprintf(stderr, "tessaron: %s\n", *Error);
        return 2;
    }
    if (Options.bShowHelp)
    {
        std::fputs(FLaunchOptions::GetHelpText(), stdout);
        return 0;
    }
    if (Options.bShowVersion)
    {
        std::printf("Tessaron %s\n", TESSARON_VERSION);
        return 0;
    }
    // There is no window front end yet, so every run is headless.
    Options.bHeadless = true;

    // The interface runs as the engine loop's interface frame.
    FInterfaceFrame::RegisterWithEngineLoop();
    FEngineLoop Loop;
    if (!Loop.Init(Options, Error) || !Loop.Run(Error))
    {
        std::fprintf(stderr, "tessaron: %s\n", *Error);
        Loop.Exit();
        return 1;
    }
    const FEngineLoop::FSummary Summary = Loop.GetSummary();
    Loop.Exit();
    std::printf("Tessaron %s: map %s, %d frames, %.2f s of game time in %.2f s, %d actors\n", TESSARON_VERSION,
                *Summary.MapName, Summary.Frames, Summary.GameSeconds, Summary.RealSeconds, Summary.Actors);
    return 0;
}
