#pragma once

#include "Characters/CharacterBase.h"
#include "CoreMinimal.h"
#include "EENM_TargetInterface.h"
#include "EENM_TargetScript.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/ObjectiveTechNode.h"
#include "EventsTestTypes.generated.h"

// The mod registry stands in for the collections of a test, and the player's family for the
// controller's.
UCLASS()
class AEventsTestManager : public ATessaron_EventManager
{
    GENERATED_BODY()

public:
    AEventsTestManager();

    UPROPERTY()
    TArray<UEENM_EventCollection*> TestCollections;

    bool GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections) override;
};

// A character that can be an event's primary target.
UCLASS()
class UEventsTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    bool IsValidPrimaryTarget_Implementation() override { return true; }
};

// An outcome script that marks its choice as a rejection.
UCLASS()
class UEventsTestRejection : public UEENM_TargetScript
{
    GENERATED_BODY()

public:
    bool GetMarkAsRejection_Implementation() const override { return true; }
};

// Records each choice made: "<event>:<choice>".
UCLASS()
class UEventsTestChoiceLog : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    AEENM_EventManager* Manager = nullptr;
    TArray<FString> Lines;

    UFUNCTION()
    void OnChoice(int32 ActiveEvent, int32 Choice);
};

// An objective condition whose validity the test sets.
UCLASS()
class UEventsTestCondition : public UObjectiveCondition
{
    GENERATED_BODY()

public:
    bool bValid = false;
    bool IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom) override { return bValid; }
};
