#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationTypes.h"
#include "UObject/Object.h"
#include "TradeMeter.generated.h"

class UFamilyBase;
class UResourceData;
class UTraitDataBase;

// Why a family's price of a resource moved away from the base price.
UENUM(BlueprintType)
enum class EValuationInfoType : uint8
{
    None,
    Shortage,
    Stockpile,
    HasPlan,
    NoUse,
    CantProduce,
    IsNotPruducing
};

// The items of a trade meter, in the order the meter adds them.
UENUM(BlueprintType)
enum class ETradeMeterInfoType : uint8
{
    PriceDifference,
    TradeValuation,
    Preposterous,
    PlayerHasTrait,
    OtherHasTrait,
    WeHaveNoUseFor,
    WeHaveMoreThanEnough,
    WeHaveShortageOfResource,
    WeHaveHugeShortageOfResource,
    WeHaveEmergencyShortageOfResource,
    CantHonourDealAtAll,
    HasPlanForResource,
    WantsMoreOf,
    TooFewResourcesPerTrip,
    TooSmallValue,
    RelationsValue,
    PrimaryEnemyInWar,
    SecondaryEnemyInWar,
    CourtMemberInCout,
    TheirCourtMemberInOurCourt,
    TheyAccusedOfIntrigueAction,
    WouldLikeLongerTradeDeal,
    WouldLikeALotLongerTradeDeal,
    WouldLikeShorterTradeDeal,
    WouldLikeALotShorterTradeDeal
};

// Whom an AI-composed deal should favour.
UENUM(BlueprintType)
enum class ETradeSetting : uint8
{
    AttemptTradeFairForBoth,
    AttemptTradeGoodForMe,
    AttemptTradeGoodForOther
};

USTRUCT(BlueprintType)
struct FValuationInfo
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    EValuationInfoType Type = EValuationInfoType::None;
    // The price change as a fraction: 0.15 for +15 %.
    UPROPERTY(BlueprintReadOnly)
    float Multiplier = 0.f;
};

USTRUCT(BlueprintType)
struct FTradeMeterInfo
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    ETradeMeterInfoType Type = ETradeMeterInfoType::PriceDifference;
    // Meter points; for PriceDifference the value difference x 100, which the meter does not add.
    UPROPERTY(BlueprintReadOnly)
    int32 Value = 0;
    UPROPERTY(BlueprintReadOnly)
    int32 TooltipValue = 0;
    UPROPERTY(BlueprintReadOnly)
    UResourceData* RelatedResource = nullptr;
    UPROPERTY(BlueprintReadOnly)
    UTraitDataBase* Trait = nullptr;
};

// The constants of trade valuation, read from the Game ini: prices in percent, meter points, and
// the limits of a deal. One object is the process-wide singleton.
UCLASS(config = Game)
class UTradeMeter : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Config) int32 ShortageMaxDays = 120;
    UPROPERTY(Config) int32 ShortageMinPrice = 1;
    UPROPERTY(Config) int32 ShortageMaxPrice = 25;
    UPROPERTY(Config) int32 SmallStockpile = 100;
    UPROPERTY(Config) int32 SmallStockpilePrice = -10;
    UPROPERTY(Config) int32 HugeStockpile = 300;
    UPROPERTY(Config) int32 HugeStockpilePrice = -20;
    UPROPERTY(Config) int32 NoUsePrice = -10;
    UPROPERTY(Config) int32 HasPlanPrice = 15;
    UPROPERTY(Config) int32 NoOwnProductionPrice = 15;
    UPROPERTY(Config) int32 NoOwnProductionPossiblePrice = 25;
    UPROPERTY(Config) int32 MinValueDifference = 5;
    UPROPERTY(Config) int32 MinValueDifferencePrice = 5;
    UPROPERTY(Config) int32 MaxValueDifference = 25;
    UPROPERTY(Config) int32 MaxValueDifferencePrice = 25;
    UPROPERTY(Config) int32 PreposterousLimit = -30;
    UPROPERTY(Config) int32 WeHaveNoUseFor = -5;
    UPROPERTY(Config) int32 WantsMoreOf = -10;
    UPROPERTY(Config) int32 WeHaveMoreThanEnough = -1000;
    UPROPERTY(Config) int32 WeHaveShortageOfResource = 10;
    UPROPERTY(Config) int32 WeHaveHugeShortageOfResource = 20;
    UPROPERTY(Config) int32 WeHaveEmergencyShortageOfResource = 40;
    UPROPERTY(Config) int32 CantHonourDealAtAll = -1000;
    UPROPERTY(Config) float RelationsMultiplier = 0.5f;
    UPROPERTY(Config) int32 RelationsMax = 30;
    UPROPERTY(Config) int32 CourtMemberInCout = 5;
    UPROPERTY(Config) int32 TheirCourtMemberInOurCourt = -5;
    UPROPERTY(Config) int32 TheyAccusedOfIntrigueAction = -15;
    UPROPERTY(Config) int32 WouldLikeLongerTradeDeal = -15;
    UPROPERTY(Config) int32 WouldLikeALotLongerTradeDeal = -30;
    UPROPERTY(Config) int32 WouldLikeShorterTradeDeal = -15;
    UPROPERTY(Config) int32 WouldLikeALotShorterTradeDeal = -30;
    UPROPERTY(Config) int32 FakeShortageIfInterestedInBuying = 10;
    UPROPERTY(Config) int32 MinValuation = 100;
    UPROPERTY(Config) int32 MinValuationMultiplier = 2;
    UPROPERTY(Config) int32 MinCapacityPercentage = 5;
    UPROPERTY(Config) int32 MinCapacityMultiplier = 10;

    // The singleton, made with Outer (its ini values loaded) when unset.
    static UTradeMeter* GetInstance(UObject* Outer);
    static void ClearInstance();
    // The singleton without making one; null when unset.
    static UTradeMeter* GetCachedInstance();

    // The list's total in whole units, rounded half up.
    UFUNCTION(BlueprintPure)
    static float CalculateCaravanSize(const TArray<FResourceValue>& InResources);
    // The least a trip of the family's caravan should carry, in units; 0 without settings.
    UFUNCTION(BlueprintPure)
    static int32 GetMinimumCapacityPerTrip(UFamilyBase* InPlayerFamily);
};
