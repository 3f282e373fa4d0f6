/*
 * Works out two measures one family holds about another: how much intrigue it has there and how
 * much it fears it. UpdateIntrigue recounts the level from traditions, members and spies and
 * stores it per family data asset. GetIntrigue reads that stored level and adds the spy bonus of
 * the moment, so changes in the counted sources show up only after the next update. Fear is
 * calculated on first request and then served from CachedFearValues for as long as the entry stays
 * there.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/SpyBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "Locations/LocationBase.h"
#include "Map/Province.h"

namespace
{
constexpr int32 FearLimit = 100;

bool IsOwnedBy(const AFiefdom* Fiefdom, const UFamilyBase* Family)
{
    return IsValid(Fiefdom) && !Fiefdom->IsPendingKillPending() && Fiefdom->OwnerFamilyBase.Get() == Family;
}

bool IsLiveFiefdom(const AFiefdom* Fiefdom)
{
    return IsValid(Fiefdom) && !Fiefdom->IsPendingKillPending();
}

// What a member adds to its family's intrigue towards the other family: living in a province of
// the other family counts once, as a court member there who has stayed its days three times (twice
// for a child).
int32 MemberIntrigue(const UCharacterBase* Member, const UFamilyBase* Other, const UDelegationData* CourtMember)
{
    // Being in the other family's province comes first: a court member who is elsewhere adds
    // nothing, however long the delegation has run.
    const auto* Province = Cast<AProvince>(Member->CurrentProvince.Get());
    if (!Province || !IsOwnedBy(Province->Fiefdom.Get(), Other))
    {
        return 0;
    }
    const UDelegationBase* Delegation = Member->Delegation.Get();
    const bool AtCourt = CourtMember && IsValid(Delegation) && Delegation->DelegationData == CourtMember &&
                         Delegation->OtherFamilyBase.Get() == Other && Delegation->TriggeredDayLimitReached;
    if (!AtCourt)
    {
        return 1;
    }
    return Member->IsAdultOrOlder() ? 3 : 2;
}
} // namespace

int32 UFamilyBase::FindIntrigueIndex(const UFamilyData* InData) const
{
    if (!InData || Intrigue.IsEmpty())
    {
        return INDEX_NONE;
    }
    // Entries refer to the family data softly, so paths are compared; this finds the entry without
    // loading any asset.
    const FSoftObjectPath Path(InData);
    return Intrigue.IndexOfByPredicate([&Path](const FIntrigueData& Entry) { return Entry.Family.ToSoftObjectPath() == Path; });
}

// The cap is the base level plus one for each listed tradition the family holds: a base of 4 with
// two held gives 6.
int32 UFamilyBase::GetMaxIntrigueLevel() const
{
    int32 Held = 0;
    for (UTraditionData* Tradition : MaxIntrigueLevelTraditions)
    {
        Held += HasTradition(Tradition) ? 1 : 0;
    }
    return MaxIntrigueLevel + Held;
}

int32 UFamilyBase::GetSpyIntrigueBonus(UFamilyBase* InFamily) const
{
    if (!IsValid(InFamily) || !HasSpyIn(InFamily->Fiefdom.Get()))
    {
        return 0;
    }
    int32 Held = 0;
    for (UTraditionData* Tradition : SpyIntrigueBonusTraditions)
    {
        Held += HasTradition(Tradition) ? 1 : 0;
    }
    return Held;
}

void UFamilyBase::UpdateIntrigue(UFamilyBase* InFamily)
{
    if (!IsValid(InFamily) || InFamily == this)
    {
        return;
    }
    int32 Count = 0;
    // The modifiers come from both sides: this family's traditions with their effect on others,
    // and the other family's with their effect on itself.
    for (const UTraditionData* Tradition : Traditions)
    {
        Count += Tradition ? Tradition->IntrigueModifierToOthers : 0;
    }
    for (const UTraditionData* Tradition : InFamily->Traditions)
    {
        Count += Tradition ? Tradition->IntrigueModifierToSelf : 0;
    }
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Members)
    {
        if (const UCharacterBase* Member = Entry.Get())
        {
            Count += MemberIntrigue(Member, InFamily, CourtMemberDelegation);
        }
    }
    // A spy lying low after its action no longer works there.
    for (const USpyBase* Spy : Spies)
    {
        const AFiefdom* Placed = IsValid(Spy) ? Spy->Fiefdom.Get() : nullptr;
        Count += IsOwnedBy(Placed, InFamily) && Spy->Activity != ESpyActivity::LayLow ? 1 : 0;
    }
    // A count of 7 under a cap of 5 is stored as 5, and a negative count as 0. The inner Max keeps
    // the range valid if the cap itself is negative.
    const int32 Level = FMath::Clamp(Count, 0, FMath::Max(0, GetMaxIntrigueLevel()));
    const int32 Index = FindIntrigueIndex(InFamily->FamilyData);
    if (Index != INDEX_NONE)
    {
        Intrigue[Index].IntrigueLevel = Level;
        return;
    }
    FIntrigueData& Added = Intrigue.AddDefaulted_GetRef();
    Added.Family = InFamily->FamilyData;
    Added.IntrigueLevel = Level;
}

int32 UFamilyBase::GetIntrigue(UFamilyBase* InFamily) const
{
    if (!IsValid(InFamily))
    {
        return 0;
    }
    const int32 Index = FindIntrigueIndex(InFamily->FamilyData);
    if (Index == INDEX_NONE)
    {
        return 0;
    }
    // The bonus can lift the stored level past the cap, so it is clamped again: 4 stored plus 2
    // bonus under a cap of 5 gives 5.
    return FMath::Clamp(Intrigue[Index].IntrigueLevel + GetSpyIntrigueBonus(InFamily), 0, FMath::Max(0, GetMaxIntrigueLevel()));
}

int32 UFamilyBase::GetFear(UFamilyBase* InOther)
{
    if (!IsValid(InOther))
    {
        return 0;
    }
    const uint32 Key = static_cast<uint32>(InOther->GetUniqueID());
    if (const int32* Cached = CachedFearValues.Find(Key))
    {
        return *Cached;
    }
    // Clamped before it is cached, so cached and fresh answers are the same and stay within -100
    // to 100.
    const int32 Fear = FMath::Clamp(CalculateFear(InOther), -FearLimit, FearLimit);
    CachedFearValues.Add(Key, Fear);
    return Fear;
}

int32 UFamilyBase::CalculateFear(const UFamilyBase* InOther) const
{
    if (!InOther || !IsLiveFiefdom(InOther->Fiefdom.Get()))
    {
        return FearLimit;
    }
    if (!IsLiveFiefdom(Fiefdom.Get()))
    {
        return -FearLimit;
    }
    const AFiefdom* Theirs = InOther->Fiefdom.Get();
    const AFiefdom* Ours = Fiefdom.Get();
    // Differences are taken as theirs minus ours here and below, so with positive weights a
    // stronger neighbour raises fear and a weaker one lowers it.
    float Fear = static_cast<float>(Theirs->Population - Ours->Population) * Fear_PopulationWeight + Fear_Base +
                 static_cast<float>(Theirs->GetAllUnlockedMilitaryUnits().Num()) * Fear_ArmyUnitsUnlocked;
    // Resources are compared in whole units, so a difference below one unit adds nothing.
    for (const TPair<UResourceData*, float>& Entry : Fear_ResourceProduction)
    {
        if (!Entry.Key)
        {
            continue; // an unset resource in the settings is a content slip, not a reason to stop the day
        }
        // The fraction is cut towards zero: 450 against 220 gives 2, and 220 against 450 gives -2.
        // With a weight of 1.5 the first adds 3 to fear.
        const int32 Difference = (Theirs->GetResourceProduction(Entry.Key, true, true, -1, nullptr) -
                                  Ours->GetResourceProduction(Entry.Key, true, true, -1, nullptr)) / 100;
        // The limit applies to each resource on its own, so several resources together can add
        // more than Fear_MaxFromProduction.
        Fear += FMath::Clamp(static_cast<float>(Difference) * Entry.Value, -Fear_MaxFromProduction, Fear_MaxFromProduction);
    }
    for (const TPair<UResourceData*, float>& Entry : Fear_ResourceStockpile)
    {
        const int32 Difference = (Theirs->GetResourceSurplus(Entry.Key, true) - Ours->GetResourceSurplus(Entry.Key, true)) / 100;
        Fear += FMath::Clamp(static_cast<float>(Difference) * Entry.Value, -Fear_MaxFromStockpile, Fear_MaxFromStockpile);
    }
    const float Relation = static_cast<float>(InOther->GetFamilyRelationTotalValue(const_cast<UFamilyBase*>(this))) * Fear_TheirRelationToUs;
    Fear += FMath::Clamp(Relation, Fear_MinFromRelation, Fear_MaxFromRelation);
    for (const TPair<UTraditionData*, float>& Entry : Fear_OthersTraditions)
    {
        Fear += InOther->HasTradition(Entry.Key) ? Entry.Value : 0.f;
    }
    for (const TPair<UTraditionData*, float>& Entry : Fear_MyTraditions)
    {
        Fear += HasTradition(Entry.Key) ? Entry.Value : 0.f;
    }
    return static_cast<int32>(Fear);
}
