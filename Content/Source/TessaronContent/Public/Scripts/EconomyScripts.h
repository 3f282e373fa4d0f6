#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_TargetScript.h"
#include "EconomyScripts.generated.h"

// Lifts the production of every location among the targets (a character stands for its family's
// seat) for a number of days.
UCLASS(Blueprintable, EditInlineNew)
class ULocationProductionBoostScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Value = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Duration = 10;

    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override { return CanGetLocation(InClass); }
};
