/*
 * Drives the ranks screen: it resets family points when selection starts, records the contested
 * rank and has ranks find their owners. The families and family ranks come from the game instance,
 * without which the first two steps have no effect beyond storing the state type.
 */
#include "Strategy/RanksState.h"

#include "Families/FamilyBase.h"
#include "Families/RankBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void ARanksState::SetRankStateType(ERankStateType InRankStateType)
{
    RankStateType = InRankStateType;
    const UTessaron_GameInstance* Instance = Cast<UTessaron_GameInstance>(GameInstance.Get());
    // Setting Selection resets the points each time, even if that was already the state.
    if (InRankStateType != ERankStateType::Selection || !Instance)
    {
        return;
    }
    for (UFamilyBase* Family : Instance->Families)
    {
        if (IsValid(Family))
        {
            Family->ResetRankPoints();
        }
    }
}

void ARanksState::SetContestingRank(URankBase* InRank)
{
    const UTessaron_GameInstance* Instance = Cast<UTessaron_GameInstance>(GameInstance.Get());
    UFamilyRank* FamilyRank = Cast<UFamilyRank>(InRank);
    // A null, a rank of another kind or one not listed by the game instance is ignored, and the
    // previous contested rank stays.
    if (Instance && FamilyRank && Instance->FamilyRanks.Contains(FamilyRank))
    {
        ContestingRank = FamilyRank;
    }
}

void ARanksState::GiveRanks(const TArray<URankBase*>& InRanks)
{
    for (URankBase* Rank : InRanks)
    {
        if (IsValid(Rank))
        {
            Rank->SetNewOwnerByPower();
        }
    }
}
