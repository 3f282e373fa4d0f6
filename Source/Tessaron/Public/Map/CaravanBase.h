#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "Internationalization/Text.h"
#include "Locations/LocationTypes.h"
#include "Map/MapTypes.h"
#include "UObject/SoftObjectPath.h"
#include "CaravanBase.generated.h"

class ACaravanVisualizer;
class ANodeBase;
class UCharacterBase;
class UDelegationBase;
class UFamilyBase;
class UMaterialInterface;
class UResourceData;
class UTessaron_GameInstance;
class UUnitBase;

// A travelling group: characters, resources, a delegation or an army's units.
UCLASS(Blueprintable)
class UCaravanBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ACaravanVisualizer> Visualizer;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> CaravanLeader;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<ANodeBase> CurrentNode;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    ECaravanType CaravanType = ECaravanType::None;
    // What the caravan carries, in hundredths.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> Resources;
    // The delegation that travels with the caravan, or none.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UDelegationBase> Delegation;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText Title;
    UPROPERTY(BlueprintReadOnly, Transient)
    UMaterialInterface* Icon = nullptr;
    // Shown instead of the family's icon; an army's own banner.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UMaterialInterface* OverrideFamilyIcon = nullptr;

    // The nodes to travel; the last is the goal.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TSoftObjectPtr<ANodeBase>> Path;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float DistanceTravelled = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float TargetLength = 0.f;

    // True when the list is not empty.
    UFUNCTION(BlueprintCallable)
    virtual bool GetCharactersCallable(TArray<UCharacterBase*>& OutCharacters);
    UFUNCTION(BlueprintCallable)
    virtual bool GetUnitsCallable(TArray<UUnitBase*>& OutUnits);
    UFUNCTION(BlueprintCallable)
    virtual bool GetPath(TArray<ANodeBase*>& Path);
    UFUNCTION(BlueprintPure)
    virtual bool GetAllowInWater() const { return false; }
    UFUNCTION(BlueprintPure)
    virtual bool IsArmyMovementBlockedBySiege() const { return false; }

    UFUNCTION(BlueprintCallable)
    void SetCaravanLeader(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void SetCaravanType(ECaravanType InType) { CaravanType = InType; }
    UFUNCTION(BlueprintCallable)
    void SetTitle(const FText& InTitle) { Title = InTitle; }
    UFUNCTION(BlueprintCallable)
    void SetIcon(UMaterialInterface* InIcon) { Icon = InIcon; }
    // Adds Value times Multiplier of the resource (Value in whole units unless AsInternalValue).
    UFUNCTION(BlueprintCallable)
    virtual void AddResource(UResourceData* InResource, int32 Value, float Multiplier, bool BroadcastChange, bool AsInternalValue);
    // The delegation travels with the caravan, which becomes a delegation caravan; the map
    // subsystem takes its title and icon.
    UFUNCTION(BlueprintCallable)
    virtual void SetDelegation(UDelegationBase* InDelegation);
    // Moves the camera to the caravan; the map subsystem fills it.
    UFUNCTION(BlueprintCallable)
    virtual void ZoomCameraToCaravan() {}
    // Places or refreshes the caravan's visualizer on its current link.
    UFUNCTION(BlueprintCallable)
    virtual void UpdateVisualizer() {}

    // Makes a new or pooled caravan ready for a trip: whatever an earlier trip left is reset and
    // the caravan stands at StartNode for the family. The map subsystem resets the rest.
    virtual void Initialize(ANodeBase* StartNode, UTessaron_GameInstance* GameInstance, UFamilyBase* InFamily);
    UFUNCTION(BlueprintCallable)
    virtual void SetArmyStatus(EArmyStatus InStatus) {}

    // Destroys the caravan once it carries nothing.
    UFUNCTION(BlueprintCallable)
    virtual void OnResourcesChanged() {}

    // The path from FromNode to the point Distance along the link from Start to End, with the
    // offsets ShowPath draws it with; false when there is none.
    UFUNCTION(BlueprintCallable)
    virtual bool CalculatePathHalfway(ANodeBase* Start, ANodeBase* End, float Distance, ANodeBase*& FromNode, TArray<ANodeBase*>& Path,
                                      float& StartOffset, float& EndOffset);
};
