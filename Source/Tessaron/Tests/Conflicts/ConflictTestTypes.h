#pragma once

#include "Conflicts/WinningEffect.h"
#include "EENM_TargetInterface.h"
#include "UObject/Object.h"
#include "ConflictTestTypes.generated.h"

// A winning effect that counts the families it was raised for.
UCLASS()
class UCountingWinningEffect : public UWinningEffect
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<UFamilyBase*> RaisedFor;

    void OnPermanentEffect_Implementation(UFamilyBase* InFamily) override { RaisedFor.Add(InFamily); }
};

// A callback object that counts the ends it heard of.
UCLASS()
class UConflictTestCallback : public UObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 Completed = 0;

    void OnConflictCompleted_Implementation() override { ++Completed; }
};
