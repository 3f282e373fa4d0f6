#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TradeMeter.generated.h"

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
};
