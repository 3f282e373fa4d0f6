#pragma once

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "MapTypes.generated.h"

// What a caravan carries.
UENUM(BlueprintType)
enum class ECaravanType : uint8
{
    None = 0,
    Army = 1,
    Delegation = 2,
    Character = 3,
    Resource = 4,
    Profession = 5,
    Taxes = 6,
};

UENUM(BlueprintType)
enum class EArmyStatus : uint8
{
    Active = 0,
    CommandedHome = 1,
    Defeated = 2,
    Disbanded = 3,
};

class AFiefdom;
class ANodeBase;
class URelationData;
class USplineComponent;

// Chance level of a node's own events; the map manager's EventProbabilities gives each its
// percentage.
UENUM(BlueprintType)
enum class EEventProbability : uint8
{
    Rare = 0,
    Uncommon = 1,
    Common = 2,
    Never = 3,
};

// One road or water route from a node. Each road is authored once: the node that holds the
// spline has CreatedByMe; the neighbour's link back borrows it.
USTRUCT(BlueprintType)
struct FNodeLink
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<ANodeBase> Other;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsWater = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CreatedByMe = true;
    // The travel length, set when the node starts: the spline's length, a water route's scaled.
    UPROPERTY(BlueprintReadOnly, Transient)
    float Distance = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    USplineComponent* SplineComponent = nullptr;
};

// A path found from a node: the nodes after the start, the last one the target.
USTRUCT(BlueprintType)
struct FCachedPath
{
    GENERATED_BODY()

    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<ANodeBase>> Path;
    UPROPERTY(Transient)
    float Length = 0.f;
    UPROPERTY(Transient)
    bool AllowWater = false;
};

// A node's record in the path search.
USTRUCT()
struct FPathHelper
{
    GENERATED_BODY()

    UPROPERTY(Transient)
    ANodeBase* Node = nullptr;
    UPROPERTY(Transient)
    ANodeBase* CameFrom = nullptr;
    UPROPERTY(Transient)
    float DistanceSoFar = 0.f;
};

// A tag change that falls due on a day (a count of campaign days).
USTRUCT(BlueprintType)
struct FGameplayTagTimer
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    FGameplayTag Tag;
    // True: the tag is added when the timer ends; false: it is removed.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    bool Enable = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 EndTime = 0;
};

// A relation made between the heads of two fiefdoms' families when a campaign starts.
USTRUCT(BlueprintType)
struct FStartingRelations
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<AFiefdom> OtherFiefdom;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    URelationData* RelationData = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationValue = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationDuration = 0;
};

// The colour a map mode gives a province.
UENUM(BlueprintType)
enum class EMapModeColor : uint8
{
    Disabled = 0,
    Green = 1,
    Red = 2,
    Yellow = 3,
    Orange = 4,
    BrightGreen = 5,
    BrightRed = 6,
    BrightYellow = 7,
    BrightOrange = 8,
};

// When a location effect runs.
UENUM(BlueprintType)
enum class ELocationEffectType : uint8
{
    OnActivation = 0,
    OnHover = 1,
    Both = 2,
};

// One road segment of a trade route: the node that holds its road mesh and the mesh section.
USTRUCT(BlueprintType)
struct FPathElement
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ANodeBase> Node;
    UPROPERTY(BlueprintReadOnly)
    bool isWater = false;
    UPROPERTY(BlueprintReadOnly)
    int32 elementID = -1;
};
