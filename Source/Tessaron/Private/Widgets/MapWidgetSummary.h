#pragma once

#include "CoreMinimal.h"

class AInputController;

namespace MapWidgetSummary
{
// "map widgets: L locations, C caravans, S shown", from the controller's world-anchored widgets,
// and "map modes: M, active NAME" (or "none"), the modes in memory and the one colouring the map.
void GetLines(const AInputController& Controller, TArray<FString>& OutLines);
} // namespace MapWidgetSummary
