#pragma once

#include "CoreMinimal.h"

class FEngineLoop;
struct FLaunchOptions;

// What the launcher finds in the platform module, which it loads only for a run with a window.
struct FWindowFrontEnd
{
    // Starts SDL video and tells the display device the desktop's size and fullscreen
    // resolutions; false with the reason when there is no display.
    bool (*Startup)(FString& OutError);
    // After the engine started: opens the window with the user settings' resolution and window
    // mode and runs the engine loop on real frame time until the window closes or a bound of
    // the options is reached. False with OutError when a frame was refused.
    bool (*Run)(FEngineLoop& Loop, const FLaunchOptions& Options, FString& OutError);
    // Closes the window and stops SDL; safe after a failed Startup.
    void (*Shutdown)();
};

#define TESSARON_WINDOW_FRONT_END_MODULE "libPlatform.so"
#define TESSARON_WINDOW_FRONT_END_ENTRY "TessaronGetWindowFrontEnd"

extern "C" const FWindowFrontEnd* TessaronGetWindowFrontEnd();
