/*
 * Advances families through traditions and ranks, and answers three conditions on population,
 * allies and wars won. The rank ceremony is the long part: it clears the old contests, lets
 * families compete for each family rank, then lets their heads compete for the character ranks.
 * Both rounds share the list of contenders and the list of winners, so the order of the steps
 * matters.
 */
#include "Scripts/FamilyProgressScripts.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/RankBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"

void UGrantTraditionPointsScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    for (UFamilyBase* Family : Families)
    {
        if (!IsValid(Family))
        {
            continue;
        }
        TArray<UTraditionData*> Open;
        // A new tradition is started only when none is in progress, and before the points are
        // handed out. Reading Open[0] relies on the call returning true only with a filled list.
        if (!Family->GetUnlockingTradition() && Family->GetTraditionsCanStartToUnlock(Open))
        {
            Family->StartUnlockingTradition(Open[0]);
        }
        if (Category.IsNone())
        {
            Family->AddGenericTraditionUnlockingPoints(Points);
        }
        else
        {
            Family->AddTraditionCategoryPoints(FTechCategorySelector{Category}, Points);
        }
    }
}

void URankCeremonyScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Any = Families.IsEmpty() ? nullptr : Families[0];
    UTessaron_GameInstance* Instance = Any ? Any->GameInstance.Get() : nullptr;
    if (!Instance)
    {
        return;
    }
    TArray<UFamilyBase*> Contenders;
    for (UFamilyBase* Family : Instance->Families)
    {
        if (!IsValid(Family))
        {
            continue;
        }
        // Every valid family is reset, also those that cannot contend below for want of a head or
        // the Normal type.
        Family->ResetRankPoints();
        if (Family->FamilyData && Family->FamilyData->FamilyType == EFamilyType::Normal && Family->HeadOfFamily.IsValid())
        {
            Contenders.Add(Family);
        }
    }
    Instance->ResetFamilyRankContesters();
    // One rank a family per ceremony: the winner of a higher rank does not contest a lower one.
    TArray<UObject*> Winners;
    for (UFamilyRank* Rank : Instance->FamilyRanks)
    {
        if (!IsValid(Rank))
        {
            continue;
        }
        // Strongest first for this rank. The sort is stable, so families of equal power keep the
        // order left by the rank before.
        Contenders.StableSort([Rank](const UFamilyBase* A, const UFamilyBase* B) {
            return Rank->GetPowerForFamily(const_cast<UFamilyBase*>(A)) > Rank->GetPowerForFamily(const_cast<UFamilyBase*>(B));
        });
        for (UFamilyBase* Family : Contenders)
        {
            if (!Rank->HasFreeSlots())
            {
                break;
            }
            if (!Family->ContestingRank.IsValid() && !Winners.Contains(Family))
            {
                Family->SetContestingRank(Rank);
            }
        }
        // The random power is given before the owner is settled, so it can weigh in the result.
        Rank->GiveRandomPower();
        if (Rank->SetNewOwnerByPower())
        {
            // Families and, further down, characters go into the same list, hence its UObject
            // element type.
            Winners.Add(Rank->GetCurrentOwner());
        }
    }
    // The heads of the strongest houses contest the characters' ranks.
    Instance->ResetCharacterRankContesters();
    for (UCharacterRank* Rank : Instance->CharacterRanks)
    {
        if (!IsValid(Rank))
        {
            continue;
        }
        // Contenders still has the order of the last family rank sorted above, so that rank's
        // measure of power decides which heads come first when slots are short.
        for (UFamilyBase* Family : Contenders)
        {
            UCharacterBase* Head = Family->HeadOfFamily.Get();
            if (!Rank->HasFreeSlots())
            {
                break;
            }
            if (Head && !Head->ContestingRank.IsValid() && !Winners.Contains(Head))
            {
                Head->SetContestingRank(Rank);
            }
        }
        Rank->GiveRandomPower();
        if (Rank->SetNewOwnerByPower())
        {
            Winners.Add(Rank->GetCurrentOwner());
        }
    }
}

// A missing fiefdom fails the condition, even with a minimum of 0.
bool UPopulationCondition::IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom)
{
    return IsValid(InFiefdom) && InFiefdom->GetPopulation() >= MinPopulation;
}

bool UAlliesCondition::IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom)
{
    return IsValid(InFamily) && InFamily->Alliances.Num() >= MinAllies;
}

bool UWarsWonCondition::IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom)
{
    return IsValid(InFamily) && InFamily->WarsWon.Num() >= MinWarsWon;
}
