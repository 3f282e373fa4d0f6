#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "Characters/DelegationData.h"
#include "GameplayTagContainer.h"
#include "Locations/LocationTypes.h"
#include "FamilyAffairsScripts.generated.h"

// The campaign's household scripts: debts, damages, matches and summons of the event's family.

// Borrows from a random normal family the family may owe.
UCLASS()
class UBorrowScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Repays the family's oldest debt.
UCLASS()
class URepayDebtScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Pays damages to a family it is at war with, else to a random normal family.
UCLASS()
class UPayDamagesScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> Resources;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Duration = 30;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Title;

    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Betroths a free member of the family to a free member of the other sex of another family and
// arranges the wedding within DaysToArrange days.
UCLASS()
class UArrangeMatchScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DaysToArrange = 60;

    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Holds the family's oldest open arrangement whose pair still lives and whose cost the family's
// seat can pay: the seat pays, the betrothal becomes a marriage and the arrangement closes.
UCLASS()
class UHoldWeddingScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Obliges the family to send a delegation of Kind to its overlord (a random normal family
// without one) after StartDelay days, unless it already owes one there.
UCLASS()
class USummonToCourtScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UDelegationData* Kind = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 StartDelay = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Duration = 30;

    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Releases the family from every obligation of Kind.
UCLASS()
class UExcuseFromCourtScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UDelegationData* Kind = nullptr;

    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Marks the family's seat with Tag for Duration days (for good when Duration is 0).
UCLASS()
class UMarkSeatScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTag Tag;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Duration = 0;

    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};
