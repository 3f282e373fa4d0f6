#pragma once

#include "AI/AIPlan.h"
#include "AI/FamilyAIActionNode.h"
#include "AI/FamilyAIConditionNode.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "GameplayTagContainer.h"
#include "CampaignAINodes.generated.h"

class UDelegationData;
class UIntrigueAction;

// The campaign's family AI: the actions and conditions of its tree, and its plans.

// Opens its children; never chosen itself.
UCLASS()
class UCampaignAIGroup : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override { return false; }
};

// Does nothing: the choice when nothing else is open.
UCLASS()
class UCampaignAIIdle : public UFamilyAIActionNode
{
    GENERATED_BODY()
};

// Sends a free member of the family on a delegation of the kind to the head of another family's
// fiefdom, picked by Mode among the other fiefdoms (narrowed by PlanClass's plan when set).
UCLASS()
class UCampaignAISendDelegation : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    UDelegationData* Delegation = nullptr;
    UPROPERTY(EditAnywhere)
    EFiefdomSelect Mode = EFiefdomSelect::MyHighestRelationTowardsThem;
    UPROPERTY(EditAnywhere)
    TSubclassOf<UObject> PlanClass;
    // Delegations the family may send in a month, read from the family's counter.
    UPROPERTY(EditAnywhere)
    int32 MaxPerMonth = 2;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
    int32 GetCharacterScore_Implementation(UCharacterBase* InCharacter, bool IsOtherCharacter) override;
    // A node modifier with a data asset: 1 when the asset is this node's delegation kind.
    UFUNCTION()
    void IsDelegationKind(UObject* InController, UDataAsset* InData, float& Return);
};

// Sends a free member at home on a delegation of the kind to the hidden place with one of Tags
// nearest the seat.
UCLASS()
class UCampaignAISendToHiddenLocation : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    UDelegationData* Delegation = nullptr;
    UPROPERTY(EditAnywhere)
    FGameplayTagContainer Tags;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Sends a member at home to trade when the seat has a surplus another seat lacks: the envoy
// rides to the partner's building with the deal the trade kind works out.
UCLASS()
class UCampaignAIOfferSurplus : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    UDelegationData* Delegation = nullptr;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Betroths a free member to a free member of the other sex of a well-liked family and arranges
// the wedding.
UCLASS()
class UCampaignAIArrangeMarriage : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 DaysToArrange = 60;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Declares a war of WarType on the least-liked family the declaration check allows.
UCLASS()
class UCampaignAIDeclareWar : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    FDataTableRowHandle WarType;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Ends the wars the family leads in which it may sue for peace.
UCLASS()
class UCampaignAISueForPeace : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Recruits a spy and places it in the seat of the family liked least.
UCLASS()
class UCampaignAIPlaceSpy : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Sets an idle placed spy one of the family's intrigue actions against the seat's head.
UCLASS()
class UCampaignAISpyAction : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Starts a plan of PlanClass aimed at the best-liked other family.
UCLASS()
class UCampaignAIStartFamilyPlan : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    TSubclassOf<UObject> PlanClass;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Starts a plan of PlanClass on the first unbuilt building of the family's seat: the plan buys
// what the building needs, which the seat's forecast then sets aside.
UCLASS()
class UCampaignAIStartBuildingPlan : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    TSubclassOf<UObject> PlanClass;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Raises the seat's garrison while the family is at war and the seat stands without an army.
UCLASS()
class UCampaignAIRaiseArmy : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Starts, at the seat, a building that makes a resource the seat lacks, when nothing is being
// built there and the stock pays for it.
UCLASS()
class UCampaignAIBuildForShortage : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Builds the building of the family's plan of PlanClass once the stock pays for it, credits the
// plan and ends it.
UCLASS()
class UCampaignAIBuildPlannedBuilding : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    TSubclassOf<UObject> PlanClass;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override;
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override;
    void PerformAction_Implementation(UFamilyBase* InFamily) override;
};

// Whether the family is at war.
UCLASS()
class UCampaignAIAtWar : public UFamilyAIConditionNode
{
    GENERATED_BODY()

public:
    bool IsValidCondition_Implementation(UFamilyBase* InFamily) override;
};

// A plan that ends itself after Days days; with NestedPlanClass it hosts a plan of that class.
UCLASS()
class UCampaignTimedPlan : public UAIPlan
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    int32 Days = 90;
    UPROPERTY(EditDefaultsOnly)
    TSubclassOf<UObject> NestedPlanClass;

    void OnStart_Implementation() override;
    void OnUpdate_Implementation() override;
};
