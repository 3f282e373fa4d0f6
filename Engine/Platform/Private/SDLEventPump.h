#pragma once

#include "CoreMinimal.h"

class FSDLWindow;

namespace SDLEventPump
{
// Takes every pending SDL event: mouse, keys and typed text become the interface's queued input
// (the calls the scripted test driver makes, routed at the next interface frame), a resize goes
// to Window when given. False when the window was closed or the game asked to quit.
//
// Game controllers are opened as SDL reports them (also those present at start) and closed when
// unplugged, releasing what they held; their buttons are the engine's gamepad keys, their sticks
// and triggers its gamepad axes, queued every frame they are off rest.
bool PumpEvents(FSDLWindow* Window);
// Closes every open game controller (before SDL stops).
void CloseGamepads();
} // namespace SDLEventPump
