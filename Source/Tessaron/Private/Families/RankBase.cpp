/*
 * Runs the contest for a rank: contenders take slots, gather power, and SetNewOwnerByPower hands
 * the rank to the strongest and empties the slots. Family and character ranks build on the same
 * slot code and keep the contender's own link to the rank in step with it. Those links are updated
 * from both sides, so setters and slot methods call each other, and equality checks end the
 * recursion. Slots are re-sorted by power after most changes, so a slot index should not be kept
 * across calls.
 */
#include "Families/RankBase.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void URankBase::ClearAllEvents(UObject* Object)
{
    OwnerChanged.RemoveAll(Object);
}

int32 URankBase::GetSlotPower(int32 Index) const
{
    // An index out of range gives -1, the same power that RemoveFromSlot leaves in an emptied
    // slot.
    return Slots.IsValidIndex(Index) ? Slots[Index].BasePower : -1;
}

UObject* URankBase::GetSlotObject(int32 Index) const
{
    return Slots.IsValidIndex(Index) ? Slots[Index].Object.Get() : nullptr;
}

int32 URankBase::NumOfFreeSlots() const
{
    int32 Free = 0;
    for (const FRankSlot& Slot : Slots)
    {
        Free += IsFree(Slot) ? 1 : 0;
    }
    return Free;
}

int32 URankBase::GetObjectSlotIndex(UObject* InObject) const
{
    // A null object would otherwise match the first empty slot.
    if (!InObject)
    {
        return INDEX_NONE;
    }
    return Slots.IndexOfByPredicate([InObject](const FRankSlot& Slot) { return Slot.Object.Get() == InObject; });
}

int32 URankBase::GetObjectPosition(UObject* InObject)
{
    // Sorting first makes the index a ranking, so this query may reorder Slots. Positions count
    // from 1, and an object without a slot is given the last place: with four slots the strongest
    // gets 1 and an outsider 4.
    SortByPower();
    const int32 Index = GetObjectSlotIndex(InObject);
    return Index == INDEX_NONE ? Slots.Num() : Index + 1;
}

float URankBase::GetModifier(EModifierEffectType Type) const
{
    float Sum = 0.f;
    for (const FModifierForRank& Modifier : RankData ? RankData->Modifiers : TArray<FModifierForRank>())
    {
        Sum += Modifier.ModifierEffectType == Type ? Modifier.Value : 0.f;
    }
    return Sum;
}

bool URankBase::AddToSlot(UObject* InObject)
{
    // An object can hold only one slot per rank. This refusal also ends the repeated call that
    // comes back through SetContestingRank.
    if (!InObject || IsSlotObject(InObject))
    {
        return false;
    }
    FRankSlot* Free = Slots.FindByPredicate([](const FRankSlot& Slot) { return IsFree(Slot); });
    if (!Free)
    {
        return false;
    }
    Free->Object = InObject;
    // Free points into Slots, so both fields must be written before the sort moves the contents.
    Free->BasePower = RankData ? RankData->StartPower : 0;
    SortByPower();
    return true;
}

bool URankBase::RemoveFromSlot(UObject* InObject, bool InSort)
{
    const int32 Index = GetObjectSlotIndex(InObject);
    if (Index != INDEX_NONE)
    {
        Slots[Index].Object = nullptr;
        Slots[Index].BasePower = -1;
    }
    // The sort runs on request even when the object was not found; the return value tells whether
    // a slot was freed.
    if (InSort)
    {
        SortByPower();
    }
    return Index != INDEX_NONE;
}

void URankBase::ClearSlots()
{
    for (FRankSlot& Slot : Slots)
    {
        Slot.Object = nullptr;
        Slot.BasePower = 0;
    }
}

void URankBase::AddPower(UObject* InObject, int32 InPower)
{
    for (FRankSlot& Slot : Slots)
    {
        // The null test keeps power from being added to empty slots.
        if (InObject && Slot.Object.Get() == InObject)
        {
            Slot.BasePower += InPower;
        }
    }
    SortByPower();
}

void URankBase::GiveRandomPower()
{
    for (FRankSlot& Slot : Slots)
    {
        if (!IsFree(Slot))
        {
            Slot.BasePower += FMath::RandRange(5, 100);
        }
    }
    SortByPower();
}

