#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_EventManager.h"
#include "SpyTestTypes.generated.h"

// Takes any object in any target slot, and the test's collections as its loaded ones.
UCLASS()
class ASpyTestManager : public ATessaron_EventManager
{
    GENERATED_BODY()

public:
    ASpyTestManager();

    UPROPERTY()
    TArray<UEENM_EventCollection*> TestCollections;

    bool GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections) override;
};

// Records the event of each choice made.
UCLASS()
class USpyTestChoiceLog : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    AEENM_EventManager* Manager = nullptr;
    TArray<FString> Events;

    UFUNCTION()
    void OnChoice(int32 ActiveEvent, int32 Choice);
};
