#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_TargetScript.h"
#include "EconomyScripts.generated.h"

class ALocationBase;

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

// Starts the construction of the highest UI priority that the seat of each target can start and
// pay for now (the first slot and building on ties), unless an AI house's tree builds there, and
// sends workers from the seat's largest slot to its open buildings and constructions that have
// none.
UCLASS(Blueprintable, EditInlineNew)
class UStartConstructionScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override { return CanGetLocation(InClass); }

    static void StaffEmptySlots(ALocationBase& Location);
};

// Damages the most worked building of each target's seat: it needs Work units of repair.
UCLASS(Blueprintable, EditInlineNew)
class UBuildingRepairScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Work = 600;

    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override { return CanGetLocation(InClass); }
};
