/*
 * Manages the morale modifiers a unit carries, with at most one added per class. Each change ends
 * in SetPlaygroundMorale(CalculateMorale()), which sums the carried modifiers anew instead of
 * adjusting the old figure.
 */
#include "Characters/UnitBase.h"

#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "GameInstance/Tessaron_GameInstance.h"

namespace
{
// Gives null for an unset reference, a failed load or a class of another kind, which callers treat
// as nothing to do.
UClass* LoadModifierClass(const TSoftClassPtr<UPlaygroundMoraleModifier>& InClass)
{
    UClass* Class = InClass.IsNull() ? nullptr : InClass.LoadSynchronous();
    return Class && Class->IsChildOf(UPlaygroundMoraleModifier::StaticClass()) ? Class : nullptr;
}
} // namespace

void UUnitBase::AddPlaygroundMoraleModifier(AConflictResolutionState* InState, TSoftClassPtr<UPlaygroundMoraleModifier> InClass, bool Event)
{
    UClass* Class = LoadModifierClass(InClass);
    if (!Class)
    {
        return;
    }
    const float Now = InState ? InState->CurrentPlaygroundTime : 0.f;
    UPlaygroundMoraleModifier** Carried =
        PlaygroundMoraleModifiers.FindByPredicate([Class](const UPlaygroundMoraleModifier* Modifier) { return Modifier && Modifier->GetClass() == Class; });
    if (Carried)
    {
        (*Carried)->Reset(Now, Event);
    }
    else
    {
        UTessaron_GameInstance* Instance = GameInstance.Get();
        auto* Modifier = NewObject<UPlaygroundMoraleModifier>(Instance ? static_cast<UObject*>(Instance) : this, Class);
        // The unique ID keeps names apart, as modifiers of many units can share the game instance
        // as their outer object.
        Modifier->Rename(*FString::Printf("%s_ID%d", *Modifier->GetName(), Modifier->GetUniqueID()));
        // Comes before the morale sum below, which reads the modifier's value and stack.
        Modifier->Initialize(Instance, InState, this, Now);
        PlaygroundMoraleModifiers.Add(Modifier);
    }
    SetPlaygroundMorale(CalculateMorale());
}

void UUnitBase::RemovePlaygroundMoraleModifier(TSoftClassPtr<UPlaygroundMoraleModifier> InClass)
{
    UClass* Class = LoadModifierClass(InClass);
    const int32 Index = Class ? PlaygroundMoraleModifiers.IndexOfByPredicate([Class](const UPlaygroundMoraleModifier* Modifier)
                                                                              { return Modifier && Modifier->GetClass() == Class; })
                              : INDEX_NONE;
    if (Index != INDEX_NONE)
    {
        PlaygroundMoraleModifiers.RemoveAt(Index);
    }
    // Runs even when nothing was removed; an unchanged result then sends no morale event.
    SetPlaygroundMorale(CalculateMorale());
}

bool UUnitBase::HasMoraleModifier(TSoftClassPtr<UPlaygroundMoraleModifier> InClass) const
{
    UClass* Class = LoadModifierClass(InClass);
    return Class && PlaygroundMoraleModifiers.ContainsByPredicate([Class](const UPlaygroundMoraleModifier* Modifier)
                                                                  { return Modifier && Modifier->GetClass() == Class; });
}

void UUnitBase::ExpireMoraleModifiers(float InTime)
{
    // A length of 0 or less never expires. The comparison is strict: started at 10 with length 5,
    // a modifier still holds at 15 and goes at the first later step. InTime must come from the
    // same clock as the start time.
    const int32 Removed = PlaygroundMoraleModifiers.RemoveAll([InTime](const UPlaygroundMoraleModifier* Modifier)
                                                              { return Modifier && Modifier->Length > 0.f && InTime > Modifier->StartTime + Modifier->Length; });
    if (Removed > 0)
    {
        SetPlaygroundMorale(CalculateMorale());
    }
}