void URankBase::SortByPower()
{
    TArray<TPair<int32, FRankSlot>> Ranked;
    for (int32 Index = 0; Index < Slots.Num(); ++Index)
    {
        // Power is looked up by index, so all keys are computed before any slot moves. The stable
        // sort then keeps slots of equal power in their earlier order.
        Ranked.Add({GetSlotPower(Index), Slots[Index]});
    }
    Ranked.StableSort([](const TPair<int32, FRankSlot>& A, const TPair<int32, FRankSlot>& B) { return A.Key > B.Key; });
    for (int32 Index = 0; Index < Slots.Num(); ++Index)
    {
        Slots[Index] = Ranked[Index].Value;
    }
}

bool URankBase::SetNewOwnerByPower()
{
    UObject* Winner = nullptr;
    int32 Best = -1;
    for (int32 Index = 0; Index < Slots.Num(); ++Index)
    {
        UObject* Contender = Slots[Index].Object.Get();
        const int32 Power = GetSlotPower(Index);
        // Starting from -1, a contender needs at least 0 power to win. Ties go to the earlier
        // slot: with 30, 45 and 45 the second slot wins.
        if (Contender && Power > Best)
        {
            Winner = Contender;
            Best = Power;
        }
    }
    if (!Winner)
    {
        return false;
    }
    // The owner is set before the slots are cleared. With no winner, neither owner nor slots
    // change.
    SetCurrentOwner(Winner);
    ClearSlots();
    return true;
}

// --- Family ranks ---------------------------------------------------------------------------

int32 UFamilyRank::GetSlotPower(int32 Index) const
{
    const int32 Base = URankBase::GetSlotPower(Index);
    UFamilyBase* Family = GetSlotFamily(Index);
    // The family's own points are added on each query and not stored: a base of 10 with 25 points
    // counts as 35. A slot without a family keeps its base.
    return Family ? Base + GetPowerPointsForFamily(Family) : Base;
}

UFamilyBase* UFamilyRank::GetSlotFamily(int32 Index) const
{
    return Cast<UFamilyBase>(GetSlotObject(Index));
}

int32 UFamilyRank::GetPowerForFamily(UFamilyBase* InFamily) const
{
    // Gives the power a family would have on entering, without needing a slot.
    return (RankData ? RankData->StartPower : 0) + GetPowerPointsForFamily(InFamily);
}

bool UFamilyRank::AddToSlot(UObject* InObject)
{
    UFamilyBase* Family = Cast<UFamilyBase>(InObject);
    if (!Family || !URankBase::AddToSlot(Family))
    {
        return false;
    }
    Family->SetContestingRank(this);
    return true;
}

bool UFamilyRank::RemoveFromSlot(UObject* InObject, bool InSort)
{
    UFamilyBase* Family = Cast<UFamilyBase>(InObject);
    if (!Family || !URankBase::RemoveFromSlot(Family, InSort))
    {
        return false;
    }
    Family->SetContestingRank(nullptr);
    return true;
}

void UFamilyRank::ClearSlots()
{
    // Contenders are collected first, because the base call wipes the slots that name them.
    TArray<UFamilyBase*> Contenders;
    for (int32 Index = 0; Index < Slots.Num(); ++Index)
    {
        if (UFamilyBase* Family = GetSlotFamily(Index))
        {
            Contenders.Add(Family);
        }
    }
    URankBase::ClearSlots();
    for (UFamilyBase* Family : Contenders)
    {
        Family->SetContestingRank(nullptr);
        UCharacterBase* Head = Family->HeadOfFamily.Get();
        UTessaron_GameInstance* Instance = Family->GameInstance.Get();
        if (Head && Instance)
        {
            Instance->AddSystemEventCustom(Family->RankEvents, Head->GetFamily(), {Head});
        }
    }
}

void UFamilyRank::SetCurrentOwner(UObject* InObject)
{
    UFamilyBase* Old = Cast<UFamilyBase>(CurrentOwner.Get());
    // Null is let through even when the owner already reads as null, which replaces a stale
    // pointer with a real null.
    if (CurrentOwner.Get() != InObject || !InObject)
    {
        // The new owner is stored before either family is told, so anything they ask of this rank
        // already sees the new state.
        CurrentOwner = InObject;
        if (Old && Old != InObject && Old->CurrentRank.Get() == this)
        {
            Old->SetCurrentRank(nullptr);
        }
        UFamilyBase* New = Cast<UFamilyBase>(InObject);
        if (New && New->CurrentRank.Get() != this)
        {
            New->SetCurrentRank(this);
        }
    }
    // Listeners are told on each call, even when the owner stays the same.
    OwnerChanged.Broadcast();
}

