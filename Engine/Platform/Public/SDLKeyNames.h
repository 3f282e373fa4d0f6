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
} // namespace SDLKeyNames
