#pragma once

#include "LaunchOptions.h"

// The run with a window: loads the platform module (only here, so a headless run needs nothing
// of SDL), starts the engine and plays until the window closes. Returns the exit code; with no
// display, 1 and a message saying to pass --headless.
int RunWindowed(const FLaunchOptions& Options);
