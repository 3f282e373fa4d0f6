#pragma once

#include "CoreMinimal.h"
#include "StrategyTypes.generated.h"

// A date: a signed count of days. Day 0 is day 1 of month 1 of year 0; UDaySettings splits a
// date into year, month and day and composes one from them.
USTRUCT(BlueprintType)
struct FTessaronDate
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 DateInDays = 0;

    FTessaronDate() = default;
    explicit FTessaronDate(int32 InDateInDays) : DateInDays(InDateInDays) {}

    bool operator==(const FTessaronDate& Other) const { return DateInDays == Other.DateInDays; }
    bool operator!=(const FTessaronDate& Other) const { return DateInDays != Other.DateInDays; }
};

// The loading stages of the strategy controller, in the order they run. Passed to the stage
// driver, a value names the stage whose load has just finished.
UENUM(BlueprintType)
enum class ECastrelLoadingStage : uint8
{
    Start,
    Resources,
    Skills,
    States,
    Relations,
    Families,
    Characters,
    Delegations,
    EventCollections,
    MapManager,
    EventManager,
    BuildingRandomization,
    MilitaryUnits,
    Companions,
    Traditions,
    CharacterTraits,
    FamilyTraits,
    NameAssets,
    ActionPrompts,
    MapModes,
    Ranks,
    PortraitLibraries,
    Portraits,
    Finish,
};

// The speed the player chose for the campaign clock.
UENUM(BlueprintType)
enum class ECastrelTimeMode : uint8
{
    Normal = 0,
    Half = 1,
    TwoTimes = 2,
    FourTimes = 3,
    Paused = 4,
};

// The phase of the rank calendar that the interface shows.
UENUM(BlueprintType)
enum class ERankStateType : uint8
{
    None = 0,
    Selection = 1,
    Election = 2,
};
