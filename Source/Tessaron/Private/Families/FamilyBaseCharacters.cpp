/*
 * Keeps the relations a family holds, removes its traits, renames it and walks the feudal tree
 * above and below it. Members cache values drawn from relations, so the removal of a relation or
 * trait and the daily update of timed relations clear those caches. The feudal queries share one
 * downward walk and follow Overlord upwards, remembering the families they have seen so that a
 * ring in the data cannot trap them.
 */
#include "Families/FamilyBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Characters/TraitBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/Tessaron_GameState.h"

void UFamilyBase::AddRelation(URelationBase* Relation)
{
    if (Relation)
    {
        Relations.Add(Relation);
    }
}

void UFamilyBase::ClearMembersRelationCaches() const
{
    for (const TWeakObjectPtr<UCharacterBase>& Member : Members)
    {
        if (UCharacterBase* Character = Member.Get())
        {
            Character->ClearCachedRelations();
        }
    }
}

void UFamilyBase::RemoveRelation(int32 Index)
{
    // An index outside the list is ignored, and then the members' caches are left as they are.
    if (!Relations.IsValidIndex(Index))
    {
        return;
    }
    Relations.RemoveAt(Index);
    ClearMembersRelationCaches();
}

// Moves the timed relations on to the current day and takes out those that have run out. The day
// is read from the head of the family, so without a valid head nothing is updated.
void UFamilyBase::UpdateRelations()
{
    const UCharacterBase* Head = HeadOfFamily.Get();
    if (!IsValid(Head))
    {
        return;
    }
    const int32 Today = Head->GetToday();
    // The loop removes entries from Relations, so it walks a copy and looks each relation up again
    // in the live list before taking it out.
    const TArray<URelationBase*> Copy = Relations;
    bool SawTimed = false;
    for (int32 Index = Copy.Num() - 1; Index >= 0; --Index)
    {
        URelationBase* Relation = Copy[Index];
        // A length of 0 marks a relation without a time limit, which is left alone.
        if (!IsValid(Relation) || Relation->Length == 0)
        {
            continue;
        }
        SawTimed = true;
        if (!Relation->UpdateValueForDayAsFamily(this, Today))
        {
            continue;
        }
        if (const int32 Found = Relations.Find(Relation); Found != INDEX_NONE)
        {
            Relations.RemoveAt(Found);
        }
        // A shared relation ended here leaves the other family at once, before it is pooled.
        if (Relation->IsFirstParticipantFamily(this) && Relation->RelationData && Relation->RelationData->Shared)
        {
            for (const TWeakObjectPtr<UFamilyBase>& Entry : Relation->Families)
            {
                UFamilyBase* Other = Entry.Get();
                if (const int32 Found = Other && Other != this ? Other->Relations.Find(Relation) : INDEX_NONE; Found != INDEX_NONE)
                {
                    Other->RemoveRelation(Found);
                }
            }
        }
        // Only the first participant counts the expiry, so a relation held by two families is not
        // counted again from the other side.
        if (auto* Instance = Relation->IsFirstParticipantFamily(this) ? Cast<UTessaron_GameInstance>(GetOuter()) : nullptr)
        {
            FCharacterStatistics::Count(Instance->CharacterStatistics.RelationsExpired, Relation->GetType());
        }
        // Comes last, after the relation has left the lists and its type has been read for the
        // statistics.
        Relation->DeactivateForFamily(this, true);
    }
    // One clearing at the end serves the whole loop. It is needed even if nothing expired, because
    // a timed relation may have changed its value for the day.
    if (SawTimed)
    {
        ClearMembersRelationCaches();
    }
}

int32 UFamilyBase::GetFamilyRelationTotalValue(UFamilyBase* InFamily) const
{
    const UCharacterBase* Head = HeadOfFamily.Get();
    const UCharacterBase* OtherHead = InFamily ? InFamily->HeadOfFamily.Get() : nullptr;
    // A missing head on either side gives 0, the same as a neutral total.
    return Head && OtherHead ? Head->GetFamilyRelationTotalValue(OtherHead, false) : 0;
}

