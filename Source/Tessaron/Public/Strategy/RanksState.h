#pragma once

#include "CoreMinimal.h"
#include "Strategy/StrategyTypes.h"
#include "Strategy/Tessaron_StateBase.h"
#include "RanksState.generated.h"

class URankBase;

// The screen of the rank process, which hands out the ranks by selection or by election.
// Its phase and step are saved; after a load the game pushes it again with them.
UCLASS()
class ARanksState : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame, BlueprintReadOnly)
    ERankStateType RankStateType = ERankStateType::None;
    UPROPERTY(SaveGame, BlueprintReadOnly)
    int32 RankStep = 0;
    // The family rank being contested.
    UPROPERTY(SaveGame, BlueprintReadOnly)
    TWeakObjectPtr<URankBase> ContestingRank;
    // Locks the back button while a phase runs.
    UPROPERTY(BlueprintReadWrite)
    bool IsBackButtonDisabled = false;
    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<URankBase> HoveredRank;

    // Entering the selection resets every family's rank points.
    UFUNCTION(BlueprintCallable)
    void SetRankStateType(ERankStateType InRankStateType);
    UFUNCTION(BlueprintCallable)
    void IncreaseRankStep() { ++RankStep; }
    // Only a family rank the game instance lists is taken.
    UFUNCTION(BlueprintCallable)
    void SetContestingRank(URankBase* InRank);
    // Each rank, in order, goes to its most powerful candidate.
    UFUNCTION(BlueprintCallable)
    void GiveRanks(const TArray<URankBase*>& InRanks);

    bool OverrideDisallowBackButton_Implementation() const override { return IsBackButtonDisabled; }
};
