/*
 * Declares the nodes from which a condition is built as a tree: constants are leaves, And, Or and
 * Not combine child requirements, and the formula node compares two numeric subtrees. Asking the
 * root IsRequirementTrue draws on the answers of its children, and GetFullFormula gives the text
 * of the same tree. Nodes that hold children also override DoesUseAsset, while the two constants
 * keep the inherited one.
 */
#pragma once

#include "CoreMinimal.h"
#include "EENM_DataBase.h"
#include "EENM_LogicNodes.generated.h"

// Boolean requirement nodes.

// A constant.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Boolean : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    // Starts true, so a newly added constant passes until it is cleared.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool Value = true;

    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
};

// Always false.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Disabled : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
};

// Compares two formulas at a resolution of one hundredth (halves round up).
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Formula : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Left = nullptr;

    // The default is strict, so two equal sides fail until another comparison is picked.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EEENM_Method Method = EEENM_Method::Bigger;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Right = nullptr;

    // For example, 1.004 and 1.001 both become 100 hundredths and count as equal, while 1.006
    // becomes 101 and is bigger than either.
    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A and B; B is evaluated only when A holds.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_And : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* A = nullptr;

    // Put the test that rules out most cases in A, since B is then skipped.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* B = nullptr;

    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A or B; a missing side counts as false.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Or : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* A = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* B = nullptr;

    // With one side empty the other decides alone; with both empty the result is false.
    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// Not A; false when A is missing.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Not : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* A = nullptr;

    // An empty slot is not treated as a false child, which would turn the result true.
    bool IsRequirementTrue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};
