/*
 * Makes or renews relations between two characters, and releases companions and military units.
 * CreateRelation checks its input, empties the characters' relation caches, then works on the two
 * families or on the two characters, depending on the relation type. Either way it first lets
 * UpdateExistingRelation change a matching relation and builds a new one only when none is found.
 */
#include "GameInstance/Tessaron_GameInstance.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

bool UTessaron_GameInstance::CreateRelation(URelationData* RelationData, const TArray<UCharacterBase*>& InCharacters, int32 InLength, int32 InValue,
                                            UObject* InInstigator)
{
    if (!IsValid(RelationData))
    {
        return false;
    }
    // The pop-ups of these checks show nothing in this build; the checks stand.
    if (InCharacters.Num() != 2)
    {
        return false;
    }
    for (int32 Index = 0; Index < 2; ++Index)
    {
        if (!IsValid(InCharacters[Index]))
        {
            return false;
        }
    }
    const UWorld* World = GetWorld();
    const auto* State = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    if (!State)
    {
        return false;
    }
    const int32 Today = State->GetTotalDays();
    // The caches are emptied before the outcome is known, so a call that returns false further
    // down has still cleared them.
    for (UCharacterBase* Character : Characters)
    {
        if (Character)
        {
            Character->ClearCachedRelations();
        }
    }
    UCharacterBase* First = InCharacters[0];
    UCharacterBase* Second = InCharacters[1];
    if (IsFamilyRelationType(RelationData->Type))
    {
        UFamilyBase* FirstFamily = First->GetFamily();
        UFamilyBase* SecondFamily = Second->GetFamily();
        // A family relation needs two different families: two members of one family get none, and
        // neither does a character without a family.
        if (!FirstFamily || !SecondFamily || FirstFamily == SecondFamily)
        {
            return false;
        }
        // Only the first family's list is searched. A relation that is not Shared is held by its
        // first side alone, so the same pair in the other order gets a relation of its own.
        if (UpdateExistingRelation(Today, First, Second, FirstFamily->Relations, RelationData, InLength, InValue))
        {
            FCharacterStatistics::Count(CharacterStatistics.RelationsRenewed, RelationData->Type);
            return true;
        }
        URelationBase* Relation = URelationBase::CreateFamilyRelation(this, RelationData, {FirstFamily, SecondFamily}, Today, InLength, InValue);
        if (!IsValid(Relation))
        {
            return false;
        }
        FirstFamily->AddRelation(Relation);
        // A shared relation is one object in both lists, so a later change made through either
        // side shows on both.
        if (RelationData->Shared)
        {
            SecondFamily->AddRelation(Relation);
        }
        FirstFamily->ClearMembersRelationCaches();
        SecondFamily->ClearMembersRelationCaches();
        Relation->ActivateFor(First);
        FCharacterStatistics::Count(CharacterStatistics.RelationsMade, RelationData->Type);
        return true;
    }
    if (UpdateExistingRelation(Today, First, Second, First->Relations, RelationData, InLength, InValue))
    {
        FCharacterStatistics::Count(CharacterStatistics.RelationsRenewed, RelationData->Type);
        return true;
    }
    URelationBase* Relation = URelationBase::CreateRelation(this, RelationData, {First, Second}, Today, InLength, InValue);
    if (!IsValid(Relation))
    {
        return false;
    }
    First->AddRelation(Relation);
    if (RelationData->Shared)
    {
        Second->AddRelation(Relation);
    }
    Relation->ActivateFor(First);
    FCharacterStatistics::Count(CharacterStatistics.RelationsMade, RelationData->Type);
    return true;
}

bool UTessaron_GameInstance::UpdateExistingRelation(int32 Today, UCharacterBase* First, UCharacterBase* Second, const TArray<URelationBase*>& InRelations,
                                                    URelationData* RelationData, int32 InLength, int32 InValue)
{
    // A length of 0 or less means permanent; 1 is the shortest timed relation.
    const bool Permanent = InLength < 1;
    // The first match from the end is changed and ends the walk, so with several matches only the
    // last one in the list is touched.
    for (int32 Index = InRelations.Num() - 1; Index >= 0; --Index)
    {
        URelationBase* Relation = InRelations[Index];
        // Permanence must match too: a timed bonus never merges into a permanent relation with the
        // same data, and CreateRelation then makes a second one.
        if (!IsValid(Relation) || Relation->RelationData != RelationData || Relation->IsPermanent() != Permanent || !Relation->IsCharacter(First) ||
            !Relation->IsCharacter(Second))
        {
            continue;
        }
        if (Permanent)
        {
            Relation->Value += InValue;
            // Permanent values add up and cancel out: 15 changed by -15 gives 0 and the relation
            // goes. The result is still true, so CreateRelation counts a renewal and makes nothing
            // new. The list being walked may be First's own, which is why the walk ends right
            // after this.
            if (Relation->Value == 0)
            {
                First->RemoveRelation(Second, RelationData);
            }
        }
        else
        {
            Relation->ModifyValue(Today, InLength, InValue);
        }
        return true;
    }
    return false;
}

void UTessaron_GameInstance::DeleteCompanion(UCompanionBase* Companion)
{
    if (!Companion)
    {
        return;
    }
    Companion->ClearAllDelegates();
    // Nothing is destroyed here; out of the root set, the object can be collected once nothing
    // else refers to it.
    Companion->RemoveFromRoot();
    Companions.Remove(Companion);
}

void UTessaron_GameInstance::DeleteMilitaryUnit(UMilitaryUnitBase* MilitaryUnit)
{
    if (!MilitaryUnit)
    {
        return;
    }
    MilitaryUnit->ClearAllDelegates();
    MilitaryUnit->RemoveFromRoot();
    // A unit that is not in the list is no error; Remove then changes nothing.
    MilitaryUnits.Remove(MilitaryUnit);
}
