/*
 * Gives an effect access to the conflict it was raised for: who won, who lost, who took part and
 * where. The conflict solver fills the family lists, participants and host on a copy before
 * raising OnPermanentEffect, and the queries here read them back. Families and units are held
 * weakly, so list getters skip objects that are gone and can return fewer entries than were
 * stored.
 */
#include "Conflicts/WinningEffect.h"

#include "Characters/UnitBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"

namespace
{
template <typename T> TArray<T*> Resolve(const TArray<TWeakObjectPtr<T>>& List)
{
    TArray<T*> Out;
    for (const TWeakObjectPtr<T>& Entry : List)
    {
        if (T* Object = Entry.Get())
        {
            Out.Add(Object);
        }
    }
    return Out;
}
} // namespace

// These defaults feed the scores that decide how AI families spread over the playgrounds.
UWinningEffect::UWinningEffect()
{
    FPlaygroundFocusModifier Base;
    Base.Type = EPlaygroundFocusType::Base;
    Base.Value = 10;
    FPlaygroundFocusModifier LostCause;
    LostCause.Type = EPlaygroundFocusType::IsPlaygroundLostCause;
    LostCause.Value = -10;
    AIModifiers = {Base, LostCause};
}

TArray<UFamilyBase*> UWinningEffect::GetWinnerFamilies() const
{
    return Resolve(WinnerFamilies);
}

TArray<UFamilyBase*> UWinningEffect::GetLoserFamilies() const
{
    return Resolve(LoserFamilies);
}

TArray<UUnitBase*> UWinningEffect::GetWinnerUnits() const
{
    return Resolve(Winners);
}

TArray<UUnitBase*> UWinningEffect::GetLoserUnits() const
{
    return Resolve(Losers);
}

// Losers come first, and a family stored on both sides would appear twice.
TArray<UFamilyBase*> UWinningEffect::GetAllFamilies() const
{
    TArray<UFamilyBase*> All = GetLoserFamilies();
    All.Append(GetWinnerFamilies());
    return All;
}

// Returns false when no participant is still alive as an object, even if the stored list has
// entries.
bool UWinningEffect::GetAllParticipants(TArray<UUnitBase*>& OutUnits) const
{
    OutUnits = Resolve(AllParticipants);
    return !OutUnits.IsEmpty();
}

// The host is a soft reference, so this may load it synchronously.
AFiefdom* UWinningEffect::GetHostFiefdom() const
{
    return HostFiefdom.IsNull() ? nullptr : HostFiefdom.LoadSynchronous();
}

// Returns the first of the family's armies at the host that has a valid leader. No host, no
// family, no army or no leader gives null.
UCaravanBase* UWinningEffect::GetArmyCaravanForFamily(UFamilyBase* InFamily) const
{
    const AFiefdom* Host = GetHostFiefdom();
    TArray<UCaravanBase*> Armies;
    if (!Host || !InFamily || !Host->GetFamilyArmyCaravansAtLocationCallable(InFamily, Armies, false))
    {
        return nullptr;
    }
    // The search returns a pointer to the array element, hence the double pointer and the null
    // check before it is read.
    UCaravanBase* const* Led = Armies.FindByPredicate([](const UCaravanBase* Army) { return Army->CaravanLeader.IsValid(); });
    return Led ? *Led : nullptr;
}

bool UWinningEffect::IsAWinner(UUnitBase* InUnit) const
{
    return InUnit && Winners.ContainsByPredicate([InUnit](const TWeakObjectPtr<UUnitBase>& Winner) { return Winner.Get() == InUnit; });
}

// Matches on the family's data asset, unlike IsPrimaryWinner, which compares the family object
// itself.
bool UWinningEffect::IsFamilyAWinner(UFamilyData* InFamily) const
{
    if (!InFamily)
    {
        return false;
    }
    for (const UFamilyBase* Family : GetWinnerFamilies())
    {
        if (Family->FamilyData == InFamily)
        {
            return true;
        }
    }
    return false;
}

// Relies on the winner being stored ahead of its allies. If that first family is gone, nobody is
// primary; the next entry does not move up.
bool UWinningEffect::IsPrimaryWinner(UFamilyBase* InFamily) const
{
    return InFamily && !WinnerFamilies.IsEmpty() && WinnerFamilies[0].Get() == InFamily;
}

// Looks at both sides first. The host's owner counts only on request, and the host is not loaded
// if a player family was already found.
bool UWinningEffect::IsPlayerInvolved(bool AllowHostFiefdom) const
{
    for (const UFamilyBase* Family : GetAllFamilies())
    {
        if (Family->IsPlayer())
        {
            return true;
        }
    }
    if (AllowHostFiefdom)
    {
        const AFiefdom* Host = GetHostFiefdom();
        const UFamilyBase* Owner = Host ? Host->OwnerFamilyBase.Get() : nullptr;
        return Owner && Owner->IsPlayer();
    }
    return false;
}

// Does nothing by default, so an effect without its own implementation can be raised without
// consequence.
void UWinningEffect::OnPermanentEffect_Implementation(UFamilyBase* InFamily) {}
