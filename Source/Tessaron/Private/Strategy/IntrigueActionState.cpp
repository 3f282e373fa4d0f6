/*
 * Stores what an intrigue action is about: the spy, the opposing character and the caravans,
 * professions and locations involved. The lists are kept as weak pointers, so this state does not
 * keep their objects alive. They are converted by ToWeak on the way in and by Resolve on the way
 * out.
 */
#include "Strategy/IntrigueActionState.h"

#include "Characters/CharacterBase.h"
#include "Characters/SpyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"

namespace
{
// Keeps order, duplicates and null entries exactly as given.
template <typename T> TArray<TWeakObjectPtr<T>> ToWeak(const TArray<T*>& Objects)
{
    TArray<TWeakObjectPtr<T>> Result;
    for (T* Object : Objects)
    {
        Result.Add(Object);
    }
    return Result;
}

// An object that has since gone becomes a null entry rather than being dropped. Positions and
// length therefore match the stored list, and callers must check each element before use.
template <typename T> TArray<T*> Resolve(const TArray<TWeakObjectPtr<T>>& Entries)
{
    TArray<T*> Result;
    for (const TWeakObjectPtr<T>& Entry : Entries)
    {
        Result.Add(Entry.Get());
    }
    return Result;
}
} // namespace

void AIntrigueActionState::SetSpy(USpyBase* inSpy)
{
    AssignedSpy = inSpy;
}

USpyBase* AIntrigueActionState::GetSpy() const
{
    return AssignedSpy.Get();
}

void AIntrigueActionState::SetOpposingCharacter(UCharacterBase* InCharacter)
{
    OpposingCharacter = InCharacter;
}

UCharacterBase* AIntrigueActionState::GetOpposingCharacter() const
{
    return OpposingCharacter.Get();
}

void AIntrigueActionState::SetCaravans(const TArray<UCaravanBase*>& InCaravans)
{
    Caravans = ToWeak(InCaravans);
}

TArray<UCaravanBase*> AIntrigueActionState::GetCaravans() const
{
    return Resolve(Caravans);
}

void AIntrigueActionState::SetProfessions(const TArray<UProfessionData*>& InProfessions)
{
    Professions = ToWeak(InProfessions);
}

TArray<UProfessionData*> AIntrigueActionState::GetProfessions() const
{
    return Resolve(Professions);
}

void AIntrigueActionState::SetLocations(const TArray<ALocationBase*>& InLocations)
{
    Locations = ToWeak(InLocations);
}

TArray<ALocationBase*> AIntrigueActionState::GetLocations() const
{
    return Resolve(Locations);
}

// Filters out invalid and already listed locations. SetLocations does no such filtering, so a list
// set as a whole can still hold both.
void AIntrigueActionState::AddLocations(ALocationBase* InLocation)
{
    if (IsValid(InLocation) && !Locations.Contains(InLocation))
    {
        Locations.Add(InLocation);
    }
}

void AIntrigueActionState::RemoveLocations(ALocationBase* InLocation)
{
    // Removes all matching entries, including duplicates that came in through SetLocations; a
    // location not in the list changes nothing.
    Locations.Remove(InLocation);
}
