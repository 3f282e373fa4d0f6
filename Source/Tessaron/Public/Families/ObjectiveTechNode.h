#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ObjectiveTechNode.generated.h"

// One node of a family's objective tree; its behaviour comes with the objectives subsystem.
UCLASS(Blueprintable)
class UObjectiveTechNode : public UObject
{
    GENERATED_BODY()
};
