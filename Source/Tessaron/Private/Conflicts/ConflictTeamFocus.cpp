/*
 * Works out which playgrounds a family should favour and how many units to send to each, and
 * supplies two helpers for collecting and rating units. UpdateTeamFocus scores the playgrounds
 * from the modifiers of their winning effects, turns the scores into weights, then deals out the
 * living units by weight. The results are stored in the family's team entry, where
 * GetFamilyPlaygroundTargetCount reads the unit counts. The family must already have a team,
 * otherwise nothing is computed.
 */
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/WinningEffect.h"
#include "Math/RandomNumbers.h"

bool AConflictResolutionState::UpdateTeamFocus(UFamilyBase* InFamily)
{
    FConflictResolutionTeam* Team = FindTeam(InFamily);
    if (!Team)
    {
        return false;
    }
    // The random conditions reseed the engine's stream; the campaign's draws go on as before.
    FScopedGlobalSeed KeepSeed;
    Team->RecalculateFocusedPlaygroundsTime = CurrentPlaygroundTime + RecalculateFocusDelay;
    const int32 Count = Playgrounds.Num();
    // The three arrays run parallel to Playgrounds and are rebuilt on each call, so a playground
    // skipped below keeps a score of 0.
    Team->PlaygroundScores.Init(0, Count);
    Team->PlaygroundWeights.Init(0.f, Count);
    Team->PlaygroundTargetUnitCounts.Init(0, Count);

    TArray<TWeakObjectPtr<UPlaygroundBase>> Best;
    int32 BestScore = 0;
    int32 Sum = 0;
    bool Active = false;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        UPlaygroundBase* Playground = Playgrounds[Index];
        if (!IsValid(Playground) || Playground->WasKilled)
        {
            continue;
        }
        Active = true;
        const int32 Id = static_cast<int32>(ConflictParticipants::GetStableId(Playground));
        int32 Raw = 0;
        int32 Position = 0;
        for (const UWinningEffect* Effect : Playground->WinningEffects)
        {
            if (!Effect)
            {
                continue;
            }
            for (const FPlaygroundFocusModifier& Modifier : Effect->AIModifiers)
            {
                // Position runs on across all effects of a playground, so each modifier there is
                // evaluated with its own number even if two are identical.
                Raw += EvaluateFocusModifier(CallbackObject, InFamily, Team->SlotType, Participants, Playground, Modifier, Id, Position++);
            }
        }
        // Integer division drops the remainder toward zero: a raw 27 scores 2, and a raw 9 or -9
        // scores 0 and is passed over.
        const int32 Score = Raw / 10;
        Team->PlaygroundScores[Index] = Score;
        if (Score == 0)
        {
            continue;
        }
        Sum += Score;
        // BestScore starts at 0, so negative scores never gain focus. Equal positive scores share
        // it.
        if (Score > 0 && Score == BestScore)
        {
            Best.Add(Playground);
        }
        else if (Score > BestScore)
        {
            BestScore = Score;
            Best = {Playground};
        }
    }
    Team->FocusedPlaygrounds = Best;

    for (int32 Index = 0; Index < Count; ++Index)
    {
        // Scores of 3 and 1 give weights 0.75 and 0.25. A sum below 1 cannot serve as divisor, so
        // the weight is split evenly over Count, which is at least 1 when Active is set.
        Team->PlaygroundWeights[Index] = !Active ? 0.f
                                         : Sum < 1 ? 1.f / static_cast<float>(Count)
                                                   : static_cast<float>(Team->PlaygroundScores[Index]) / static_cast<float>(Sum);
    }
    if (Active)
    {
        const int32 Living = Participants.FilterByPredicate(
                                             [this, InFamily](UUnitBase* Unit)
                                             { return IsValid(Unit) && Unit->GetFamily() == InFamily && Unit->Health > 0.f && !HumiliatedParticipants.Contains(Unit); })
                                 .Num();
        // Units are dealt one at a time to the playground furthest below its share. With 4 units
        // and weights 0.75 and 0.25 the needs start at -3 and -1; index 0 takes three units,
        // winning the tie at -1 by coming first, and index 1 takes the last.
        for (int32 Given = 0; Given < Living; ++Given)
        {
            int32 Neediest = 0;
            float Lowest = 0.f;
            for (int32 Index = 0; Index < Count; ++Index)
            {
                const float Need = static_cast<float>(Team->PlaygroundTargetUnitCounts[Index]) - static_cast<float>(Living) * Team->PlaygroundWeights[Index];
                if (Index == 0 || Need < Lowest)
                {
                    Neediest = Index;
                    Lowest = Need;
                }
            }
            ++Team->PlaygroundTargetUnitCounts[Neediest];
        }
    }
    return !Team->FocusedPlaygrounds.IsEmpty();
}

bool AConflictResolutionState::GetFamilyUnitsForPlayground(UFamilyBase* InFamily, const TArray<UUnitBase*>& InParticipants, UPlaygroundBase* InPlayground,
                                                           TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : InParticipants)
    {
        const UPlaygroundSlot* Slot = IsValid(Unit) && Unit->GetFamily() == InFamily ? Unit->NewSlot.Get() : nullptr;
        // Units in reserve slots are included whichever playground is asked for, even a null one.
        if (Slot && (Slot->IsReserve || (InPlayground && Slot->GetPlaygroundBase() == InPlayground)))
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}

int32 AConflictResolutionState::CalculateUnitsStrength(const TArray<UUnitBase*>& InUnits)
{
    int32 Sum = 0;
    for (const UUnitBase* Unit : InUnits)
    {
        if (!IsValid(Unit))
        {
            continue;
        }
        const float Value = FMath::TruncToFloat(Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health);
        const float Defense = FMath::TruncToFloat(Unit->GetPlaygroundDefense());
        const float Attack = FMath::TruncToFloat(Unit->GetPlaygroundAttackDamage());
        // Content may give a unit any value: the sum stays within the integer's range.
        const double Next = static_cast<double>(static_cast<float>(Sum) + Value + 0.8f * Defense + 0.5f * Attack);
        // A NaN fails every comparison and would slip through the clamp, so such a unit is left
        // out and the sum stays as it was.
        Sum = FMath::IsNaN(Next) ? Sum : FMath::TruncToInt(FMath::Clamp(Next, static_cast<double>(MIN_int32), static_cast<double>(MAX_int32)));
    }
    return Sum;
}
