#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

// SDL input to the engine's keys, by name, so the key bindings of the ini keep working. A key
// or button the engine has no name for gives an empty key (not IsValid), which callers drop.
namespace SDLKeyNames
{
// The engine's name for an SDL key name ("Return" is "Enter", "Left Ctrl" is "LeftControl").
FString EngineNameOf(const FString& SDLKeyName);
FKey KeyOfKeycode(int32 Keycode);
FKey KeyOfMouseButton(int32 Button);
// A game controller's button (SDL_GameControllerButton) as the engine's gamepad key.
FKey KeyOfControllerButton(int32 Button);
// A game controller's axis (SDL_GameControllerAxis) as the engine's gamepad axis.
FKey AxisOfControllerAxis(int32 Axis);
// The keys an axis presses when pushed past half way: toward its negative end, toward its
// positive end (a trigger has only the positive one). SDL's Y axes grow downwards.
void DirectionKeysOfControllerAxis(int32 Axis, FKey& OutNegative, FKey& OutPositive);
} // namespace SDLKeyNames
