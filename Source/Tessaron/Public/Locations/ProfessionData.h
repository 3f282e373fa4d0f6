#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "Locations/LocationTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "ProfessionData.generated.h"

class ABuildingBase;
class UCharacterBase;
class UDelegationBase;
class UFamilyBase;
class UFamilyData;
class USoundCue;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FProfessionDataEvent);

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
    // The overseer.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> Character;
    // Today's production per resource; reset by a difficulty change.
    UPROPERTY(SaveGame)
    TArray<FResourceValue> CachedResources;
    // The building rows of this profession.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FDataTableRowHandle> Buildings;

    UFUNCTION(BlueprintPure)
    virtual bool HasBuildingBeenBuilt(int32 BuildingIndex) const { return false; }
    UFUNCTION(BlueprintPure)
    virtual int32 GetBuildingUIPriority(int32 BuildingIndex) const { return 0; }
    // Completes the building at once.
    UFUNCTION(BlueprintCallable)
    virtual bool BuildBuildingInstantly(int32 BuildingIndex, UDelegationBase* InDelegation, UFamilyBase* InCostPayer) { return false; }

    // After a load, once the saved fields are back.
    virtual void OnRestored() {}

    // ---- Change events (what shows the building binds to them by name) ----
    UPROPERTY(BlueprintAssignable)
    FProfessionDataEvent ValuesChanged;
    UPROPERTY(BlueprintAssignable)
    FProfessionDataEvent UpgradeStarted;
    UPROPERTY(BlueprintAssignable)
    FProfessionDataEvent UpgradeEnded;
    // Removes every binding of Object from the three.
    void ClearAllEvents(UObject* Object)
    {
        ValuesChanged.RemoveAll(Object);
        UpgradeStarted.RemoveAll(Object);
        UpgradeEnded.RemoveAll(Object);
    }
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
