#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "IncidentBase.generated.h"

// An incident between families; its behaviour comes with the diplomacy subsystem.
UCLASS(Blueprintable)
class UIncidentBase : public URestoredObject
{
    GENERATED_BODY()
};
