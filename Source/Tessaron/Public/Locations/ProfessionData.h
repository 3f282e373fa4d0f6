#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"
#include "Locations/LocationTypes.h"
#include "UObject/SoftObjectPath.h"
#include "ProfessionData.generated.h"

class ABuildingBase;
class UDelegationBase;
class UFamilyBase;
class UFamilyData;
class USoundCue;

// A profession's or building's component on a location.
UCLASS(Blueprintable)
class UProfessionData : public UActorComponent
{
    GENERATED_BODY()

public:
    // Played when the building is selected.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> BuildingSound;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> BuildingAmbient;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ABuildingBase> BuildingBase;
    // Reset by a difficulty change.
    UPROPERTY(Transient)
    TArray<FResourceValue> CachedResources;

    UFUNCTION(BlueprintPure)
    virtual bool HasBuildingBeenBuilt(int32 BuildingIndex) const { return false; }
    UFUNCTION(BlueprintPure)
    virtual int32 GetBuildingUIPriority(int32 BuildingIndex) const { return 0; }
    // Completes the building at once.
    UFUNCTION(BlueprintCallable)
    virtual bool BuildBuildingInstantly(int32 BuildingIndex, UDelegationBase* InDelegation, UFamilyBase* InCostPayer) { return false; }
};

// The castle component of a fiefdom.
UCLASS(Blueprintable)
class UCastleData : public UProfessionData
{
    GENERATED_BODY()

public:
    // The first castle in the world whose location the family owns.
    UFUNCTION(BlueprintCallable)
    static UCastleData* FindCastleBelongingToFamily(UObject* WorldContextObject, UFamilyData* InFamily) { return nullptr; }
};
