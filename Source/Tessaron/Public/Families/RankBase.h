#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "RankBase.generated.h"

// A rank that families or characters compete for.
UCLASS()
class URankBase : public URestoredObject
{
    GENERATED_BODY()

public:
    // Gives the rank to the holder with the most power.
    UFUNCTION(BlueprintCallable)
    virtual void SetNewOwnerByPower() {}
};

// The rank class held by families.
UCLASS()
class UFamilyRank : public URankBase
{
    GENERATED_BODY()
};

// The rank class held by characters.
UCLASS()
class UCharacterRank : public URankBase
{
    GENERATED_BODY()
};
