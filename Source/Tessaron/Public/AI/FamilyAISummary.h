#pragma once

#include "CoreMinimal.h"

class UTessaron_GameInstance;

namespace FamilyAISummary
{
// The family AI's lines of a headless run's summary: the AI families that acted, the actions of
// their trees by node, and the plans alive.
void GetLines(const UTessaron_GameInstance& GameInstance, TArray<FString>& OutLines);
} // namespace FamilyAISummary
