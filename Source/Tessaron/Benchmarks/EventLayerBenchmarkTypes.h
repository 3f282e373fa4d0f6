#pragma once

#include "Characters/CharacterBase.h"
#include "CoreMinimal.h"
#include "EENM_TargetInterface.h"
#include "Events/Tessaron_EventManager.h"
#include "EventLayerBenchmarkTypes.generated.h"

// The benchmark's collections stand in for the mod registry.
UCLASS()
class AEventLayerBenchmarkManager : public ATessaron_EventManager
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<UEENM_EventCollection*> BenchmarkCollections;

    bool GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections) override
    {
        ModEventCollections = BenchmarkCollections;
        return !ModEventCollections.IsEmpty();
    }
};

// A member that can be an event's primary target.
UCLASS()
class UEventLayerBenchmarkCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    bool IsValidPrimaryTarget_Implementation() override { return true; }
};
