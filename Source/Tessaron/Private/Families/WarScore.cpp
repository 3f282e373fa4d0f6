/*
 * Keeps the participants' war scores and derives balance, status and ally rankings from them.
 * AddWarscore changes the raw value in a team entry, and GetWarscore reads it back less a
 * weariness penalty, as a whole number. Balance and combined score sum the raw values, so
 * weariness does not move them, while the rankings go through GetWarscore and do feel it.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "Strategy/DaySettings.h"

#include <climits>

namespace
{
constexpr int32 WearinessPenaltyLevel = 3;
constexpr int32 WearinessPenalty = 10;
constexpr int32 TotalWinBalance = 80;
constexpr int32 WinBalance = 25;

// The pointer leads into the team array and holds only until that array changes. Null is turned
// away first, since it would match an entry whose family is gone.
FFamilyInWar* FindEntry(TArray<FFamilyInWar>& Team1, TArray<FFamilyInWar>& Team2, const UFamilyBase* Family)
{
    if (!Family)
    {
        return nullptr;
    }
    for (TArray<FFamilyInWar>* Team : {&Team1, &Team2})
    {
        for (FFamilyInWar& Entry : *Team)
        {
            if (Entry.Family.Get() == Family)
            {
                return &Entry;
            }
        }
    }
    return nullptr;
}

float SumOf(const TArray<FFamilyInWar>& Team)
{
    float Sum = 0.f;
    for (const FFamilyInWar& Entry : Team)
    {
        Sum += Entry.WarScoreInput;
    }
    return Sum;
}
} // namespace

void UWarBase::AddWarscore(UFamilyBase* InFamily, int32 InWarscore, bool InPerMonth)
{
    FFamilyInWar* Entry = FindEntry(Team1, Team2, InFamily);
    if (!Entry)
    {
        return;
    }
    float Amount = static_cast<float>(InWarscore);
    // Spreads a monthly amount over days: 60 in a month of 30 days adds 2 per call. A month
    // without days adds nothing.
    if (InPerMonth)
    {
        // Shares of the first month of the year, whatever month runs.
        const int32 Days = UDaySettings::GetDaysInMonth(this, 0);
        Amount = Days > 0 ? Amount / static_cast<float>(Days) : 0.f;
    }
    Entry->WarScoreInput += Amount;
}

int32 UWarBase::GetWarscore(UFamilyBase* InFamily) const
{
    // The cast only lets this const method share FindEntry; nothing is written through the entry.
    const FFamilyInWar* Entry = FindEntry(const_cast<TArray<FFamilyInWar>&>(Team1), const_cast<TArray<FFamilyInWar>&>(Team2), InFamily);
    if (!Entry)
    {
        return 0;
    }
    float Score = Entry->WarScoreInput;
    // Only this exact level costs points. A raw 12.7 becomes 2.7 and is returned as 2, because the
    // cast drops the fraction towards zero.
    if (InFamily->GetWarWearinessLevel() == WearinessPenaltyLevel)
    {
        Score -= WearinessPenalty;
    }
    return static_cast<int32>(Score);
}

void UWarBase::GetWarScoreOf(UCharacterBase* InCharacter, float& OutReturn) const
{
    // An invalid character is passed on as a null family, which scores zero.
    OutReturn = static_cast<float>(GetWarscore(IsValid(InCharacter) ? InCharacter->GetFamily() : nullptr));
}

int32 UWarBase::GetBalanceFor(UFamilyBase* InFamily) const
{
    const float Balance = SumOf(Team1) - SumOf(Team2);
    // Sums of 40.5 and 10 give 30 for Team1 and -30 for Team2. A family on neither team gets
    // Team2's view.
    return IsTeam1(InFamily) ? static_cast<int32>(Balance) : static_cast<int32>(-Balance);
}

EWarStatus UWarBase::GetStatusFor(UFamilyBase* InFamily) const
{
    const int32 Balance = GetBalanceFor(InFamily);
    // The stricter limit is tested before the looser one, or 80 would already count as a plain
    // win. From 25 to 79 is a win, from -24 to 24 is neutral, and the losing side mirrors this.
    if (Balance >= TotalWinBalance)
    {
        return EWarStatus::TotalWin;
    }
    if (Balance >= WinBalance)
    {
        return EWarStatus::Win;
    }
    if (Balance <= -TotalWinBalance)
    {
        return EWarStatus::TotalLose;
    }
    return Balance <= -WinBalance ? EWarStatus::Lose : EWarStatus::Neutral;
}

int32 UWarBase::GetCombinedWarscore() const
{
    int32 Total = 0;
    for (const TArray<FFamilyInWar>* Team : {&Team1, &Team2})
    {
        for (const FFamilyInWar& Entry : *Team)
        {
            // The fraction is dropped after each entry and not once at the end, so scores of 0.6
            // and 0.6 give 0.
            Total = static_cast<int32>(static_cast<float>(Total) + Entry.WarScoreInput);
        }
    }
    return Total;
}

namespace
{
// The primary participant never counts; the first of equal scores wins.
UFamilyBase* HighestScoredAlly(const UWarBase* War, const TArray<FFamilyInWar>& Team)
{
    UFamilyBase* Best = nullptr;
    int32 BestScore = INT_MIN;
    for (int32 Index = 1; Index < Team.Num(); ++Index)
    {
        UFamilyBase* Family = Team[Index].Family.Get();
        if (!Family)
        {
            continue;
        }
        const int32 Score = War->GetWarscore(Family);
        // The first live family is taken whatever its score, so a result is missing only when no
        // ally is alive.
        if (!Best || Score > BestScore)
        {
            Best = Family;
            BestScore = Score;
        }
    }
    return Best;
}
} // namespace

UFamilyBase* UWarBase::GetHighestScoredAllyFor(UFamilyBase* InFamily) const
{
    switch (GetTeamOf(InFamily))
    {
    case 1:
        return HighestScoredAlly(this, Team1);
    case 2:
        return HighestScoredAlly(this, Team2);
    default:
        return nullptr;
    }
}

UFamilyBase* UWarBase::GetHighestScoredAllyForTeam1() const
{
    return HighestScoredAlly(this, Team1);
}

UFamilyBase* UWarBase::GetHighestScoredAllyForTeam2() const
{
    return HighestScoredAlly(this, Team2);
}

UCharacterBase* UWarBase::CalculateHighestScoredInArray(const TArray<UCharacterBase*>& InArray) const
{
    UCharacterBase* Pick = InArray.Num() > 0 ? InArray[0] : nullptr;
    for (int32 Index = 1; Index < InArray.Num(); ++Index)
    {
        UCharacterBase* Candidate = InArray[Index];
        if (!IsValid(Pick))
        {
            // Taken over unchecked; the next round tests it in turn. If no entry is valid, the
            // result is null or invalid too.
            Pick = Candidate;
            continue;
        }
        if (IsValid(Candidate) && GetWarscore(Candidate->GetFamily()) > GetWarscore(Pick->GetFamily()))
        {
            Pick = Candidate;
        }
    }
    return Pick;
}

// The ally is ranked over the whole team, not over the array. If the top ally has no character in
// the array the result is null, even when a lesser ally has one.
UCharacterBase* UWarBase::FindHighestScoredAllyInArray(const TArray<UCharacterBase*>& InCharacters, bool InTeam1) const
{
    const UFamilyBase* Ally = InTeam1 ? GetHighestScoredAllyForTeam1() : GetHighestScoredAllyForTeam2();
    if (!Ally)
    {
        return nullptr;
    }
    UCharacterBase* const* Found =
        InCharacters.FindByPredicate([Ally](const UCharacterBase* Character) { return IsValid(Character) && Character->GetFamily() == Ally; });
    return Found ? *Found : nullptr;
}

void UWarBase::MarkLocationBurner(UFamilyBase* Family)
{
    // Each family is recorded once, however often it burns.
    if (Family && !LocationBurners.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; }))
    {
        LocationBurners.Add(Family);
    }
}
