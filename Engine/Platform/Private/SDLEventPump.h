#pragma once

#include "CoreMinimal.h"

class FSDLWindow;

namespace SDLEventPump
{
// Takes every pending SDL event: mouse, keys and typed text become the interface's queued input
// (the calls the scripted test driver makes, routed at the next interface frame), a resize goes
// to Window when given. False when the window was closed or the game asked to quit.
bool PumpEvents(FSDLWindow* Window);
} // namespace SDLEventPump
