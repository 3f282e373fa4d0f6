/*
 * Decides whether a primary participant may sue for peace and who takes part in the talks.
 * CanSueForPeace measures score, balance, duration and the enemy's situation against the war's
 * score row, and without a row the answer is no. SelectNegotionParticipants fills
 * NegotiationParticipants, which IsNegotiationParticipant then reads. The two character functions
 * choose and order people from the arrays they are given and leave the war unchanged.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Strategy/DaySettings.h"

#include <algorithm>

namespace
{
constexpr int32 CivilWarSeats = 4;

bool IsPlayerCharacter(const UCharacterBase* Character)
{
    const UFamilyBase* Family = IsValid(Character) ? Character->GetFamily() : nullptr;
    return Family && Family->bIsPlayer;
}

bool IsEmperorCharacter(const UCharacterBase* Character)
{
    const UFamilyBase* Family = IsValid(Character) ? Character->GetFamily() : nullptr;
    return Family && Family->IsEmperor();
}

// The enemy primary participant, or none for a family on neither team.
UFamilyBase* EnemyPrimaryOf(const UWarBase* War, UFamilyBase* InFamily)
{
    return War->GetTeamOf(InFamily) != 0 ? War->GetOpposite(InFamily) : nullptr;
}

// Defeated armies and caravans of other types do not count, and expired entries are skipped.
bool HasArmyInTheField(const UFamilyBase* Family)
{
    return Family->Caravans.ContainsByPredicate(
        [](const TWeakObjectPtr<UCaravanBase>& Entry)
        {
            const UCaravanBase* Caravan = Entry.Get();
            return IsValid(Caravan) && Caravan->CaravanType == ECaravanType::Army && Caravan->ArmyStatus != EArmyStatus::Defeated;
        });
}
} // namespace

bool UWarBase::CheckEnemyUnderSiegeRequirement(UFamilyBase* InFamily) const
{
    const FWarScore* Row = GetWarScoreData();
    if (!Row)
    {
        return false;
    }
    // A row that does not ask for this passes at once, while a missing row has already failed
    // above.
    if (!Row->RequireIsEnemyUnderSiege)
    {
        return true;
    }
    const UFamilyBase* Enemy = EnemyPrimaryOf(this, InFamily);
    if (!Enemy)
    {
        return false;
    }
    // Without a live fiefdom there is nothing to besiege; sieges of one are not seen yet.
    return !IsValid(Enemy->Fiefdom.Get());
}

bool UWarBase::CheckEnemyHasNoArmiesRequirement(UFamilyBase* InFamily) const
{
    const FWarScore* Row = GetWarScoreData();
    if (!Row)
    {
        return false;
    }
    if (!Row->RequireEnemyHasNoArmies)
    {
        return true;
    }
    const UFamilyBase* Enemy = EnemyPrimaryOf(this, InFamily);
    // A family on neither team has no enemy primary and therefore fails.
    return Enemy && !HasArmyInTheField(Enemy);
}

bool UWarBase::CanSueForPeace(UFamilyBase* InFamily) const
{
    const FWarScore* Row = GetWarScoreData();
    if (!IsPrimaryParticipant(InFamily) || !Row)
    {
        return false;
    }
    // Absolute values let the losing side sue as well as the winning one: with 50 required, both
    // 60 and -60 pass and 40 does not. Score and balance must each reach their own limit.
    if (FMath::Abs(GetWarscore(InFamily)) < Row->RequiredWarScoreForSue || FMath::Abs(GetBalanceFor(InFamily)) < Row->RequiredBalanceForSue)
    {
        return false;
    }
    const int32 DaysInYear = UDaySettings::GetDaysInYear(this);
    // Only full years count: with 360 days in a year, 719 days make 1 year. A year length of zero
    // gives 0 years instead of a division by zero.
    const int32 Years = DaysInYear > 0 ? GetDurationInDays() / DaysInYear : 0;
    if (Years < Row->RequiredDurationInYears)
    {
        return false;
    }
    return CheckEnemyUnderSiegeRequirement(InFamily) && CheckEnemyHasNoArmiesRequirement(InFamily);
}

// Zero also stands for a missing row, although CanSueForPeace refuses in that case.
int32 UWarBase::GetRequiredSueWarScore() const
{
    const FWarScore* Row = GetWarScoreData();
    return Row ? Row->RequiredWarScoreForSue : 0;
}

int32 UWarBase::GetRequiredSueBalance() const
{
    const FWarScore* Row = GetWarScoreData();
    return Row ? Row->RequiredBalanceForSue : 0;
}

int32 UWarBase::GetMinimumSueYear() const
{
    const FWarScore* Row = GetWarScoreData();
    return Row ? Row->RequiredDurationInYears : 0;
}

// Rebuilds the list from each team's first entry, the primary, plus up to InNumAllies others. With
// two seats and allies scoring 5, 9 and 9, both nines are chosen in team order.
void UWarBase::SelectNegotionParticipants(int32 InNumAllies)
{
    NegotiationParticipants.Reset();
    for (const TArray<FFamilyInWar>* Team : {&Team1, &Team2})
    {
        if (Team->IsEmpty())
        {
            continue;
        }
        NegotiationParticipants.Add((*Team)[0].Family);
        // The best-scored allies, as many as there are seats; equal scores keep the team order.
        TArray<FFamilyInWar> Allies(Team->GetData() + 1, Team->Num() - 1);
        // Sorts a copy, because the order inside the teams marks the primary. The raw score is
        // compared here, without the weariness penalty of GetWarscore.
        std::stable_sort(Allies.begin(), Allies.end(), [](const FFamilyInWar& First, const FFamilyInWar& Second)
                         { return First.WarScoreInput > Second.WarScoreInput; });
        // A negative count gives no ally seats, and a large one is held to the allies present.
        const int32 Seats = FMath::Min(FMath::Max(InNumAllies, 0), Allies.Num());
        for (int32 Index = 0; Index < Seats; ++Index)
        {
            NegotiationParticipants.Add(Allies[Index].Family);
        }
    }
}

// While the list is empty every family counts as a participant, even null; once it is filled, null
// never matches.
bool UWarBase::IsNegotiationParticipant(UFamilyBase* InFamily) const
{
    return NegotiationParticipants.IsEmpty() ||
           (InFamily && NegotiationParticipants.ContainsByPredicate([InFamily](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == InFamily; }));
}

bool UWarBase::CalculateCivilWarNegotionBalancedParticipants(const TArray<UCharacterBase*>& InArray, TArray<UCharacterBase*>& OutCharacters) const
{
    OutCharacters.Reset();
    for (UCharacterBase* Character : InArray)
    {
        if (IsValid(Character) && IsPrimaryParticipant(Character->GetFamily()))
        {
            OutCharacters.Add(Character);
        }
    }
    if (UCharacterBase* const* Player = InArray.FindByPredicate([](const UCharacterBase* Character) { return IsPlayerCharacter(Character); }))
    {
        // The player's character may already be in as a primary, and must not take a second seat.
        OutCharacters.AddUnique(*Player);
    }
    int32 OnTeam1 = 0;
    int32 Others = 0;
    for (const UCharacterBase* Character : OutCharacters)
    {
        (IsTeam1(Character->GetFamily()) ? OnTeam1 : Others) += 1;
    }
    // Fills up to the seat count but does not cut a longer list. From one on each side, a
    // non-Team2 character is taken next; if it is from Team1, the count is 2 to 1 and Team2 is
    // wanted.
    while (OutCharacters.Num() < CivilWarSeats)
    {
        const bool bWantTeam2 = Others < OnTeam1;
        UCharacterBase* const* Found = InArray.FindByPredicate(
            [&](UCharacterBase* Character)
            {
                if (!Character || OutCharacters.Contains(Character))
                {
                    return false;
                }
                UFamilyBase* Family = Character->GetFamily();
                // A character from neither team fits when Team2 is not wanted, and is then counted
                // with Others.
                return bWantTeam2 ? IsTeam2(Family) : !IsTeam2(Family);
            });
        if (!Found || !IsValid(*Found))
        {
            // When the wanted side has nobody left the filling ends, even if the other side could
            // still give someone.
            break;
        }
        OutCharacters.Add(*Found);
        (IsTeam1((*Found)->GetFamily()) ? OnTeam1 : Others) += 1;
    }
    return OutCharacters.Num() > 0;
}

// Two passes keep the given order within each group. A lord, the player and the emperor become
// emperor, lord, player, and the swap below then gives emperor, player, lord. The result tells
// whether an emperor was found.
bool UWarBase::MakeEmperorFirst(const TArray<UCharacterBase*>& InCharacters, TArray<UCharacterBase*>& OutCharacters) const
{
    OutCharacters.Reset();
    for (UCharacterBase* Character : InCharacters)
    {
        if (IsEmperorCharacter(Character))
        {
            OutCharacters.Add(Character);
        }
    }
    const bool bFoundEmperor = OutCharacters.Num() > 0;
    for (UCharacterBase* Character : InCharacters)
    {
        if (!IsEmperorCharacter(Character))
        {
            OutCharacters.Add(Character);
        }
    }
    if (OutCharacters.Num() > 1)
    {
        for (int32 Index = 0; Index < OutCharacters.Num(); ++Index)
        {
            if (IsPlayerCharacter(OutCharacters[Index]))
            {
                OutCharacters.Swap(Index, 1);
            }
        }
    }
    return bFoundEmperor;
}
