#include "Strategy/RanksState.h"

#include "Families/FamilyBase.h"
#include "Families/RankBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void ARanksState::SetRankStateType(ERankStateType InRankStateType)
{
    RankStateType = InRankStateType;
    if (InRankStateType != ERankStateType::Selection)
    {
        return;
    }
    // TODO: reset the rank points of the game instance's families once its registries land.
}

void ARanksState::SetContestingRank(URankBase* InRank)
{
    // TODO: take a family rank the game instance lists once its registries land.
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
