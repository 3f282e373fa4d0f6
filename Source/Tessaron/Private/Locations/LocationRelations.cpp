/*
 * Lets characters who are in the same location form or change a relation by chance.
 * ChangeRelationInLocation draws an actor, a relation row, a success roll, a value and a target in
 * that order, and leaves at the first step that yields nothing. The LocationRelationPicks helpers
 * take the random number as an argument, so their results depend on their inputs alone.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/LocationRelationPicks.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/CharacterDecorator.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Both ends are reachable: 32767 gives exactly 1.0, which is why Index and Range limit their
// results.
float Fraction(int32 R)
{
    return static_cast<float>(R & 0x7FFF) / 32767.f;
}

int32 Draw()
{
    return FMath::Rand() & 0x7FFF;
}

// A travelling character counts as having spent 0 days here, so its stay adds neither chance nor
// weight.
int32 DaysInCurrentNode(const UCharacterBase& Character, int32 Today)
{
    return Character.IsTravelling() ? 0 : Today - Character.CurrentNodeStartDate.DateInDays;
}

int32 TargetWeight(const FLocationRelation& Row, UCharacterBase& Actor, UCharacterBase& Target, int32 Today)
{
    // Starting at 1 keeps a target in the draw even when no bonus applies.
    int32 Weight = 1;
    Weight += Actor.GetFamily() != Target.GetFamily() ? Row.TargetWeightOtherFamily : 0;
    // The limit is exclusive: an age gap of 9 counts as the same age, a gap of 10 does not.
    Weight += std::abs(Actor.GetAgeCallable() - Target.GetAgeCallable()) < 10 ? Row.TargetWeightIfSameAge : 0;
    Weight += DaysInCurrentNode(Target, Today) > 10 ? Row.TargetWeightIfVisitedMoreThan10Days : 0;
    const bool Assigned = Actor.AssignedCharacter.Get() == &Target || Target.AssignedCharacter.Get() == &Actor;
    Weight += Assigned ? Row.TargetWeightIfWardOrSquire : 0;
    return Weight;
}
} // namespace

// Maps a draw to 0..Count-1. With Count 5 the highest draw gives 5 and is held at 4; a Count of
// zero or less gives 0.
int32 LocationRelationPicks::Index(int32 R, int32 Count)
{
    return Count <= 0 ? 0 : std::min(Count - 1, FMath::TruncToInt(Fraction(R) * static_cast<float>(Count)));
}

// Both ends are included. For 2 to 4, a draw halfway gives 2 + 1 = 3 and the highest draw gives 4.
// If Max is below Min, Min is returned.
int32 LocationRelationPicks::Range(int32 R, int32 Min, int32 Max)
{
    return Max < Min ? Min : Min + std::min(Max - Min, FMath::TruncToInt(Fraction(R) * static_cast<float>(Max - Min + 1)));
}

// The draw becomes 0 to 99 and must be below Chance, so 100 always succeeds and 0 never does.
bool LocationRelationPicks::Roll(int32 R, int32 Chance)
{
    return std::min(99, FMath::TruncToInt(static_cast<float>(R & 0x7FFF) * 100.f / 32767.f)) < Chance;
}

// Returns the first index whose running total reaches Pick. With weights 3 and 5, picks 0 to 3
// give index 0 and picks 4 to 8 give index 1; a pick of 9 gives INDEX_NONE.
int32 LocationRelationPicks::Weighted(int32 Pick, const TArray<int32>& Weights)
{
    int32 Total = 0;
    for (int32 Index = 0; Index < Weights.Num(); ++Index)
    {
        Total += Weights[Index];
        if (Total >= Pick)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

void ALocationBase::ChangeRelationInLocation()
{
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    UTessaron_GameInstance* Instance = GetOwningGameInstance();
    if (!State || !Instance || State->LocationRelations.IsEmpty())
    {
        return;
    }
    const int32 Today = State->GetTotalDays();
    TArray<UCharacterBase*> Candidates;
    for (const TWeakObjectPtr<UCharacterBase>& Present : Characters)
    {
        UCharacterBase* Character = Present.Get();
        if (IsValid(Character) && !Character->IsPendingKill() && !Character->IsToddler() &&
            Character->GetRelationCooldownTime() >= State->LocationRelationCooldown)
        {
            // A character listed twice must not get a double chance or be drawn as its own target.
            Candidates.AddUnique(Character);
        }
    }
    if (Candidates.Num() < 2)
    {
        return;
    }
    UCharacterBase* Actor = Candidates[LocationRelationPicks::Index(Draw(), Candidates.Num())];
    Candidates.Remove(Actor);

    TArray<const FLocationRelation*> Rows;
    TArray<int32> RowWeights;
    int32 WeightSum = 0;
    for (const FLocationRelation& Row : State->LocationRelations)
    {
        if (Row.Relation && Row.Weight > 0)
        {
            Rows.Add(&Row);
            RowWeights.Add(Row.Weight);
            WeightSum += Row.Weight;
        }
    }
    if (WeightSum == 0)
    {
        return;
    }
    // The kept weights are all positive and the pick does not exceed their sum, so a row is found
    // here.
    const FLocationRelation& Row = *Rows[LocationRelationPicks::Weighted(LocationRelationPicks::Range(Draw(), 0, WeightSum), RowWeights)];

    // The chance grows with the actor's stay: 12 days with a multiplier of 0.5 give 6 percent,
    // before MaxProbability caps it.
    int32 Chance = FMath::TruncToInt(static_cast<float>(DaysInCurrentNode(*Actor, Today)) * Row.ProbabilityMultiplier);
    if (Chance < 0)
    {
        return;
    }
    Chance = std::min(Chance, Row.MaxProbability);
    if (Chance == 0 || !LocationRelationPicks::Roll(Draw(), Chance))
    {
        return;
    }
    const int32 Value = LocationRelationPicks::Range(Draw(), Row.RelationValueMin, Row.RelationValueMax);
    if (Value == 0)
    {
        return;
    }

    TArray<UCharacterBase*> Targets;
    TArray<int32> TargetWeights;
    int32 TargetSum = 0;
    for (int32 Index = Candidates.Num() - 1; Index >= 0; --Index)
    {
        UCharacterBase* Other = Candidates[Index];
        // A relation value of 0 counts as having no relation, and the row decides which of the two
        // cases it wants.
        const bool Related = Actor->GetRelationValue(Other, Row.Relation) != 0;
        if (Related != Row.MustHaveRelationAlready ||
            Actor->CheckRequiredRelations(nullptr, nullptr, Other, Row.RequiredRelations, false) != ECanSendToDelegation::CanSend)
        {
            continue;
        }
        Targets.Add(Other);
        TargetWeights.Add(TargetWeight(Row, *Actor, *Other, Today));
        TargetSum += TargetWeights.Last();
    }
    if (Targets.IsEmpty())
    {
        return;
    }
    UCharacterBase* Target = Targets[LocationRelationPicks::Weighted(LocationRelationPicks::Range(Draw(), 0, TargetSum), TargetWeights)];

    const bool Shared = Row.Relation->Shared;
    Actor->RelationCooldownDate = FTessaronDate(Today);
    // The target's cooldown starts only when the relation applies to its side as well.
    if (Row.EnsureShared || Shared)
    {
        Target->RelationCooldownDate = FTessaronDate(Today);
    }
    Instance->CreateRelation(Row.Relation, {Actor, Target}, 0, Value, nullptr);
    // A shared relation covers both sides with one call; otherwise EnsureShared needs a second
    // call with the roles swapped.
    if (Row.EnsureShared && !Shared)
    {
        Instance->CreateRelation(Row.Relation, {Target, Actor}, 0, Value, nullptr);
    }
    UNotificationsSystem* Notifications = State->NotificationsSystem;
    // The relation already exists by now, so leaving here skips only the log message.
    if (Row.LogText.Text.IsEmpty() || !Notifications)
    {
        return;
    }
    FFormatNamedArguments Arguments;
    Arguments.Add("Character", UCharacterDecorator::CreateCharacterDecoratorText(Actor, ECharacterNameType::Default));
    Arguments.Add("Other", UCharacterDecorator::CreateCharacterDecoratorText(Target, ECharacterNameType::Default));
    Arguments.Add("Relation", Row.Relation->Name.Text);
    Notifications->AddSystemLogMessage(FText::Format(Row.LogText.Text, Arguments), ESystemLogCategory::Life, Actor, Target,
                                       Actor->IsPlayerCharacter() || Target->IsPlayerCharacter());
}
