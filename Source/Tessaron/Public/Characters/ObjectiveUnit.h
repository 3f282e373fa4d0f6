#pragma once

#include "Actor.h"
#include "Characters/CharacterBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Characters/UnitBase.h"
#include "Characters/UnitData.h"
#include "CoreMinimal.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "ObjectiveUnit.generated.h"

class UObjectiveBase;
class UTessaron_GameInstance;

// A kind of target placed in an objective slot of a playground; listed as ("Objective", the
// asset's own name). It starts from the unit data's defaults.
UCLASS(BlueprintType)
class UObjectiveData : public UUnitData
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType ObjectiveAssetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UObjectiveBase> GameplayClass;
    // The actor that shows the objective on the playground.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<AActor> ActorClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float WaitBeforeMovingTime = 2.f;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// An objective standing on a playground.
UCLASS(Blueprintable)
class UObjectiveBase : public UUnitBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UObjectiveData* ObjectiveData = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UPlaygroundBase> Playground;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> AttachedCharacter;

    UUnitData* GetUnitData() const override { return ObjectiveData; }
    // Where the objective stands and what it is, then the unit's values from the data.
    void InitializeObjective(UTessaron_GameInstance* InGameInstance, UPlaygroundBase* InPlayground, UObjectiveData* InData,
                             UCharacterBase* InAttachedCharacter);
};
