#pragma once

#include "CoreMinimal.h"

// The game's loading screens, shown through the engine's movie player. There is no module
// manager: the module is always part of the program and Get reaches it directly.
class ITessaronLoadingScreenModule
{
public:
    virtual ~ITessaronLoadingScreenModule() = default;

    static ITessaronLoadingScreenModule& Get();

    virtual bool IsGameModule() const { return true; }

    // Shows the in-game screen now. Played until stopped, it stays up, with the engine ticking
    // beneath it, until StopLoadingScreen; otherwise it ends by itself once loading completes.
    // Either way it shows for at least MinimumDisplayTime seconds.
    virtual void PlayLoadingScreen(bool PlayUntilStopped, float MinimumDisplayTime) = 0;
    virtual void StopLoadingScreen() = 0;
    // Prepares the screen the engine shows while it loads the first map.
    virtual void SetupStartupScreen() = 0;
    // Loads the screen's picture, hint table and font and, with the movie player enabled, sets
    // up the start-up screen; an engine start-up step runs it.
    virtual void StartupModule() = 0;
};
