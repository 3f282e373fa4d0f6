/*
 * Scores the units a conflict action could use and picks one of them by score, at random, or by
 * how cheaply it can move towards an objective. CalculateUnitScoreFromModifiers puts a unit into
 * SelectedUnit while it is being scored, because the unit scorers take no unit as a parameter.
 * SelectBestUnitToObjective asks FindObjectiveStep for a next slot and a cost for each pair of
 * unit and candidate slot it considers. The lowest cost wins there, and the unit score only breaks
 * ties.
 */
#include "AI/ConflictAIActionNode.h"
#include "Conflicts/ConflictResolutionState.h"
#include "UtilityAIScoring.h"

namespace
{
// These are added up into one cost where lower is better. A linked slot that did not start neutral
// costs 1 if another family holds it and 1001 if not, so moves that meet an enemy come first.
constexpr int32 LinkedCost = 1;
constexpr int32 OtherPlaygroundCost = 10;
constexpr int32 NeutralStartCost = 500;
constexpr int32 NoEnemyThereCost = 1000;

// Unit_ names the unit scorers; Text_ is kept for content written to the older name.
bool IsUnitModifier(const FName& InName)
{
    const FString Name = InName.ToString();
    return Name.StartsWith(TEXT("Unit_"), ESearchCase::IgnoreCase) || Name.StartsWith(TEXT("Text_"), ESearchCase::IgnoreCase);
}

bool HoldsOtherFamily(const UPlaygroundSlot* InSlot, const UUnitBase* InUnit)
{
    // An occupant without a family does not count. InUnit is read unchecked, so the caller has to
    // validate it first, as FindObjectiveStep does.
    const UUnitBase* Occupant = InSlot ? InSlot->Unit.Get() : nullptr;
    return IsValid(Occupant) && Occupant->GetFamily() && Occupant->GetFamily() != InUnit->GetFamily();
}
} // namespace

int32 UConflictAIActionNode::CalculateUnitScoreFromModifiers(UUnitBase* InUnit)
{
    if (!IsValid(InUnit))
    {
        return 0;
    }
    // The earlier selection is put back after scoring, so a call in the middle of other work
    // leaves SelectedUnit as it was.
    const TWeakObjectPtr<UUnitBase> Previous = SelectedUnit;
    SelectedUnit = InUnit;
    UFamilyBase* Controller = InUnit->GetFamily();
    int64 Sum = 0;
    bool Matched = false;
    WithCurrentController(Controller, [&] {
        for (int32 Index = 0; Index < Modifiers.Num(); ++Index)
        {
            if (IsUnitModifier(Modifiers[Index].Name))
            {
                Matched = true;
                Sum += GetModifierScore(Controller, Modifiers, Index, TEXT("CalculateUnitScoreFromModifiers"));
            }
        }
    });
    SelectedUnit = Previous;
    // With no matching modifier the unit gets 1, which is exactly the floor SelectBestUnit
    // accepts.
    return Matched ? UtilityAIScoring::Saturate(Sum) : 1;
}

UUnitBase* UConflictAIActionNode::SelectBestUnit(const TArray<UUnitBase*>& InUnits)
{
    TArray<UUnitBase*> Best;
    // Starting at 1 shuts out scores of 0 and below. Scores of 3, 5 and 5 leave the last two in
    // the list and one of them is drawn; 0 and -2 leave it empty and give null.
    int32 BestScore = 1;
    for (UUnitBase* Unit : InUnits)
    {
        if (!IsValid(Unit) || !IsValidRandomUnit(Unit))
        {
            continue;
        }
        const int32 Score = CalculateUnitScore(Unit);
        if (Score < BestScore)
        {
            continue;
        }
        if (Score > BestScore)
        {
            Best.Reset();
            BestScore = Score;
        }
        Best.Add(Unit);
    }
    return Best.IsEmpty() ? nullptr : Best[UtilityAIScoring::RandomIndex15(Best.Num())];
}

UUnitBase* UConflictAIActionNode::SelectRandomUnit(const TArray<UUnitBase*>& InUnits)
{
    // The copy can shrink without touching the caller's array. RemoveAt closes the gap, so the
    // same Index then names the next unit; with three units and a start at 2, the order tried is
    // 2, 0, 1.
    TArray<UUnitBase*> Left = InUnits;
    int32 Index = UtilityAIScoring::RandomIndex15(Left.Num());
    while (!Left.IsEmpty())
    {
        if (IsValid(Left[Index]) && IsValidRandomUnit(Left[Index]))
        {
            return Left[Index];
        }
        Left.RemoveAt(Index);
        if (Index >= Left.Num())
        {
            Index = 0;
        }
    }
    return nullptr;
}

