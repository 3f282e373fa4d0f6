#pragma once

#include "CoreMinimal.h"
#include "EENM_TargetScript.h"
#include "Tessaron_TargetScript.generated.h"

// Base of the game's event target scripts, one subclass per kind of target.
UCLASS(Abstract, Blueprintable, EditInlineNew, DefaultToInstanced)
class UTessaron_TargetScript : public UEENM_TargetScript
{
    GENERATED_BODY()
};
