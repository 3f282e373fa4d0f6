#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "GameInstance/RestoredObject.h"
#include "GameplayTagContainer.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "IncidentBase.generated.h"

class AFiefdom;
class UCaravanBase;
class UCharacterBase;
class UFamilyBase;
class UIncidentBase;
class UProfessionData;

// The content of one kind of incident.
UCLASS(BlueprintType)
class UIncidentData : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DescriptionSuccess;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DescriptionFailure;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer Tags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UIncidentBase> IncidentClass;

    UIncidentData();
};

// What another family's spy did against this family; its operations come with the diplomacy
// subsystem.
UCLASS(Blueprintable)
class UIncidentBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> InstigatorFamily;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> TargetCharacter;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UProfessionData> TargetProfession;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AFiefdom> TargetFiefdom;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TargetBuildingIndex = -1;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCaravanBase> TargetCaravan;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UIncidentData* IncidentType = nullptr;
    // The day count on which the incident happened.
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 Timestamp = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool Success = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> FamiliesThatCanBeAccused;
    // Day count until which an accusation is possible, exclusive.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 AccusationValidUntil = 0;
};

// A row of an incident-progress table.
USTRUCT(BlueprintType)
struct FIncidentProgress : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FiefdomSize = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Safety = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float IncidentProgress = 0.f;
};