UPlaygroundSlot* UConflictAIActionNode::FindObjectiveStep(UUnitBase* InUnit, UPlaygroundSlot* InCurrent, UPlaygroundSlot* InCandidate, int32& OutCost)
{
    OutCost = 0;
    const AConflictResolutionState* Conflict = InCurrent ? InCurrent->GetConflictResolution() : nullptr;
    if (!IsValid(InUnit) || !InCandidate || !Conflict)
    {
        return nullptr;
    }
    // A candidate that is linked or lies in another playground is itself the step. Otherwise the
    // step is the first slot of the path and the base cost is the path's length: 3 slots, the
    // first of which started neutral and holds no other family, come to 3 + 500 + 1000 = 1503.
    UPlaygroundSlot* Target = InCandidate;
    OutCost = LinkedCost;
    if (InCandidate->GetPlayground() != InCurrent->GetPlayground())
    {
        OutCost = OtherPlaygroundCost;
    }
    else if (!InCurrent->IsConnectedToSlot(InCandidate))
    {
        TArray<UPlaygroundSlot*> Path;
        int32 Length = 0;
        if (!Conflict->PerformPathFinding(InUnit, InCurrent, InCandidate, Path, Length, true))
        {
            OutCost = 0;
            return nullptr;
        }
        Target = Path[0];
        OutCost = Path.Num();
    }
    OutCost += Target->StartSlotType == EPlaygroundSlotType::N ? NeutralStartCost : 0;
    OutCost += HoldsOtherFamily(Target, InUnit) ? 0 : NoEnemyThereCost;
    return Target;
}

bool UConflictAIActionNode::SelectBestUnitToObjective(const TArray<UUnitBase*>& InUnits, UUnitBase*& Best, UPlaygroundSlot*& Slot)
{
    Best = nullptr;
    Slot = nullptr;
    struct FTakingPart
    {
        UUnitBase* Unit;
        UPlaygroundSlot* Current;
    };
    TArray<FTakingPart> TakingPart;
    for (UUnitBase* Unit : InUnits)
    {
        UPlaygroundSlot* Current = IsValid(Unit) && Unit->UnitState == EUnitState::Attacking ? AConflictResolutionState::GetStandingSlot(Unit) : nullptr;
        if (Current)
        {
            TakingPart.Add({Unit, Current});
        }
    }
    // While one of them fights, the family has better things to do than walk to objectives.
    for (const FTakingPart& Each : TakingPart)
    {
        if (IsEngagedWithOtherFamily(Each.Unit, Each.Current))
        {
            return false;
        }
    }

    int32 BestCost = MAX_int32;
    int32 BestScore = 0;
    for (const FTakingPart& Each : TakingPart)
    {
        const UPlaygroundTemplate* Template = Each.Current->GetPlayground();
        const AConflictResolutionState* Conflict = Each.Current->GetConflictResolution();
        if (!Template || !Conflict || !Each.Current->IsSettled())
        {
            continue;
        }
        const EPlaygroundSlotType Side = Conflict->GetPlaygroundSlotType(Each.Unit);
        int32 Score = 0;
        bool Scored = false;
        for (UPlaygroundSlot* Candidate : Template->Slots)
        {
            if (!Candidate || Candidate == Each.Current || Candidate->Type == EPlaygroundSlotType::N || Candidate->Type == Side)
            {
                continue;
            }
            int32 Cost = 0;
            UPlaygroundSlot* Target = FindObjectiveStep(Each.Unit, Each.Current, Candidate, Cost);
            if (!Target)
            {
                continue;
            }
            if (Cost > BestCost || !Target->CanUnitUseSlot(Each.Unit, true, false))
            {
                continue;
            }
            // The unit is scored only once a candidate gets this far, and the result is reused for
            // its other candidates.
            if (!Scored)
            {
                Score = CalculateUnitScore(Each.Unit);
                Scored = true;
            }
            // At equal cost only a better-scored unit takes over; the earlier pair stays otherwise.
            if (Cost < BestCost || Score > BestScore)
            {
                Best = Each.Unit;
                Slot = Target;
                BestCost = Cost;
                BestScore = Score;
            }
        }
    }
    return Best != nullptr;
}
