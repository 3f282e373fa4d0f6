#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "SpyBase.generated.h"

// A spy placed by a family.
UCLASS(Blueprintable)
class USpyBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintCallable)
    virtual void CatchMonthlySpy() {}
    UFUNCTION(BlueprintCallable)
    virtual void DoSpyAction() {}
};
