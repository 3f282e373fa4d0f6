#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/Tessaron_GameState.h"

TSoftClassPtr<UCharacterBase> UFamilyBase::GetMemberClass() const
{
    if (FamilyData && !FamilyData->GenerateFamilyMembersClass.IsNull())
    {
        return FamilyData->GenerateFamilyMembersClass;
    }
    return GenerateFamilyMembersClass;
}

void UFamilyBase::GenerateFamilyMembers()
{
}

void UFamilyBase::SetHeadOfFamily(UCharacterBase* InCharacter)
{
    if (!IsValid(InCharacter))
    {
        HeadOfFamily.Reset();
        return;
    }
    if (!IsCharacterAMember(InCharacter) || InCharacter->Dead)
    {
        return;
    }
    HeadOfFamily = InCharacter;
    RefreshRegent();
    if (GameInstance.IsValid())
    {
        ++GameInstance->EventCounters.NewHeads;
    }
    const ATessaron_GameState* State = GameState.Get();
    if (State && State->GetTotalDays() - State->StartTotalDays >= 1 && GameInstance.IsValid())
    {
        GameInstance->AddSystemEvent(NewHeadOfFamilyEvent, InCharacter, Fiefdom.Get());
    }
}

void UFamilyBase::RunDeathRolls()
{
}

void UFamilyBase::RemoveBetrothal(UCharacterBase* First, UCharacterBase* Second)
{
    if (First && Second)
    {
        First->RemoveRelationOfType(Second, ERelationType::Betrothed);
    }
}

void UFamilyBase::RefreshRegent()
{
    const UCharacterBase* Head = HeadOfFamily.Get();
    if (!Head)
    {
        return;
    }
    UCharacterBase* Choice = nullptr;
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        UCharacterBase* Candidate = Entry.Get();
        if (!Candidate || Candidate == Head || !Candidate->IsAtHome() || Candidate->Delegation.IsValid())
        {
            continue;
        }
        if (!Choice || Candidate->GetAgeCallable() > Choice->GetAgeCallable())
        {
            Choice = Candidate;
        }
    }
    if (Choice == Regent.Get())
    {
        return;
    }
    UCharacterBase* Previous = Regent.Get();
    Regent = Choice;
    if (GameInstance.IsValid())
    {
        ++GameInstance->EventCounters.RegentChanges;
    }
    if (Previous)
    {
        Previous->OnValuesChanged();
    }
    if (Choice)
    {
        Choice->OnValuesChanged();
    }
}
