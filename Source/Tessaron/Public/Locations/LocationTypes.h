#pragma once

#include "CoreMinimal.h"
#include "LocationTypes.generated.h"

class UResourceData;

// What a modifier changes.
UENUM(BlueprintType)
enum class EModifierEffectType : uint8
{
    HappinessConsumptionMultiplier = 0,
    ProductionMultiplier = 1,
    HappinessMultiplier = 2,
    BuildingUpgradeResourceCost = 3,
    PopulationGrowthNeeded = 4,
    SecondHappinessResourceEffective = 5,
    ThirdHappinessResourceEffective = 6,
    FamilyMemberMilitaryAttack = 7,
    FamilyMemberMilitaryDefence = 8,
    FamilyMemberSocialAttack = 9,
    FamilyMemberSocialDefence = 10,
    FamilyMemberHealth = 11,
    FamilyMemberSocialStamina = 12,
    FamilyMemberMorale = 13,
    FiefdomSafety = 14,
    ProductionConsumptionMultiplier = 15,
    FoodResourceConsumptionMultiplier = 16,
    ResourceModifier = 17,
};

// Who placed a modifier; informational only.
UENUM(BlueprintType)
enum class EModifierInvokerType : uint8
{
    Unknown = 0,
    Event = 1,
    Conflict = 2,
    God = 3,
    Permanent = 4,
    Rank = 5,
};

// An amount of one resource, in hundredths.
USTRUCT(BlueprintType)
struct FResourceValue
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    UResourceData* Resource = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 Value = 0;
};

// A per-resource cache of a location: bit (Index mod 32) of the mask marks the entry at Index
// valid, so a mask of 0 makes every next read recompute.
USTRUCT()
struct FCachedResource
{
    GENERATED_BODY()

    UPROPERTY(Transient)
    uint32 CacheValue = 0;
    UPROPERTY(Transient)
    TArray<int32> Cache;

    void Invalidate() { CacheValue = 0; }
    bool IsValidFor(int32 Index) const { return Cache.IsValidIndex(Index) && (CacheValue & (1u << (Index & 31))) != 0; }
    void Store(int32 Index, int32 Value)
    {
        if (Cache.IsValidIndex(Index))
        {
            Cache[Index] = Value;
            CacheValue |= 1u << (Index & 31);
        }
    }
};

// A tier of how hard a profession works: its effect on work and happiness, and its tooltip row.
USTRUCT(BlueprintType)
struct FWorkEffortTier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float WorkMultiplier = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float HappinessMultiplier = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName TooltipID;
};
