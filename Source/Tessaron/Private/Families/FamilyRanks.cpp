/*
 * Handles the rank a family holds, the rank it contests and the points that decide its standing.
 * The two setters change the family's own reference first and then inform the old and new
 * UFamilyRank. Appeals, intrigues, wars and days at other courts are tallied on the family until
 * ResetRankPoints clears them. UFamilyRank::GetPowerPointsForFamily weighs those tallies with the
 * rank's URankData and adds traditions, buildings and the head's skills.
 */
#include "Families/FamilyBase.h"

#include "Characters/CharacterBase.h"
#include "Families/RankBase.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Families/WarBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Strategy/DaySettings.h"

void UFamilyBase::SetContestingRank(UFamilyRank* InRank)
{
    UFamilyRank* Old = ContestingRank.Get();
    if (Old != InRank)
    {
        // Set before the ranks are told, so anything that asks this family during those calls sees
        // the new rank. A null InRank just leaves the old contest.
        ContestingRank = InRank;
        if (Old)
        {
            Old->RemoveFromSlot(this, true);
        }
        if (InRank)
        {
            InRank->AddToSlot(this);
        }
    }
    for (UWarBase* War : GetWars())
    {
        ++(War->IsAttacker(this) ? RankOffensiveWarsParticipated : RankDefensiveWarsParticipated);
    }
}

void UFamilyBase::SetCurrentRank(UFamilyRank* InRank)
{
    UFamilyRank* Old = CurrentRank.Get();
    if (Old == InRank)
    {
        return;
    }
    CurrentRank = InRank;
    // The old rank may already belong to another family, and clearing it without this test would
    // take it from that owner.
    if (Old && Old->GetCurrentOwner() == this)
    {
        Old->SetCurrentOwner(nullptr);
    }
    if (InRank)
    {
        InRank->SetCurrentOwner(this);
    }
    OnRankChanged();
}

// Empty default body of an engine event; SetCurrentRank raises it after both ranks are updated.
void UFamilyBase::OnRankChanged_Implementation() {}

float UFamilyBase::GetModifierFromRank(EModifierEffectType Type) const
{
    const UFamilyRank* Rank = CurrentRank.Get();
    return Rank ? Rank->GetModifier(Type) : 0.f;
}

void UFamilyBase::AddRankAppeals(EFeudalLevel InFeudalLevel)
{
    // The first appeal at a level creates its entry at 0 and raises it to 1.
    ++RankAppealPoints.FindOrAdd(InFeudalLevel);
}

int32 UFamilyBase::GetRankAppeals(EFeudalLevel InFeudalLevel) const
{
    const int32* Appeals = RankAppealPoints.Find(InFeudalLevel);
    return Appeals ? *Appeals : 0;
}

// Remembers the rank the receiver contests, not the receiver, so CanGiveRankPoints then refuses
// all contenders for that same rank.
void UFamilyBase::AddRankPointsToGive(UFamilyBase* InFamily)
{
    RankPointsGiven.Add(InFamily ? InFamily->ContestingRank : nullptr);
}

bool UFamilyBase::CanGiveRankPoints(UFamilyBase* InFamily) const
{
    const TWeakObjectPtr<UFamilyRank> Theirs = InFamily ? InFamily->ContestingRank : nullptr;
    // Two references to ranks that are gone count as the same.
    auto Same = [](const TWeakObjectPtr<UFamilyRank>& A, const TWeakObjectPtr<UFamilyRank>& B) {
        return A.Get() == B.Get();
    };
    if (RankPointsGiven.ContainsByPredicate([&](const TWeakObjectPtr<UFamilyRank>& Given) { return Same(Given, Theirs); }))
    {
        return false;
    }
    // A family can't support a rival for the rank it contests itself. The IsValid test keeps two
    // families without a contested rank from counting as rivals.
    return !(ContestingRank.IsValid() && ContestingRank.Get() == Theirs.Get());
}

// Clears only the tallies; the held and contested ranks stay.
void UFamilyBase::ResetRankPoints()
{
    RankPointsGiven.Empty();
    RankAppealPoints.Empty();
    RankStationedInOtherCourts = 0;
    RankIntrigueActions = 0;
    RankOffensiveWarsParticipated = 0;
    RankOffensiveWarsWon = 0;
    RankDefensiveWarsParticipated = 0;
    RankDefensiveWarsWon = 0;
}

int32 UFamilyRank::GetPowerPointsForFamily(UFamilyBase* Family) const
{
    if (!IsValid(Family))
    {
        return 0;
    }
    const URankData* Data = RankData;
    int32 Points = 0;
    for (const UTraditionData* Tradition : Family->Traditions)
    {
        Points += Tradition ? Tradition->RankPowerBonus : 0;
    }
    // Traditions carry their own bonus, so they count even without rank data; the terms below need
    // its weights.
    if (!Data)
    {
        return Points;
    }
    // A family without fiefdom or head gets nothing from those terms.
    if (AFiefdom* Fiefdom = Family->Fiefdom.Get())
    {
        TArray<UProfessionData*> Professions;
        Fiefdom->GetProfessionsCallable(Professions, true, false, false);
        for (UProfessionData* Profession : Professions)
        {
            // Points are per building: a profession worth 5 with 3 buildings adds 15.
            Points += Profession ? Data->GetProfessionPoints(Profession) * Profession->BuiltBuildings.Num() : 0;
        }
    }
    if (UCharacterBase* Head = Family->HeadOfFamily.Get())
    {
        for (const FSkillValue& Entry : Head->Skills)
        {
            Points += Data->GetHeadOfHousePoints(Entry.Skill) * Head->GetSkill(Entry.Skill);
        }
    }
    for (EFeudalLevel Level : {EFeudalLevel::Baron, EFeudalLevel::Count, EFeudalLevel::Duke})
    {
        Points += Family->GetRankAppeals(Level) * Data->GetAppealPoints(Level);
    }
    // Days become months by the second month's length; a calendar without one gives nothing.
    const UObject* Calendar = Family->GameInstance.Get();
    const int32 MonthDays = UDaySettings::GetNumberOfMonths(Calendar) >= 2 ? UDaySettings::GetDaysInMonth(Calendar, 1) : 0;
    if (MonthDays > 0)
    {
        // The division comes first and drops the remainder: 65 days at 30 per month count as 2
        // months.
        Points += Family->RankStationedInOtherCourts / MonthDays * Data->GetStationedPoints();
    }
    Points += Family->RankIntrigueActions * Data->GetIntriguePoints();
    // Wins are added on top of participation: at 2 points for taking part and 5 for winning, two
    // offensive wars with one won give 2 * 2 + 1 * 5 = 9.
    Points += Family->RankOffensiveWarsParticipated * Data->GetRankOffensiveWarsParticipatePoints() +
              Family->RankOffensiveWarsWon * Data->GetRankOffensiveWarsWinPoints() +
              Family->RankDefensiveWarsParticipated * Data->GetRankDefensiveWarsParticipatePoints() +
              Family->RankDefensiveWarsWon * Data->GetRankDefensiveWarsWinPoints();
    return Points;
}
