/*
 * Carries out single steps in a family's affairs: debts, reparations, marriages, forced
 * delegations and event tags on its seat. Every script here works on the first family of the array
 * alone and does nothing when that entry is missing or invalid. A marriage takes two scripts: one
 * records an arrangement and a betrothal between two free characters, and a later activation of
 * the other pays the cost, turns the betrothal into a marriage and drops the arrangement. Lenders
 * and partners are drawn at random from lists of eligible ones.
 */
#include "Scripts/FamilyAffairsScripts.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"

namespace
{
UFamilyBase* FirstOf(const TArray<UFamilyBase*>& Families)
{
    return Families.Num() > 0 && IsValid(Families[0]) ? Families[0] : nullptr;
}

// Alive, grown, not elderly, neither married nor promised.
bool IsFreeToMarry(const UCharacterBase* Character)
{
    return IsValid(Character) && !Character->Dead && Character->IsAdultOrMiddleAged() && !Character->IsMarried() && !Character->IsBetrothed();
}

// Returns the first match in member order, so the same family state gives the same person. A null
// Partner switches the gender test off. Family must not be null; entries whose character is gone
// come back null and fail IsFreeToMarry.
UCharacterBase* FirstFreeMember(const UFamilyBase* Family, const UCharacterBase* Partner)
{
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Family->Members)
    {
        UCharacterBase* Member = Entry.Get();
        if (IsFreeToMarry(Member) && (!Partner || Member->IsOppositeGender(Partner)))
        {
            return Member;
        }
    }
    return nullptr;
}

// The first loaded shared relation kind of Type; none when the content has none.
URelationData* SharedRelationOfType(ERelationType Type)
{
    TArray<URelationData*> Loaded;
    UTessaron_AssetManager::GetAllLoadedRelations(Loaded);
    for (URelationData* Data : Loaded)
    {
        if (Data && Data->Type == Type && Data->Shared)
        {
            return Data;
        }
    }
    return nullptr;
}

// Takes Cost out of the family's seat when the seat holds all of it; else takes nothing.
bool PayFromSeat(const UFamilyBase* Family, const TArray<FResourceValue>& Cost)
{
    AFiefdom* Seat = Family->Fiefdom.Get();
    if (!Seat)
    {
        // Without a seat only an empty cost counts as paid.
        return Cost.IsEmpty();
    }
    // All entries are checked before any is taken, so a shortage leaves the seat untouched. With
    // costs of 300 and 200 against holdings of 500 and 100, the first entry passes, the second
    // returns false, and the 300 stays where it is.
    for (const FResourceValue& Entry : Cost)
    {
        if (Entry.Resource && Seat->GetResourceAsInternalValue(Entry.Resource) < Entry.Value)
        {
            return false;
        }
    }
    for (const FResourceValue& Entry : Cost)
    {
        if (Entry.Resource && Entry.Value > 0)
        {
            Seat->TryUseResource(Entry.Resource, Entry.Value, true, false, false);
        }
    }
    return true;
}
} // namespace

void UBorrowScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    const UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    if (!Instance)
    {
        return;
    }
    TArray<UFamilyBase*> Lenders;
    for (UFamilyBase* Other : Instance->Families)
    {
        if (Family->CanGiveDebtTo(Other))
        {
            Lenders.Add(Other);
        }
    }
    // The test also guards the index below: RandHelper gives 0 for an empty list, and there would
    // be no element 0.
    if (!Lenders.IsEmpty())
    {
        Family->GiveDebtTowards(Lenders[FMath::RandHelper(Lenders.Num())]);
    }
}

void URepayDebtScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    if (Family && Family->Debt.Num() > 0)
    {
        // Only the first entry is handed over, so one activation deals with one debt.
        Family->RemoveDebtTowards(Family->Debt[0].Get());
    }
}

void UPayDamagesScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    const UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    if (!Instance || !Family->Fiefdom.IsValid())
    {
        return;
    }
    TArray<UFamilyBase*> Enemies;
    Family->GetFamiliesInWarWith(true, Enemies);
    // Null entries and families that are not Normal are dropped; the rest keep their order, which
    // decides who is Enemies[0] below.
    Enemies.RemoveAll([](const UFamilyBase* Enemy) { return !Enemy || Enemy->GetFamilyType() != EFamilyType::Normal; });
    UFamilyBase* Receiver = Enemies.IsEmpty() ? Instance->GetRandomFamily({Family}) : Enemies[0];
    if (Receiver)
    {
        Family->AddReparations(Receiver, Resources, Duration, Title);
    }
}

void UArrangeMatchScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    const UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    // Own is chosen first, with no partner to match, because the search for partners below depends
    // on Own's gender.
    UCharacterBase* Own = Family ? FirstFreeMember(Family, nullptr) : nullptr;
    if (!Instance || !Own)
    {
        return;
    }
    TArray<UCharacterBase*> Partners;
    for (const UFamilyBase* Other : Instance->Families)
    {
        if (Other && Other != Family && Other->GetFamilyType() == EFamilyType::Normal)
        {
            // A family adds at most one candidate, so a house with many free members is no
            // likelier to be drawn than a house with one.
            if (UCharacterBase* Partner = FirstFreeMember(Other, Own))
            {
                Partners.Add(Partner);
            }
        }
    }
    if (Partners.IsEmpty())
    {
        return;
    }
    UCharacterBase* Partner = Partners[FMath::RandHelper(Partners.Num())];
    // The betrothal follows only an accepted arrangement, so a refused one leaves no relation
    // behind.
    if (Family->AddArrangeableMarriage(Own, Partner, DaysToArrange))
    {
        if (URelationData* Betrothal = SharedRelationOfType(ERelationType::Betrothed))
        {
            Family->GameInstance->CreateRelation(Betrothal, {Own, Partner}, 0, 0, nullptr);
        }
    }
}

// Holds at most one wedding per activation: the first arrangement in the list whose pair is alive
// and whose cost can be paid.
void UHoldWeddingScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    if (!Instance)
    {
        return;
    }
    for (const FArrangeableMarriage& Entry : Family->ArrangeableMarriages)
    {
        // PayFromSeat stands last in the test below because it takes the resources as it answers.
        // Placed earlier, it would charge the seat for a pair that has died.
        UCharacterBase* First = Entry.Character1.Get();
        UCharacterBase* Second = Entry.Character2.Get();
        // A wedding the seat cannot pay for waits; the arrangement may run out meanwhile.
        if (!IsValid(First) || !IsValid(Second) || First->Dead || Second->Dead || !PayFromSeat(Family, Entry.Cost))
        {
            continue;
        }
        First->RemoveRelationOfType(Second, ERelationType::Betrothed);
        if (URelationData* Marriage = SharedRelationOfType(ERelationType::Married))
        {
            Instance->CreateRelation(Marriage, {First, Second}, 0, 0, nullptr);
        }
        // The list changes here while Entry still refers into it. The return below leaves the loop
        // before Entry or the iteration is used again.
        Family->RemoveArrangeableMarriage(First);
        ++Instance->DiplomacyCounters.MarriagesHeld;
        return;
    }
}

void USummonToCourtScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    const UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    if (!Instance || !Kind)
    {
        return;
    }
    UFamilyBase* Court = Family->Overlord.IsValid() ? Family->Overlord.Get() : Instance->GetRandomFamily({Family});
    // An existing summons of this kind to the same court is left as it is, not added a second
    // time.
    if (Court && !Family->IsForcedDelegation(Court, Kind))
    {
        Family->AddForcedDelegation(Court, Kind, StartDelay, Duration, nullptr);
    }
}

void UExcuseFromCourtScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    // The counter moves only when the removal reports success, so excusing a family that had no
    // such duty counts nothing.
    if (Instance && Kind && Family->RemoveForcedDelegation(nullptr, Kind, true))
    {
        ++Instance->DiplomacyCounters.ForcedDelegationsReleased;
    }
}

void UMarkSeatScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    const UFamilyBase* Family = FirstOf(Families);
    if (AFiefdom* Seat = Family ? Family->Fiefdom.Get() : nullptr; Seat && Tag.IsValid())
    {
        Seat->AddEventTag(Tag, Duration);
    }
}
