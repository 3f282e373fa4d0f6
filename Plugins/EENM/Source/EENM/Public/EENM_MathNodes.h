/*
 * Declares the numeric nodes that are nested into a formula tree. CalculateValue on the root works
 * from the values of its children, which do the same in turn, so numbers travel from the leaves
 * up. No node here stores a result, so asking again evaluates the tree again. The If node takes in
 * a requirement, and requirements can themselves compare numeric trees, so the two kinds of tree
 * nest in each other. Nodes with children override DoesUseAsset, because an asset may be used
 * anywhere below them.
 */
#pragma once

#include "CoreMinimal.h"
#include "EENM_DataBase.h"
#include "EENM_MathNodes.generated.h"

// Arithmetic formula nodes. A node whose needed child is missing gives 0 and an empty text.

// A constant.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Scalar : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Value = 0.f;

    float CalculateValue() const override;
    FString GetFullFormula() const override;
};

// A + B.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Add : public UEENM_Data
{
    GENERATED_BODY()

public:
    // Instanced makes the child a subobject owned by this node and edited in place, so each
    // formula has its own subtree. The slot stays null until a node is chosen for it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* A = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* B = nullptr;

    float CalculateValue() const override;
    FString GetFullFormula() const override;
    // A child slot added to a node has to be covered here too, or assets used below that slot
    // would go unreported.
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A - B.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Subtract : public UEENM_Data
{
    GENERATED_BODY()

public:
    // Order matters, unlike in the sum: with A = 2 and B = 5 the result is -3.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* A = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* B = nullptr;

    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A * B.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Multiply : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* A = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* B = nullptr;

    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A / B; a zero or not-a-number divisor gives the largest float for A > 0, else the smallest normal float.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Divide : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* A = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* B = nullptr;

    // So 6 / 0 gives the largest float, but 0 / 0 and -6 / 0 both give a tiny positive number, not
    // a large negative one. Formulas that build on a quotient should expect either extreme.
    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A draw between Min and Max from the balancer's stream of the current category object.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Random : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Min = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Max = nullptr;

    // Each evaluation is a new draw, so two calls can differ. A caller that needs the same number
    // twice has to keep the first result. The draw depends on the current category object, so the
    // node needs that context when it is evaluated.
    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// |Value|.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Abs : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Value = nullptr;

    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// The largest whole number not above Value.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Floor : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Value = nullptr;

    // Rounds towards minus infinity, not towards zero: 2.7 gives 2, but -1.5 gives -2.
    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// 1 - Value.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_OneMinus : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Value = nullptr;

    // Turns a share into its remainder, such as 0.25 into 0.75. Values outside 0 to 1 follow the
    // same formula, so 3 gives -2.
    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// 1, 0 or -1; not-a-number gives -1.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Sign : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Value = nullptr;

    // Only the direction is kept, so 0.2 and 50 both give 1.
    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// Sine of an angle in turns (1 is a full circle).
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Sin : public UEENM_Data
{
    GENERATED_BODY()

public:
    // Given in turns, so an angle in degrees has to be divided by 360 first: 90 degrees is 0.25,
    // whose sine is 1.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Angle = nullptr;

    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// Cosine of an angle in turns.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Cos : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Angle = nullptr;

    // Half a turn (0.5) gives -1, and a whole turn returns to 1.
    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// Min below Min, else Max above Max, else Value (Min wins when the bounds are inverted).
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Clamp : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Value = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Min = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Max = nullptr;

    // Min is tested first. With Min 0 and Max 10, 12 gives 10. With inverted bounds such as Min 5
    // and Max 2, a Value of 3 is outside both, yet the first test answers and gives 5.
    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// (1 - Alpha) * A + Alpha * B.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_Lerp : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* A = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* B = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* Alpha = nullptr;

    // With A = 10, B = 20 and Alpha = 0.25 this is 7.5 + 5 = 12.5. The formula does not limit
    // Alpha, so 1.5 goes past B and gives -5 + 30 = 25; wrap Alpha in a clamp node where that is
    // unwanted.
    float CalculateValue() const override;
    FString GetFullFormula() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// TrueValue when Requirement holds, else FalseValue; only the chosen branch is evaluated. No text form.
UCLASS(BlueprintType, EditInlineNew)
class UEENM_If : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* TrueValue = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Data* FalseValue = nullptr;

    // The link from numbers to conditions: any requirement node fits here, including one that
    // compares further formulas.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* Requirement = nullptr;

    // Because the other branch is skipped, a random node inside it takes no draw from its stream.
    // GetFullFormula is not overridden, so this node answers with the inherited text even when it
    // sits inside a larger formula.
    float CalculateValue() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};
