#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AIObjectBase.generated.h"

// The common base of utility-AI trees and nodes.
UCLASS(Abstract)
class UAIObjectBase : public UObject
{
    GENERATED_BODY()
};