// Removes at most one matching trait per call, the last in the list, and returns whether there was
// one. A null argument matches nothing.
bool UFamilyBase::RemoveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage)
{
    for (int32 Index = Traits.Num() - 1; Index >= 0; --Index)
    {
        if (InTrait && IsValid(Traits[Index]) && Traits[Index]->TraitData == InTrait)
        {
            Traits.RemoveAt(Index);
            for (const TWeakObjectPtr<UCharacterBase>& Member : Members)
            {
                if (UCharacterBase* Character = Member.Get())
                {
                    Character->ClearCachedRelations();
                    Character->OnValuesChanged();
                }
            }
            return true;
        }
    }
    return false;
}

void UFamilyBase::SetName(const FText& NewName)
{
    const auto* Instance = Cast<UTessaron_GameInstance>(GetOuter());
    // An empty name is replaced by a random surname if the outer object is the game instance;
    // otherwise it stays empty. The surname is set before the living and dead members are named
    // again.
    Surname = NewName.IsEmpty() && Instance ? FText::FromString(Instance->GetRandomSurname()) : NewName;
    for (const TArray<TWeakObjectPtr<UCharacterBase>>* List : {&Members, &DeadMembers})
    {
        const TArray<TWeakObjectPtr<UCharacterBase>> Copy = *List;
        for (const TWeakObjectPtr<UCharacterBase>& Member : Copy)
        {
            if (UCharacterBase* Character = Member.Get())
            {
                Character->SetName(FText::FromString(Character->CurrentName.ToString()), true);
            }
        }
    }
}

namespace
{
// Every vassal below the family, breadth first; a family met again (a cycle from a save or
// content) is not walked twice.
void CollectVassals(const UFamilyBase* Top, TArray<UFamilyBase*>& OutTargets)
{
    TSet<const UFamilyBase*> Visited;
    Visited.Add(Top);
    TArray<TWeakObjectPtr<UFamilyBase>> Queue = Top->Vassals;
    // The queue grows during the walk, so it is read by index; an iterator would break when Append
    // moves the array. A family with vassals B and C, where B has D, yields B, C, D, and never the
    // top family itself.
    for (int32 Index = 0; Index < Queue.Num(); ++Index)
    {
        UFamilyBase* Family = Queue[Index].Get();
        if (!IsValid(Family) || Visited.Contains(Family))
        {
            continue;
        }
        Visited.Add(Family);
        OutTargets.Add(Family);
        Queue.Append(Family->Vassals);
    }
}
} // namespace

bool UFamilyBase::GetFeudalLine(TArray<UFamilyBase*>& OutTargets) const
{
    OutTargets.Reset();
    TSet<const UFamilyBase*> Visited;
    Visited.Add(this);
    // Overlords come first, nearest one first, and the climb stops below the viceroy, who is not
    // included.
    for (UFamilyBase* Family = Overlord.Get(); Family && Family->FeudalLevel != EFeudalLevel::Viceroy && !Visited.Contains(Family);
         Family = Family->Overlord.Get())
    {
        Visited.Add(Family);
        OutTargets.Add(Family);
    }
    TArray<UFamilyBase*> Below;
    CollectVassals(this, Below);
    for (UFamilyBase* Family : Below)
    {
        // In a closed ring a family can be both overlord and vassal, and it must be listed only
        // once.
        if (!OutTargets.Contains(Family))
        {
            OutTargets.Add(Family);
        }
    }
    return !OutTargets.IsEmpty();
}

// Climbs from this family to the nearest duke, itself included, and lists everyone below that
// duke.
bool UFamilyBase::GetDuchy(TArray<UFamilyBase*>& OutTargets) const
{
    OutTargets.Reset();
    if (IsBandits() || IsEmperor() || FeudalLevel == EFeudalLevel::Viceroy)
    {
        return false;
    }
    TSet<const UFamilyBase*> Visited;
    const UFamilyBase* Duke = nullptr;
    for (const UFamilyBase* Family = this; Family && !Visited.Contains(Family); Family = Family->Overlord.Get())
    {
        Visited.Add(Family);
        if (Family->FeudalLevel == EFeudalLevel::Duke)
        {
            Duke = Family;
            break;
        }
    }
    if (!IsValid(Duke))
    {
        return false;
    }
    // The duke is left out of the result, while the asking family can appear in it. If duke A has
    // vassals B and C, a call on B gives B and C, and a duke without vassals gives false.
    CollectVassals(Duke, OutTargets);
    return !OutTargets.IsEmpty();
}
