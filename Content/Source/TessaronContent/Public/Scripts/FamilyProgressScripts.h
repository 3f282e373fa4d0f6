#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "Families/ObjectiveTechNode.h"
#include "FamilyProgressScripts.generated.h"

// Tradition points for the subject's family: to its category's pick when a category is named,
// else to the tradition being unlocked. A family working on nothing first takes up the first
// tradition it can start.
UCLASS()
class UGrantTraditionPointsScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 Points = 1;
    UPROPERTY(EditAnywhere)
    FName Category;

    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// The rank ceremony: every family's rank points start again, the strongest normal families
// with a living head fill the family ranks' slots, highest rank first, power is drawn and each
// rank goes to its strongest contender; the others get their rank event.
UCLASS()
class URankCeremonyScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// The family's seat has at least this many people.
UCLASS()
class UPopulationCondition : public UObjectiveCondition
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 MinPopulation = 1;

    bool IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom) override;
};

// The family has at least this many allies.
UCLASS()
class UAlliesCondition : public UObjectiveCondition
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 MinAllies = 1;

    bool IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom) override;
};

// The family has won at least this many wars.
UCLASS()
class UWarsWonCondition : public UObjectiveCondition
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 MinWarsWon = 1;

    bool IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom) override;
};
