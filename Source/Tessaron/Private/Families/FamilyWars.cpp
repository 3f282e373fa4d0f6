/*
 * Answers who a family is fighting or allied with by asking each war in its Wars list, which holds
 * weak pointers that can go stale. Most queries skip dead entries, while GetWarsWith also removes
 * them. Bandits need no war object: IsInAWarWith and IsAlly settle them before the list is read.
 * RebuildWarsFromGameInstance refills the list from the game instance, and GetRelationFromWar
 * turns shared wars into a relation value between two characters.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Misc/FatalError.h"

namespace
{
bool IsLiveFamily(const UFamilyBase* Family)
{
    return IsValid(Family);
}
} // namespace

// Returns strong pointers in a new array, so callers can loop over it while Wars itself changes.
// Dead entries are left out but stay in Wars.
TArray<UWarBase*> UFamilyBase::GetWars() const
{
    TArray<UWarBase*> Result;
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        if (UWarBase* War = Entry.Get())
        {
            Result.Add(War);
        }
    }
    return Result;
}

bool UFamilyBase::GetWarsWith(UFamilyBase* InFamily, TArray<UWarBase*>& OutWars)
{
    // Going backwards keeps the remaining indices right after each removal. Because this step
    // edits Wars, the method must not be called from inside a loop over Wars.
    for (int32 Index = Wars.Num() - 1; Index >= 0; --Index)
    {
        if (!IsValid(Wars[Index].Get()))
        {
            Wars.RemoveAt(Index);
        }
    }
    // An invalid family is fatal here, whereas IsInAWarWith and IsAlly just answer false. Callers
    // have to check first, as GetRelationFromWar does.
    if (!IsLiveFamily(InFamily))
    {
        LowLevelFatalError("Null InFamily");
    }
    // The array is emptied before filling, so one array can be reused for several calls without
    // carrying over earlier wars.
    OutWars.Reset();
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        UWarBase* War = Entry.Get();
        if (War && War->AreEnemies(this, InFamily))
        {
            OutWars.Add(War);
        }
    }
    return OutWars.Num() > 0;
}

bool UFamilyBase::GetWarsAlliesIn(UFamilyBase* InFamily, TArray<UWarBase*>& OutWars) const
{
    OutWars.Reset();
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        UWarBase* War = Entry.Get();
        // The war's query takes non-const families, hence the cast in this const method.
        if (War && War->AreAllies(const_cast<UFamilyBase*>(this), InFamily))
        {
            OutWars.Add(War);
        }
    }
    return OutWars.Num() > 0;
}

bool UFamilyBase::GetWarsIsPrimaryParticipantIn(TArray<UWarBase*>& OutWars) const
{
    OutWars.Reset();
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        UWarBase* War = Entry.Get();
        if (War && War->IsPrimaryParticipant(const_cast<UFamilyBase*>(this)))
        {
            OutWars.Add(War);
        }
    }
    return OutWars.Num() > 0;
}

UWarBase* UFamilyBase::GetPrimaryWarWith(UFamilyBase* InFamily) const
{
    UFamilyBase* Self = const_cast<UFamilyBase*>(this);
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        UWarBase* War = Entry.Get();
        // Being enemies is not enough: both families must be primary participants of the same war.
        // If several wars qualify, the first in list order is returned.
        if (War && War->AreEnemies(Self, InFamily) && War->IsPrimaryParticipant(Self) && War->IsPrimaryParticipant(InFamily))
        {
            return War;
        }
    }
    return nullptr;
}

bool UFamilyBase::IsInAWarWithAsPrimaryParticipant(UFamilyBase* InFamily) const
{
    if (!IsLiveFamily(InFamily) || InFamily == this)
    {
        return false;
    }
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        const UWarBase* War = Entry.Get();
        if (War && War->ArePrimaryEnemies(const_cast<UFamilyBase*>(this), InFamily))
        {
            return true;
        }
    }
    return false;
}

bool UFamilyBase::GetFamiliesInWarWith(bool AsPrimaryParticipantOnly, TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return false;
    }
    // Starts from a copy of all families and strikes out those that fail the test, backwards so
    // that removals skip nobody. Both tests answer false for an invalid family and for this family
    // itself, so neither stays in the result.
    OutFamilies = Instance->Families;
    for (int32 Index = OutFamilies.Num() - 1; Index >= 0; --Index)
    {
        UFamilyBase* Other = OutFamilies[Index];
        // The choice matters for bandits: IsInAWarWith counts them as enemies without a war, while
        // the primary test needs a real war object.
        const bool Keep = AsPrimaryParticipantOnly ? IsInAWarWithAsPrimaryParticipant(Other) : IsInAWarWith(Other);
        if (!Keep)
        {
            OutFamilies.RemoveAt(Index);
        }
    }
    // A query tells whether its list is non-empty, as every other one does.
    return OutFamilies.Num() > 0;
}

bool UFamilyBase::IsInAWar() const
{
    // Bandits count as being at war even with an empty list. Other families also need a valid
    // head.
    if (IsBandits())
    {
        return true;
    }
    const UCharacterBase* Head = HeadOfFamily.Get();
    return IsValid(Head) && Wars.Num() > 0;
}

bool UFamilyBase::IsInAWarWith(UFamilyBase* InFamily) const
{
    // A family is never at war with itself. This has to come before the bandit test, or a bandit
    // family would be its own enemy.
    if (!IsLiveFamily(InFamily) || InFamily == this)
    {
        return false;
    }
    if (IsBandits() || InFamily->IsBandits())
    {
        return true;
    }
    for (int32 Index = Wars.Num() - 1; Index >= 0; --Index)
    {
        // Passing true also returns an object that is already marked for destruction. Such a war
        // is reported as an error but still asked about enemies; only a null one is skipped.
        UWarBase* War = Wars[Index].Get(true);
        if (!IsValid(War))
        {
            if (UTessaron_GameInstance* Instance = GameInstance.Get())
            {
                Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "Family's WarBase is not valid");
            }
            if (!War)
            {
                continue;
            }
        }
        if (War->AreEnemies(const_cast<UFamilyBase*>(this), InFamily))
        {
            return true;
        }
    }
    return false;
}

UWarBase* UFamilyBase::GetWarByType(EWarType InType) const
{
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        const UWarBase* War = Entry.Get();
        const FWarScore* Row = War ? War->GetWarScoreData() : nullptr;
        // The type is read from the score row, so a war without a row matches no type.
        if (Row && Row->Type == InType)
        {
            return Entry.Get();
        }
    }
    return nullptr;
}

bool UFamilyBase::GetHasBurnedLocation() const
{
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        const UWarBase* War = Entry.Get();
        if (War && War->LocationBurners.ContainsByPredicate([this](const TWeakObjectPtr<UFamilyBase>& Burner) { return Burner.Get() == this; }))
        {
            return true;
        }
    }
    return false;
}

bool UFamilyBase::IsAlly(UFamilyBase* InFamily) const
{
    if (!IsLiveFamily(InFamily))
    {
        return false;
    }
    // A family is its own ally, bandits included, because this test comes before the bandit one.
    // Bandits have no other allies.
    if (InFamily == this)
    {
        return true;
    }
    if (IsBandits() || InFamily->IsBandits())
    {
        return false;
    }
    for (const TWeakObjectPtr<UWarBase>& Entry : Wars)
    {
        const UWarBase* War = Entry.Get();
        if (War && War->AreAllies(const_cast<UFamilyBase*>(this), InFamily))
        {
            return true;
        }
    }
    return false;
}

void UFamilyBase::RebuildWarsFromGameInstance()
{
    // Emptying the list first prevents duplicates on repeated calls. Without a game instance the
    // list stays empty.
    Wars.Reset();
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return;
    }
    for (UWarBase* War : Instance->Wars)
    {
        if (IsValid(War) && War->IsParticipantIn(this))
        {
            Wars.Add(War);
        }
    }
}

int32 UCharacterBase::GetRelationFromWar(const UCharacterBase* InOther) const
{
    UFamilyBase* Mine = GetFamily();
    UFamilyBase* Theirs = InOther ? InOther->GetFamily() : nullptr;
    // Two characters of one family, or one without a valid family, get 0. The check also keeps an
    // invalid family away from GetWarsWith.
    if (!IsValid(Mine) || !IsValid(Theirs) || Mine == Theirs)
    {
        return 0;
    }
    TArray<UWarBase*> Shared;
    Mine->GetWarsWith(Theirs, Shared);
    int32 Total = 0;
    for (const UWarBase* War : Shared)
    {
        // Shared wars add up: with values of -20 and -30 the result is -50.
        Total += War->EnemyRelationValue;
    }
    return Total;
}
