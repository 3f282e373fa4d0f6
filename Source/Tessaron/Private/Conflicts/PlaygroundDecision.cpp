/*
 * Settles the end of a playground: judges whether a family won, sorts the families into winners
 * and losers, and hands out what follows. OnPlaygroundWon drives it; it asks IsPlaygroundWinner
 * about each team's family, passes the answer to AddFamilyToWinningEffects, then works from the
 * Winners and Losers lists it has filled. Allies change lists before experience and war score are
 * given, so that order matters.
 */
#include "Characters/CharacterBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/WinningEffect.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"

// The tests run in order and the first that applies decides: a lone family on the board, a lone
// slot that is not neutral, a lone family with standing units. When none applies, a family wins if
// it has a standing unit and its team's type is among the slots, so several families can win, or
// none.
bool UPlaygroundBase::IsPlaygroundWinner(UFamilyBase* InFamily) const
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Conflict || !Playground)
    {
        return false;
    }
    const EPlaygroundSlotType Team = Conflict->GetPlaygroundSlotTypeForFamily(InFamily);
    TArray<UFamilyBase*> OnBoard;
    TArray<EPlaygroundSlotType> Held;
    for (const UPlaygroundSlot* Slot : Playground->Slots)
    {
        if (!Slot)
        {
            continue;
        }
        if (Slot->Unit.IsValid() && Slot->Unit->GetFamily())
        {
            OnBoard.AddUnique(Slot->Unit->GetFamily());
        }
        if (Slot->Type != EPlaygroundSlotType::N)
        {
            Held.Add(Slot->Type);
        }
    }
    if (OnBoard.Num() == 1)
    {
        return OnBoard[0] == InFamily;
    }
    if (Held.Num() == 1)
    {
        return Held[0] == Team;
    }
    TArray<UFamilyBase*> Standing;
    for (const UUnitBase* Unit : Conflict->Participants)
    {
        // Both pools must be above zero here, whatever the kind of conflict: a unit with 40 health
        // and 0 social stamina does not stand.
        if (IsValid(Unit) && Unit->Health > 0.f && Unit->SocialStamina > 0.f)
        {
            Standing.AddUnique(Unit->GetFamily());
        }
    }
    if (Standing.Num() == 1)
    {
        return Standing[0] == InFamily;
    }
    return Standing.Contains(InFamily) && Held.Contains(Team);
}

void UPlaygroundBase::AddFamilyToWinningEffects(UFamilyBase* InFamily, bool IsWinner)
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Conflict || !InFamily)
    {
        return;
    }
    // The family's units still able to act, as the winning effects know them.
    TArray<UUnitBase*> Units;
    for (UUnitBase* Unit : Conflict->Participants)
    {
        // Reads just the pool the unit fights with, unlike the standing test in
        // IsPlaygroundWinner. An invalid unit reads 0, so the Value test below stops before Unit
        // is dereferenced.
        const float Value = IsValid(Unit) ? (Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health) : 0.f;
        if (Value > 0.f && Unit->GetFamily() == InFamily && Unit->UnitState == EUnitState::Attacking &&
            Conflict->CurrentPlaygroundTime >= Unit->NextActionTime)
        {
            Units.Add(Unit);
        }
    }
    for (UWinningEffect* Effect : WinningEffects)
    {
        if (!Effect)
        {
            continue;
        }
        TArray<TWeakObjectPtr<UUnitBase>>& Side = IsWinner ? Effect->Winners : Effect->Losers;
        for (UUnitBase* Unit : Units)
        {
            // A repeated call does not list a unit twice, and OnValuesChanged fires for it just
            // when this effect newly gains it.
            if (!Side.Contains(Unit))
            {
                Side.Add(Unit);
                Unit->OnValuesChanged();
            }
        }
        TArray<TWeakObjectPtr<UFamilyBase>>& Families = IsWinner ? Effect->WinnerFamilies : Effect->LoserFamilies;
        if (!Families.Contains(InFamily))
        {
            Families.Add(InFamily);
        }
    }
}

void UPlaygroundBase::OnPlaygroundWon()
{
    AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (WasKilled || !Conflict)
    {
        return;
    }
    // Set before any payout, so a second call, even one made from a callback further down, returns
    // at the check above and nothing is paid twice.
    WasKilled = true;
    const bool Military = PlaygroundData && PlaygroundData->Type == EPlaygroundType::Military;
    // Loops over a copy, so calls made in the body may change Conflict->Teams without upsetting
    // the iteration.
    for (const FConflictResolutionTeam& Team : TArray<FConflictResolutionTeam>(Conflict->Teams))
    {
        UFamilyBase* Family = Team.Family.Get();
        if (!Family)
        {
            continue;
        }
        const bool Winner = IsPlaygroundWinner(Family);
        (Winner ? Winners : Losers).Add(Family);
        AddFamilyToWinningEffects(Family, Winner);
        if (Military && Family->IsInAWar())
        {
            Family->AddWarWeariness(Winner ? 5 : 20);
        }
    }
    if (Conflict->UseAllies)
    {
        // Fixes the count of outright winners, so alliances do not chain. If X won, Y is allied to
        // X and Z to Y alone, Y moves up to the winners and Z stays a loser.
        const int32 FirstWinners = Winners.Num();
        // Runs backwards because RemoveAt shifts the later entries down, and those have been
        // checked already.
        for (int32 Index = Losers.Num() - 1; Index >= 0; --Index)
        {
            UFamilyBase* Loser = Losers[Index].Get();
            bool Allied = false;
            for (int32 Winner = 0; Winner < FirstWinners && !Allied; ++Winner)
            {
                Allied = Winners[Winner].IsValid() && Winners[Winner]->IsAlly(Loser);
            }
            if (Allied)
            {
                Losers.RemoveAt(Index);
                Winners.Add(Loser);
            }
        }
    }
    for (const TWeakObjectPtr<UFamilyBase>& WinnerEntry : TArray<TWeakObjectPtr<UFamilyBase>>(Winners))
    {
        UFamilyBase* Winner = WinnerEntry.Get();
        if (!Winner)
        {
            continue;
        }
        TArray<UWarBase*> Wars;
        for (const TWeakObjectPtr<UFamilyBase>& Loser : Losers)
        {
            TArray<UWarBase*> With;
            if (Loser.IsValid() && Winner->GetWarsWith(Loser.Get(), With))
            {
                for (UWarBase* War : With)
                {
                    // A war shared with two losers is scored once per winner: with PlaygroundsWon
                    // at 10, the winner gets 10 for it, not 20.
                    Wars.AddUnique(War);
                }
            }
        }
        if (Conflict->IsSocialConflict())
        {
            for (UUnitBase* Unit : Conflict->Participants)
            {
                UCharacterBase* Character = Cast<UCharacterBase>(Unit);
                if (Character && Character->GetFamily() == Winner)
                {
                    for (const TPair<USkillData*, int32>& Entry : Conflict->WinAPlayfieldInSocialConflict)
                    {
                        Character->GainXP(Entry.Key, Entry.Value);
                    }
                }
            }
        }
        for (UWarBase* War : Wars)
        {
            if (!War)
            {
                continue;
            }
            const FWarScore* Score = War->GetWarScoreData();
            const int32 Value = Score ? Score->PlaygroundsWon : 0;
            War->AddWarscore(Winner, Value, false);
            Conflict->AddConflictScore(Winner, Value);
        }
    }
    // Broadcast after the lists and scores are settled, so listeners can read the final result.
    OnPlaygroundFinished.Broadcast();
    Conflict->ShowGameOverVisuals(this, false);
}
