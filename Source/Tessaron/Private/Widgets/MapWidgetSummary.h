#pragma once

#include "CoreMinimal.h"

class AInputController;

namespace MapWidgetSummary
{
// "map widgets: L locations, C caravans, S shown", from the controller's world-anchored widgets.
void GetLines(const AInputController& Controller, TArray<FString>& OutLines);
} // namespace MapWidgetSummary
