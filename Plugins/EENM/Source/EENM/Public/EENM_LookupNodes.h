#pragma once

#include "CoreMinimal.h"
#include "EENM_DataBase.h"
#include "EENM_LookupNodes.generated.h"

// Nodes that read global data, targets and custom values of the event through the current manager.

// A global data of the manager, else the event's custom value of that name, else 0.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Global : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName GlobalDataName;

    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A target float named "Target:Float".
UCLASS(BlueprintType, EditInlineNew)
class UEENM_TargetFloatVariable : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName TargetVariableName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetFunction Function;

    float CalculateValue() const override;
    FString GetFullFormula() const override;

private:
    // Parsed from TargetVariableName on first use.
    mutable FEENM_TargetFloatSelector ParsedSelector;
};

// A function of Target1's object called with Target2's object.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_TargetRelationshipFloatChecker : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName RelationshipName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetSelector Target1;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetSelector Target2;

    float CalculateValue() const override;
    FString GetFullFormula() const override;
};

// A target boolean named "Target:Boolean".
UCLASS(BlueprintType, EditInlineNew)
class UEENM_TargetBooleanVariable : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName TargetVariableName;

    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;

private:
    // Parsed from TargetVariableName on first use.
    mutable FEENM_TargetBooleanSelector ParsedSelector;
};

// Whether a target ("Target:Tag") has a tag, through the native target interface.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_TargetTag : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Tag;

    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
};

// A custom requirement value of the event.
UCLASS(BlueprintType, EditInlineNew)
class UFEENM_CustomBoolean : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName CustomRequirement;

    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A function of Target1's object called with Target2's object.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_TargetRelationshipBooleanChecker : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName RelationshipName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetSelector Target1;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_TargetSelector Target2;

    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
};
