#pragma once

#include "Containers/Array.h"
#include "Containers/String.h"
#include "CoreTypes.h"

#include <functional>

// Programs of the desktop started from the game. A program and its arguments go to the system
// as a vector, never through a shell, so no character of a path is ever interpreted.
class FPlatformProcess
{
public:
    // Shows Folder in the desktop's file explorer (the opener "xdg-open", the folder as its one
    // argument). Folder must be absolute: a relative one could be read as an option. False when
    // it is not, or when the opener could not be started.
    static bool ExploreFolder(const FString& Folder);

    // Starts Program (searched on PATH) with Arguments and does not wait for it; the finished
    // process is reaped in the background. False when it could not be started.
    static bool LaunchDetached(const FString& Program, const TArray<FString>& Arguments);

    // Tests: launches go to Handler, which answers for the system, instead of starting anything.
    // An empty handler starts programs again.
    using FLaunchHandler = std::function<bool(const FString& Program, const TArray<FString>& Arguments)>;
    static void SetLaunchHandler(FLaunchHandler Handler);
};
