#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "DelegationBase.generated.h"

// A delegation under way.
UCLASS(Blueprintable)
class UDelegationBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TradeMeter = 0;

    UFUNCTION(BlueprintCallable)
    void SaveTradeMeter(int32 InValue) { TradeMeter = InValue; }
};
