/*
 * Keeps the record of which families have conquered a fiefdom and which bandits stand in its
 * province. A conquest is stored twice, in FiefdomConqueredBy of the loser and in
 * ConqueredFiefdoms of the winner, so the methods that mark or clear one touch both families.
 * UpdateConquered drops records whose war has ended or whose family is gone. The bandit half
 * matches caravans against the province of the family's home, looks up army make-up in a data
 * table, and builds an incident army from unit data with a temporary leader.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "MaterialInterface.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/Province.h"
#include "Misc/FatalError.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
bool Holds(const TArray<TWeakObjectPtr<UFamilyBase>>& List, const UFamilyBase* Family)
{
    return List.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; });
}

void RemoveFrom(TArray<TWeakObjectPtr<UFamilyBase>>& List, const UFamilyBase* Family)
{
    List.RemoveAll([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; });
}

int32 TodayOf(const UFamilyBase* Family)
{
    const ATessaron_GameState* State = Family->GameState.Get();
    return State ? State->GetTotalDays() : 0;
}
} // namespace

bool UFamilyBase::MarkConqueredBy(UFamilyBase* InFamily)
{
    // A conquest counts only between families at war, and bandits cannot hold one. The Holds test
    // refuses a repeat, so the same conqueror is neither listed twice nor given the score twice.
    if (!IsValid(InFamily) || !IsInAWarWith(InFamily) || InFamily->IsBandits() || Holds(FiefdomConqueredBy, InFamily))
    {
        return false;
    }
    FiefdomConqueredBy.Add(InFamily);
    InFamily->ConqueredFiefdoms.Add(this);
    TArray<UWarBase*> Shared;
    InFamily->GetWarsWith(this, Shared);
    // Each war the two families share gets the score, not just one. A war without score data still
    // gets the call, with 0 points.
    for (UWarBase* War : Shared)
    {
        const FWarScore* Row = War->GetWarScoreData();
        War->AddWarscore(InFamily, Row ? Row->CastleConqueredStart : 0, false);
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->WarCounters.Conquests;
    }
    return true;
}

bool UFamilyBase::ClearConquered()
{
    const bool bHadAny = FiefdomConqueredBy.Num() > 0;
    // Walking from the end keeps the remaining indexes right while entries are removed. Entries
    // whose family no longer exists are dropped too, and count towards the returned value.
    for (int32 Index = FiefdomConqueredBy.Num() - 1; Index >= 0; --Index)
    {
        if (UFamilyBase* Conqueror = FiefdomConqueredBy[Index].Get())
        {
            RemoveFrom(Conqueror->ConqueredFiefdoms, this);
        }
        FiefdomConqueredBy.RemoveAt(Index);
    }
    return bHadAny;
}

bool UFamilyBase::ClearConqueredBy(UFamilyBase* InFamily)
{
    if (!IsValid(InFamily) || !Holds(FiefdomConqueredBy, InFamily))
    {
        return false;
    }
    RemoveFrom(InFamily->ConqueredFiefdoms, this);
    RemoveFrom(FiefdomConqueredBy, InFamily);
    return true;
}

bool UFamilyBase::HasBeenConqueredBy(UFamilyBase* InFamily) const
{
    // The null test matters: Holds compares Entry.Get() with the pointer, so a null family would
    // match any entry whose object is gone.
    return InFamily && Holds(FiefdomConqueredBy, InFamily);
}

void UFamilyBase::UpdateConquered()
{
    for (int32 Index = FiefdomConqueredBy.Num() - 1; Index >= 0; --Index)
    {
        UFamilyBase* Conqueror = FiefdomConqueredBy[Index].Get();
        if (IsValid(Conqueror) && IsInAWarWith(Conqueror))
        {
            continue;
        }
        // The conqueror may still be reachable although the war is over, so its half of the record
        // goes as well. When the object is gone there is no other half to update.
        if (Conqueror)
        {
            RemoveFrom(Conqueror->ConqueredFiefdoms, this);
        }
        FiefdomConqueredBy.RemoveAt(Index);
    }
    // This second pass trims only this family's own list. The matching entry in the other family's
    // FiefdomConqueredBy is left to that family's own call.
    for (int32 Index = ConqueredFiefdoms.Num() - 1; Index >= 0; --Index)
    {
        UFamilyBase* Conquered = ConqueredFiefdoms[Index].Get();
        if (!IsValid(Conquered) || !IsInAWarWith(Conquered))
        {
            ConqueredFiefdoms.RemoveAt(Index);
        }
    }
}

bool UFamilyBase::HasDefeatedBandints() const
{
    // The stored day is the first one on which the effect is over. Marked on day 100 for 5 days it
    // holds 105, so this is true on days 100 to 104 and false from 105.
    return TodayOf(this) < HasDefeatedBandintsDay;
}

void UFamilyBase::MarkHasDefeatedBandints(int32 InDays)
{
    HasDefeatedBandintsDay = TodayOf(this) + InDays;
}

bool UFamilyBase::GetBanditArmyComposition(UDataTable* InDataTable, EBanditsSize InSize, EBanditsType InType, TArray<UMilitaryUnitData*>& OutUnits,
                                           UMaterialInterface*& OutIcon)
{
    // The row type is compared before FindRow reads rows as FBanditContainer; a table of another
    // struct is refused.
    if (!IsValid(InDataTable) || InDataTable->GetRowStruct() != FBanditContainer::StaticStruct())
    {
        return false;
    }
    for (const FName& Name : InDataTable->GetRowNames())
    {
        const FBanditContainer* Row = InDataTable->FindRow<FBanditContainer>(Name, TEXT("GetBanditArmyComposition"), false);
        // The first row that matches both size and type wins, so later duplicates are ignored.
        // Without a match both outputs keep what the caller put in them.
        if (Row && Row->InSize == InSize && Row->InType == InType)
        {
            OutUnits = Row->Units;
            OutIcon = Row->Icon.LoadSynchronous();
            return true;
        }
    }
    return false;
}

// --- Bandits in the province ---------------------------------------------------------------------

namespace
{
// The province of the family's fiefdom, or none.
AProvince* ProvinceOf(const UFamilyBase* Family)
{
    const AFiefdom* Home = Family->Fiefdom.Get();
    return IsValid(Home) ? Home->Province.LoadSynchronous() : nullptr;
}

bool IsBanditIn(const UCaravanBase* Caravan, const AProvince* Province)
{
    const UFamilyBase* Owner = IsValid(Caravan) ? Caravan->Family.Get() : nullptr;
    if (!Owner || !Owner->IsBandits())
    {
        return false;
    }
    // A family without a province matches bandits that have no province either, instead of
    // matching none.
    return Province ? Caravan->CurrentProvince.Get() == Province : Caravan->CurrentProvince.IsNull();
}
} // namespace

bool UFamilyBase::GetBanditsInProvince(TArray<UCaravanBase*>& OutCaravans) const
{
    // The list is emptied before the early return, so the caller never sees old entries after a
    // false result.
    OutCaravans.Reset();
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (IsBandits() || !Instance)
    {
        return false;
    }
    const AProvince* Province = ProvinceOf(this);
    for (UCaravanBase* Caravan : Instance->Caravans)
    {
        if (IsBanditIn(Caravan, Province))
        {
            OutCaravans.Add(Caravan);
        }
    }
    return OutCaravans.Num() > 0;
}

bool UFamilyBase::HasBanditsInProvince() const
{
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (IsBandits() || !Instance)
    {
        return false;
    }
    const AProvince* Province = ProvinceOf(this);
    // Uses the same test as GetBanditsInProvince but stops at the first hit and builds no list.
    // Keep the early returns of both in step, or their answers will differ.
    return Instance->Caravans.ContainsByPredicate([Province](const UCaravanBase* Caravan) { return IsBanditIn(Caravan, Province); });
}

UCaravanBase* UFamilyBase::SpawnIncidentArmy(ANodeBase* InNode, const TArray<UMilitaryUnitData*>& InUnits, int32 InLeaderAgeMin, int32 InLeaderAgeMax,
                                             ETextGender InLeaderGender, UMaterialInterface* InIcon)
{
    if (!IsBandits())
    {
        LowLevelFatalError("UFamilyBase::SpawnIncidentArmy needs to be called on family with DisallowEvents flag set: The Bandits family!");
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    TArray<UMilitaryUnitBase*> Units;
    for (UMilitaryUnitData* Data : InUnits)
    {
        UMilitaryUnitBase* Unit = Instance ? Instance->CreateMilitaryUnit(Data, this) : nullptr;
        // Unit data that yields no unit is skipped, so the army can be smaller than InUnits.
        if (IsValid(Unit))
        {
            Units.Add(Unit);
        }
    }
    UCharacterBase* Leader = CreateTemporaryCharacter(InNode, InLeaderAgeMin, InLeaderAgeMax, InLeaderGender);
    if (!Leader)
    {
        LowLevelFatalError("Failed to create temp character!");
    }
    // The leader gets his starting health before he is handed to the caravan, so the army is
    // created with a leader whose health is already set.
    Leader->SetHealth(Leader->GetPlaygroundStartingHealth());
    UCaravanBase* Caravan = Instance ? Instance->CreateCaravanForArmy(InNode, {Leader}, Units, InIcon) : nullptr;
    if (!Caravan)
    {
        return nullptr;
    }
    Caravan->SetCaravanLeader(Leader);
    Caravan->UpdateCurrentProvince();
    Caravan->UpdateVisualizer();
    return Caravan;
}
