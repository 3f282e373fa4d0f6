#include "Families/FamilyBase.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyData.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Map/CaravanBase.h"

bool UFamilyBase::IsEmperor() const
{
    return IsValid(FamilyData) && FamilyData->FamilyType == EFamilyType::Emperor;
}

bool UFamilyBase::GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const
{
    OutMembers.Reset();
    for (const TWeakObjectPtr<UCharacterBase>& Member : Members)
    {
        if (UCharacterBase* Character = Member.Get(); IsValid(Character) && !Character->Dead)
        {
            OutMembers.Add(Character);
        }
    }
    return !OutMembers.IsEmpty();
}

UFamilyBase* UFamilyBase::GetViceroy() const
{
    // Saves and content can close the overlord chain into a ring: each family is seen once.
    TArray<const UFamilyBase*> Visited;
    Visited.Add(this);
    for (UFamilyBase* Family = Overlord.Get(); Family && !Visited.Contains(Family); Family = Family->Overlord.Get())
    {
        if (Family->FeudalLevel == EFeudalLevel::Viceroy)
        {
            return Family;
        }
        Visited.Add(Family);
    }
    return nullptr;
}

void UFamilyBase::AddVassal(UFamilyBase* Family)
{
    // A family never serves itself, and an absent one cannot serve at all.
    if (!IsValid(Family) || Family == this)
    {
        return;
    }
    const bool Known = Vassals.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get(true) == Family; });
    if (!Known)
    {
        Vassals.Add(Family);
    }
    RightToVassalize.RemoveAll([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get(true) == Family; });
}

void UFamilyBase::RemoveVassal(UFamilyBase* Family)
{
    if (!Family)
    {
        return;
    }
    // A family being destroyed still has to leave the list.
    Vassals.RemoveAll([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get(true) == Family; });
}

bool UFamilyBase::CheckHasNoUseForResource(UResourceData* InResource) const
{
    const AFiefdom* Home = Fiefdom.Get();
    return InResource && !InResource->UseFixedPrice && !bIsPlayer && Home && !Home->IsActorBeingDestroyed() &&
           Home->GetResourceConsumption(InResource, false, true, true) <= 0 && Home->IsAbleToProduce(InResource) &&
           !HasPlanForResource(InResource);
}

UFamilyBase* UFamilyBase::CreateFamilyObject(UTessaron_GameInstance* GameInstance, AInputController* Controller, UFamilyData* Data)
{
    if (!IsValid(GameInstance) || !IsValid(Data))
    {
        return nullptr;
    }
    UClass* FamilyClass = Data->GameplayClass.LoadSynchronous();
    if (!FamilyClass || !FamilyClass->IsChildOf(UFamilyBase::StaticClass()))
    {
        return nullptr;
    }
    auto* Family = NewObject<UFamilyBase>(GameInstance, FamilyClass);
    if (!IsValid(Controller))
    {
        LowLevelFatalError("No controller!");
    }
    Controller->CurrentlyCreatedObjects.Add(Family);
    TessaronObjectNames::GiveIdName(Family, Data->GetName());
    return Family;
}

void UFamilyBase::Initialize(UTessaron_GameInstance* InGameInstance, UFamilyData* Data)
{
    FamilyData = Data;
}

TSubclassOf<UCaravanBase> UFamilyBase::GetCaravanClass()
{
    if (LoadedCaravanClass && LoadedCaravanClass->IsChildOf(UCaravanBase::StaticClass()))
    {
        return LoadedCaravanClass;
    }
    UClass* Loaded = FamilyData ? FamilyData->CaravanClass.LoadSynchronous() : nullptr;
    LoadedCaravanClass = Loaded && Loaded->IsChildOf(UCaravanBase::StaticClass()) ? Loaded : nullptr;
    return LoadedCaravanClass;
}
