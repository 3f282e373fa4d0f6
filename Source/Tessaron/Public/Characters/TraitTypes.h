#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "TraitTypes.generated.h"

class UTraitDataBase;

// The kinds of combat value that traits, timed unit modifiers and traditions scale. Kinds
// below SocialStamina add; from it on the value is a percentage that multiplies.
UENUM(BlueprintType)
enum class ETraitMultiplier : uint8
{
    None = 0,
    SocialAttack = 1,
    MilitaryAttack = 2,
    SocialAttackNoRetaliation = 3,
    MilitaryAttackNoRetaliation = 4,
    SocialDefense = 5,
    MilitaryDefense = 6,
    Morale = 7,
    SocialMorale = 8,
    SocialAttackTowardsObjectiveNotPercentage = 9,
    MilitaryAttackTowardsObjectiveNotPercentage = 10,
    Invincible = 11,
    InvincibleTowardsEveryoneButOwnTarget = 12,
    ForcedTarget = 13,
    InvalidEnemy = 14,
    DisallowAttacking = 15,
    DelayedDamage = 16,
    HealFromDamage = 17,
    LowPriorityEnemy = 18,
    Vengeful = 19,
    IgnoreEngangedInCombat = 20,
    AttackAllConnectedEnemies = 21,
    HealLowestHealthAlly = 22,
    SavedDelayedDamage = 23,
    DisableDoingDamageToObjective = 24,
    SocialStamina = 25,
    Health = 26,
    SocialHealingSpeed = 27,
    MilitaryHealingSpeed = 28,
    SocialAttackTowardsObjective = 29,
    MilitaryAttackTowardsObjective = 30,
    MovementSpeed = 31,
    SocialAttackMultiplier = 32,
    MilitaryAttackMultiplier = 33,
    SocialDefenseMultiplier = 34,
    MilitaryDefenseMultiplier = 35,
};

// True for the kinds whose values are percentages that multiply.
inline bool IsMultiplyingTraitMultiplier(ETraitMultiplier Kind)
{
    return static_cast<uint8>(Kind) >= static_cast<uint8>(ETraitMultiplier::SocialStamina);
}

UENUM(BlueprintType)
enum class ETraitType : uint8
{
    Personality = 0,
    Reputation = 1,
    Mood = 2,
    LifeHappened = 3,
};

// Which of a character's traits count towards its relation from traits.
UENUM(BlueprintType)
enum class ETraitSelector : uint8
{
    All = 0,
    OnlyPersonalityTraits = 1,
    OnlyMoodTraits = 2,
    ReputationOnly = 3,
};

// The relation points a holder of a trait has towards a holder of another trait.
USTRUCT(BlueprintType)
struct FTraitRelation
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UTraitDataBase> Trait;
    // The resolved Trait, filled on first use.
    UPROPERTY(Transient)
    TWeakObjectPtr<UTraitDataBase> LoadedTrait;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Value = 0;
};

// A timed trait multiplier on a unit.
USTRUCT(BlueprintType)
struct FPlaygroundModifier
{
    GENERATED_BODY()

    UPROPERTY(SaveGame)
    ETraitMultiplier Multiplier = ETraitMultiplier::None;
    // Seconds of conflict time left.
    UPROPERTY(SaveGame)
    float Time = 0.f;
    UPROPERTY(SaveGame)
    float Value = 0.f;
    UPROPERTY(SaveGame)
    TWeakObjectPtr<UObject> Invoker;
};
