#pragma once

#include "CoreMinimal.h"

// Connects the layout layer to the object layer's assets: font objects name their files, and
// brushes draw the pixels of textures, render targets and materials.
namespace FUMGResources
{
void Install();
void Uninstall();
} // namespace FUMGResources
