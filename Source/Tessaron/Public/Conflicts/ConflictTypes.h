#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "ConflictTypes.generated.h"

class UCharacterTraitData;
class UFamilyBase;
class UPlaygroundBase;
class UResourceData;
class UTraditionData;

UENUM(BlueprintType)
enum class EPlaygroundType : uint8
{
    Social = 0,
    Military = 1,
};

// A to E are the teams' slot types (team k holds type k), N neutral, O objective, Max none.
UENUM(BlueprintType)
enum class EPlaygroundSlotType : uint8
{
    A = 0,
    B = 1,
    C = 2,
    D = 3,
    E = 4,
    N = 5,
    O = 6,
    Max = 7,
};

UENUM(BlueprintType)
enum class ESelectSlotType : uint8
{
    Any = 0,
    FrontRowOnly = 1,
    BackRowOnly = 2,
};

// Which units a query keeps: all, those without a ranged attack, or those with one.
UENUM(BlueprintType)
enum class EPlaygroundUnitType : uint8
{
    Any = 0,
    MeleeOnly = 1,
    RangedOnly = 2,
};

UENUM(BlueprintType)
enum class EPlaygroundConnectionType : uint8
{
    Both = 0,
    HighPriorityOnly = 1,
    LowPriorityOnly = 2,
};

UENUM(BlueprintType)
enum class EPlaygroundRole : uint8
{
    Defender = 0,
    Attacker = 1,
    Both = 2,
};

UENUM(BlueprintType)
enum class EPlaygroundRanged : uint8
{
    MeleeOnly = 0,
    RangedOnly = 1,
    Both = 2,
};

// The value an effect or ability raises.
UENUM(BlueprintType)
enum class EPlaygroundEffect : uint8
{
    None = 0,
    Damage = 1,
    DamageSpeed = 2,
    Defense = 3,
    MovementSpeed = 4,
};

UENUM(BlueprintType)
enum class EPlaygroundFocusType : uint8
{
    Base = 0,
    Random = 1,
    HasShortageOfTradeResource = 2,
    HasHugeShortageOfTradeResource = 3,
    HasEmergencyShortageOfTradeResource = 4,
    HasPlanForTradeResource = 5,
    EnemyNextToStartSlot = 6,
    HasConquered25Percent = 7,
    HasConquered50Percent = 8,
    HasConqured75Percent = 9,
    EnemyHasConquered25Percent = 10,
    EnemyHasConquered50Percent = 11,
    EnemyHasConquered75Percent = 12,
    HasAnyoneElseInThePlayground = 13,
    HasManyFamilies = 14,
    IsEmperor = 15,
    IsViceroy = 16,
    IsCivilWarAntagonist = 17,
    IsPlaygroundLostCause = 18,
    HasSurplusOfResource = 19,
    HasShortageOfResource = 20,
    HasPlanForResource = 21,
    CharacterHasTrait = 22,
    FamilyHasTradition = 23,
    HasPlanOfType = 24,
};

UENUM(BlueprintType)
enum class EConflictResolutionState : uint8
{
    EnemyChoosePositions = 0,
    PlayerChoosePositions = 1,
    WaitStart = 2,
    Conflict = 3,
    GameOver = 4,
    Victory = 5,
};

UENUM(BlueprintType)
enum class ECharacterIconOrientation : uint8
{
    Automatic = 0,
    LookLeft = 1,
    LookRight = 2,
};

// How much the conflict AI wants a playground: Value when the condition of Type holds.
USTRUCT(BlueprintType)
struct FPlaygroundFocusModifier
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EPlaygroundFocusType Type = EPlaygroundFocusType::Base;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UResourceData* Resource = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UCharacterTraitData* CharacterTrait = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* FamilyTradition = nullptr;
    // The class of AI plan the family must run for HasPlanOfType to hold.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UObject> PlanClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Value = 10;
};

// One side of a fought conflict.
USTRUCT(BlueprintType)
struct FConflictResolutionTeam
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<UPlaygroundBase>> FocusedPlaygrounds;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> PlaygroundScores;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<float> PlaygroundWeights;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> PlaygroundTargetUnitCounts;
    UPROPERTY(BlueprintReadOnly)
    float RecalculateFocusedPlaygroundsTime = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Score = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EPlaygroundSlotType SlotType = EPlaygroundSlotType::A;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FLinearColor Color;
};

// Screen layout of one team's reserve.
USTRUCT(BlueprintType)
struct FReserveSlotPositioning
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D Alignment = FVector2D(0.5f, 0.5f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D Offset = FVector2D(250.f, -50.f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Spacing = 10.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D WidgetPosition = FVector2D(0.f, -200.f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ECharacterIconOrientation IconOrientation = ECharacterIconOrientation::Automatic;
};

// What the campaign's conflicts came to, for the headless summary.
USTRUCT(BlueprintType)
struct FConflictCounters
{
    GENERATED_BODY()

    // Started on the simulation's road, or on the player's (the set-up state).
    UPROPERTY(SaveGame)
    int32 MilitarySimulated = 0;
    UPROPERTY(SaveGame)
    int32 MilitaryPlayer = 0;
    UPROPERTY(SaveGame)
    int32 SocialSimulated = 0;
    UPROPERTY(SaveGame)
    int32 SocialPlayer = 0;
    // Set-up states answered by the simulation because nobody sits at the screen.
    UPROPERTY(SaveGame)
    int32 PlayerAnswered = 0;
    // Simulations with nothing to fight: no playground or no unit with hit points.
    UPROPERTY(SaveGame)
    int32 Undecided = 0;
    UPROPERTY(SaveGame)
    int32 PlaygroundsWon = 0;
    UPROPERTY(SaveGame)
    int32 Wounds = 0;
    UPROPERTY(SaveGame)
    int32 Deaths = 0;
    UPROPERTY(SaveGame)
    int32 ArmiesDefeated = 0;
    UPROPERTY(SaveGame)
    int32 DebtsCancelled = 0;
    UPROPERTY(SaveGame)
    int32 EffectsRaised = 0;
    // The player's conflicts fought on the boards while nobody plays, the battle tree on every side.
    UPROPERTY(SaveGame)
    int32 FoughtBattles = 0;
    UPROPERTY(SaveGame)
    int32 FoughtBattlesEnded = 0;
    UPROPERTY(SaveGame)
    int32 FoughtBattlesWon = 0;
    UPROPERTY(SaveGame)
    int32 FoughtTreeActions = 0;
    UPROPERTY(SaveGame)
    int32 FoughtHits = 0;
};
