#pragma once

#include "CoreMinimal.h"

class UFamilyData;
class UTessaron_GameInstance;

namespace StartingOwnerPick
{
// The family an ownerless centre starts with: one of the families still free to take a centre
// (UTessaron_GameInstance::GetSelectableFamilyData), min(n - 1, trunc(R x n / 32767)) of them for
// a 15-bit R; null when none is left.
UFamilyData* Draw(const UTessaron_GameInstance& Instance, int32 R);
} // namespace StartingOwnerPick
