/*
 * Resolves an event's target object to a related caravan, character, delegation, family, incident,
 * location or profession. The CanGet functions look only at a class, so they can be asked before
 * an object exists, while the Get functions follow the links of a real instance. A class that
 * passes does not promise a result, because a link may be empty, so callers must check for null.
 * Each pair has to be kept in step when a new source type is added.
 */
#include "Events/Tessaron_TargetScript.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/SpyBase.h"
#include "Families/FamilyBase.h"
#include "Families/IncidentBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"

namespace
{
// True for a listed class or a subclass of one; a null class gives false.
bool IsAnyOf(const UClass* InClass, std::initializer_list<UClass*> Classes)
{
    if (!InClass)
    {
        return false;
    }
    for (UClass* Class : Classes)
    {
        if (InClass->IsChildOf(Class))
        {
            return true;
        }
    }
    return false;
}

// The location a profession works at: the actor it is attached to.
ALocationBase* GetProfessionLocation(const UProfessionData* Profession)
{
    // Null when there is no profession or when its owner is not a location.
    return Profession ? Cast<ALocationBase>(Profession->GetOwner()) : nullptr;
}
} // namespace

bool UTessaron_TargetScript::CanGetCaravan(UClass* InClass)
{
    return IsAnyOf(InClass, {UCaravanBase::StaticClass(), UCharacterBase::StaticClass(), UDelegationBase::StaticClass()});
}

// A caravan is returned as it is, while a character or delegation gives the caravan it is linked
// to, which may be none.
UCaravanBase* UTessaron_TargetScript::GetCaravan(UObject* InObject)
{
    if (auto* Caravan = Cast<UCaravanBase>(InObject))
    {
        return Caravan;
    }
    if (const auto* Character = Cast<UCharacterBase>(InObject))
    {
        return Character->Caravan.Get();
    }
    if (const auto* Delegation = Cast<UDelegationBase>(InObject))
    {
        return Delegation->Caravan.Get();
    }
    return nullptr;
}

bool UTessaron_TargetScript::CanGetCharacter(UClass* InClass)
{
    return IsAnyOf(InClass, {UCharacterBase::StaticClass(), UProfessionData::StaticClass(), UDelegationBase::StaticClass()});
}

// Cast returns null for a null object, so a null input falls through to the final null.
UCharacterBase* UTessaron_TargetScript::GetCharacter(UObject* InObject)
{
    if (auto* Character = Cast<UCharacterBase>(InObject))
    {
        return Character;
    }
    if (const auto* Profession = Cast<UProfessionData>(InObject))
    {
        // A character assigned to the profession comes first. Without one, the search goes from
        // the profession's location to the owning family and then to its head, and a break at any
        // step gives null.
        if (UCharacterBase* Overseer = Profession->Character.Get())
        {
            return Overseer;
        }
        const ALocationBase* Location = GetProfessionLocation(Profession);
        const UFamilyBase* Owner = Location ? Location->OwnerFamilyBase.Get() : nullptr;
        return Owner ? Owner->HeadOfFamily.Get() : nullptr;
    }
    // A delegation gives its other character once delegations keep one.
    return nullptr;
}

bool UTessaron_TargetScript::CanGetDelegation(UClass* InClass)
{
    return IsAnyOf(InClass, {UCharacterBase::StaticClass(), UDelegationBase::StaticClass()});
}

UDelegationBase* UTessaron_TargetScript::GetDelegation(UObject* InObject)
{
    if (auto* Delegation = Cast<UDelegationBase>(InObject))
    {
        return Delegation;
    }
    const auto* Character = Cast<UCharacterBase>(InObject);
    // Covers a character without a delegation, an object of another type and a null input alike,
    // all of which give null.
    return Character ? Character->Delegation.Get() : nullptr;
}

bool UTessaron_TargetScript::CanGetFamily(UClass* InClass)
{
    return IsAnyOf(InClass, {UFamilyBase::StaticClass(), UUnitBase::StaticClass(), UProfessionData::StaticClass(), UCaravanBase::StaticClass(),
                             UDelegationBase::StaticClass(), ALocationBase::StaticClass()});
}

// A family is returned directly, a unit is asked for its own, and the rest give their stored
// owner. A profession has no family link used here, so it goes through its location.
UFamilyBase* UTessaron_TargetScript::GetFamily(UObject* InObject)
{
    if (auto* Family = Cast<UFamilyBase>(InObject))
    {
        return Family;
    }
    if (const auto* Unit = Cast<UUnitBase>(InObject))
    {
        return Unit->GetFamily();
    }
    if (const auto* Profession = Cast<UProfessionData>(InObject))
    {
        const ALocationBase* Location = GetProfessionLocation(Profession);
        return Location ? Location->OwnerFamilyBase.Get() : nullptr;
    }
    if (const auto* Location = Cast<ALocationBase>(InObject))
    {
        return Location->OwnerFamilyBase.Get();
    }
    if (const auto* Caravan = Cast<UCaravanBase>(InObject))
    {
        return Caravan->Family.Get();
    }
    if (const auto* Delegation = Cast<UDelegationBase>(InObject))
    {
        return Delegation->FamilyBase.Get();
    }
    return nullptr;
}

bool UTessaron_TargetScript::CanGetIncident(UClass* InClass)
{
    return IsAnyOf(InClass, {UIncidentBase::StaticClass(), USpyBase::StaticClass()});
}

UIncidentBase* UTessaron_TargetScript::GetIncident(UObject* InObject)
{
    // A spy is handled first because it stands for another object: the result is its responsible
    // incident, not the spy. Other objects only pass if they are incidents themselves.
    if (const auto* Spy = Cast<USpyBase>(InObject))
    {
        return Spy->GetResponsibleIncident();
    }
    return Cast<UIncidentBase>(InObject);
}

bool UTessaron_TargetScript::CanGetLocation(UClass* InClass)
{
    return IsAnyOf(InClass, {UCharacterBase::StaticClass(), UProfessionData::StaticClass(), UDelegationBase::StaticClass(), ALocationBase::StaticClass()});
}

ALocationBase* UTessaron_TargetScript::GetLocation(UObject* InObject)
{
    if (const auto* Profession = Cast<UProfessionData>(InObject))
    {
        return GetProfessionLocation(Profession);
    }
    if (Cast<UDelegationBase>(InObject))
    {
        // A delegation gives its target building's location once delegations keep one.
        return nullptr;
    }
    if (const auto* Character = Cast<UCharacterBase>(InObject))
    {
        const UFamilyBase* Family = Character->GetFamily();
        // A character resolves to the fiefdom of their family, not to the place where they
        // currently are. A character without a family gives null.
        return Family ? Family->Fiefdom.Get() : nullptr;
    }
    // Whatever was not handled above must be a location itself, otherwise the result is null.
    return Cast<ALocationBase>(InObject);
}

bool UTessaron_TargetScript::CanGetProfession(UClass* InClass)
{
    return IsAnyOf(InClass, {UProfessionData::StaticClass()});
}

UProfessionData* UTessaron_TargetScript::GetProfession(UObject* InObject)
{
    // Nothing else leads to a profession, so this is a plain cast.
    return Cast<UProfessionData>(InObject);
}
