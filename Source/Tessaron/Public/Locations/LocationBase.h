#pragma once

#include "CoreMinimal.h"
#include "EENM_TargetInterface.h"
#include "Families/FamilyTypes.h"
#include "GameplayTagContainer.h"
#include "Locations/LocationTypes.h"
#include "Map/MapTypes.h"
#include "Map/NodeBase.h"
#include "UObject/SoftObjectPath.h"
#include "LocationBase.generated.h"

class AProvince;
class UFamilyBase;
class UFamilyData;
class UProfessionData;
class USoundCue;

// Base of every location of the map. Its economy and map look come with the locations
// subsystem; until then the hooks do nothing and the queries answer empty.
UCLASS(Blueprintable)
class ALocationBase : public ANodeBase, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> OwnerFamilyBase;
    // One stock per resource, at the resource's index, in hundredths.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> Resources;

    // Played when the location is selected.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> LocationSound;

    // Where a camera blending to the location looks, in the location's own space.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector LookAtTargetVector = FVector::ZeroVector;

    // Set while the location, the player's fiefdom, waits for a siege-defender army; the
    // campaign clock is held meanwhile.
    UPROPERTY(BlueprintReadWrite, SaveGame)
    bool CanCreateSiegeDefenderArmy = false;

    // Resource caches.
    UPROPERTY(Transient)
    FCachedResource CachedResourcesProduction;
    UPROPERTY(Transient)
    FCachedResource CachedResourcesConsumption;
    UPROPERTY(Transient)
    FCachedResource CachedShortage;
    UPROPERTY(Transient)
    FCachedResource CachedStockpile;
    UPROPERTY(Transient)
    FCachedResource CachedBaseProduction;
    UPROPERTY(Transient)
    FCachedResource CachedFuture;
    UPROPERTY(Transient)
    FCachedResource CachedTaxResources;
    UPROPERTY(Transient)
    FCachedResource CachedTaxesReceivedResources;
    // Recomputed when empty.
    UPROPERTY(Transient)
    TMap<UResourceData*, float> CachedPriorities;

    UFUNCTION(BlueprintPure)
    virtual bool IsOwnedByPlayer() const { return false; }

    UFUNCTION(BlueprintCallable)
    void OnCreatedSiegeDefenderArmy();

    // Tells the location whose menu is open (none closes it).
    UFUNCTION(BlueprintCallable)
    virtual void OnLocationMenuOpened(ALocationBase* InLocation) {}
    // Marks the location active for the current screen.
    UFUNCTION(BlueprintCallable)
    virtual void SetActive(bool Active) {}

    // The ambience of the current level; empty when none.
    UFUNCTION(BlueprintPure)
    virtual TSoftObjectPtr<USoundCue> GetAmbience() const { return TSoftObjectPtr<USoundCue>(); }

    UFUNCTION(BlueprintCallable)
    virtual bool GetProfessionsCallable(TArray<UProfessionData*>& OutBuildings, bool OnlyUnlocked, bool OnlyBuilt, bool OnlyWithPopulation);
    // Daily consumption of the resource.
    UFUNCTION(BlueprintPure)
    virtual int32 GetResourceConsumption(UResourceData* InResource, bool IncludeTrade, bool IncludeArmy, bool AsInternalValue) const
    {
        return 0;
    }
    UFUNCTION(BlueprintPure)
    virtual bool IsAbleToProduce(UResourceData* InResource) const { return false; }
};

// A location with people, owned by a family.
UCLASS(Blueprintable)
class APopulationCenter : public ALocationBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    UFamilyData* OwnerFamily = nullptr;
    // The fiefdom's identifier in analytics events.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FString FiefdomID;

    // Whether OwnerFamily is the player's family, kept up to date as the owner changes.
    UPROPERTY(Transient)
    bool CachedOwnedByPlayer = false;

    bool IsOwnedByPlayer() const override { return CachedOwnedByPlayer; }
};

// A population centre that heads a fief.
UCLASS(Blueprintable)
class AFiefdom : public APopulationCenter
{
    GENERATED_BODY()

public:
    // --- What the map reads of a fiefdom: its place in the feudal order, province and the
    // relations its owner starts a campaign with.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EFeudalLevel FeudalLevel = EFeudalLevel::NoFeudalLevel;
    // The family the fiefdom's owner is placed under when a campaign starts; none for the nearest.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UFamilyData* ServeUnderFamily = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<AProvince> Province;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FStartingRelations> StartingRelations;
};

// A location off the road network's visible part, reached by delegations.
UCLASS(Blueprintable)
class AHiddenLocation : public ALocationBase
{
    GENERATED_BODY()

public:
    // --- What the map reads of a hidden location: the tags it is looked up by.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer LocationTags;
};

// The emperor's seat on the map, home of the emperor's family.
UCLASS(Blueprintable)
class AKingNode : public ALocationBase
{
    GENERATED_BODY()
};