TArray<UCharacterBase*> UFamilyRank::GetFamilyHeads() const
{
    TArray<UCharacterBase*> Heads;
    // Two passes put player families first, each group in slot order. An entry is null when a
    // family has no head.
    for (bool bPlayers : {true, false})
    {
        for (int32 Index = 0; Index < Slots.Num(); ++Index)
        {
            UFamilyBase* Family = GetSlotFamily(Index);
            if (Family && Family->bIsPlayer == bPlayers)
            {
                Heads.Add(Family->HeadOfFamily.Get());
            }
        }
    }
    return Heads;
}

// --- Character ranks ------------------------------------------------------------------------

bool UCharacterRank::AddToSlot(UObject* InObject)
{
    UCharacterBase* Character = Cast<UCharacterBase>(InObject);
    if (!Character || !URankBase::AddToSlot(Character))
    {
        return false;
    }
    Character->SetContestingRank(this);
    return true;
}

bool UCharacterRank::RemoveFromSlot(UObject* InObject, bool InSort)
{
    UCharacterBase* Character = Cast<UCharacterBase>(InObject);
    if (!Character || !URankBase::RemoveFromSlot(Character, InSort))
    {
        return false;
    }
    Character->SetContestingRank(nullptr);
    return true;
}

void UCharacterRank::ClearSlots()
{
    TArray<UCharacterBase*> Contenders;
    for (const FRankSlot& Slot : Slots)
    {
        if (UCharacterBase* Character = Cast<UCharacterBase>(Slot.Object.Get()))
        {
            Contenders.Add(Character);
        }
    }
    URankBase::ClearSlots();
    for (UCharacterBase* Character : Contenders)
    {
        UCharacterRank* Contested = Character->ContestingRank.Get();
        // A stale link is not explicitly null, so it is reset too, although there is no rank left
        // to notify.
        if (!Character->ContestingRank.IsExplicitlyNull())
        {
            // The link is cleared before the removal, so the SetContestingRank(nullptr) that may
            // follow finds nothing to change and returns.
            Character->ContestingRank = nullptr;
            if (Contested)
            {
                Contested->RemoveFromSlot(Character, true);
            }
        }
    }
}

void UCharacterRank::SetCurrentOwner(UObject* InObject)
{
    if (CurrentOwner.Get() == InObject)
    {
        return;
    }
    UCharacterBase* Old = Cast<UCharacterBase>(CurrentOwner.Get());
    // Storing the new owner first matters: the old owner's SetCurrentRank(nullptr) then sees that
    // it no longer owns this rank and leaves the new owner in place.
    CurrentOwner = InObject;
    if (Old && Old->CurrentRank.Get() == this)
    {
        Old->SetCurrentRank(nullptr);
    }
    UCharacterBase* New = Cast<UCharacterBase>(InObject);
    if (New && New->CurrentRank.Get() != this)
    {
        New->SetCurrentRank(this);
    }
}

void UCharacterBase::SetContestingRank(UCharacterRank* InRank)
{
    UCharacterRank* Old = ContestingRank.Get();
    if (Old == InRank)
    {
        return;
    }
    // The link is written before the ranks are called. When one calls back with the same value,
    // the test above ends the loop.
    ContestingRank = InRank;
    if (Old)
    {
        Old->RemoveFromSlot(this, true);
    }
    if (InRank)
    {
        // Leaving an old slot calls back with null and clears the link just written. AddToSlot
        // calls back with this rank and sets it again.
        InRank->AddToSlot(this);
    }
}

void UCharacterBase::SetCurrentRank(UCharacterRank* InRank)
{
    UCharacterRank* Old = CurrentRank.Get();
    if (Old == InRank)
    {
        return;
    }
    CurrentRank = InRank;
    // The old rank is vacated only if this character still owns it, so a successor is not thrown
    // out.
    if (Old && Old->GetCurrentOwner() == this)
    {
        Old->SetCurrentOwner(nullptr);
    }
    if (InRank)
    {
        InRank->SetCurrentOwner(this);
    }
}

float UCharacterBase::GetModifierFromRank(EModifierEffectType Type) const
{
    const UCharacterRank* Rank = CurrentRank.Get();
    return Rank ? Rank->GetModifier(Type) : 0.f;
}
