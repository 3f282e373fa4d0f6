/*
 * Takes a profession's buildings through cost, permission, construction, completion, removal and
 * repair. StartUpdating checks CanBeUnlocked, pays and sets the work left; AdvanceBuildingWork
 * takes off one day's work per call and hands a finished construction to SetBuildingBuilt. That
 * and instant building both go through RegisterBuiltBuilding, which updates the location's list
 * and opens follow-up buildings. IsUpdating and IsRepairing tell which countdown is running. Costs
 * and work are kept in hundredths while stocks hold whole units, hence the divisions by 100.
 */
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/BuildingBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

bool IsLiveLocation(const ALocationBase* Location)
{
    return IsLive(Location) && !Location->IsActorBeingDestroyed();
}

// A stock covers a cost when it holds as many whole units: 150 hundredths cost 1.
bool StockCovers(const ALocationBase& Location, const TArray<FResourceValue>& Cost)
{
    // An empty cost is covered by any stock, and an entry without a resource asks for nothing.
    return std::all_of(Cost.begin(), Cost.end(),
                       [&Location](const FResourceValue& Entry) { return !Entry.Resource || Location.GetResource(Entry.Resource) >= Entry.Value / 100; });
}

// Rounds down just as StockCovers does, so 150 needs 1 and takes 1, and 99 takes nothing. The
// stock is not tested here; that is up to the caller.
void PayCost(ALocationBase& Location, const TArray<FResourceValue>& Cost)
{
    for (const FResourceValue& Entry : Cost)
    {
        Location.AddResource(Entry.Resource, -(Entry.Value / 100), 1.f, 0.f, false);
    }
    Location.OnValuesChanged();
}
} // namespace

// --- Cost and permission ---------------------------------------------------------------------

int32 UProfessionData::GetBuildingWorkPerDay() const
{
    UCharacterBase* Overseer = ResolvedOverseer();
    // The bonuses are added together, not multiplied: a population of 10 with bonuses summing to
    // 0.25 gives 1.25 * 10 * 100 = 1250. A sum of -1 or lower gives zero or less, which callers
    // have to guard against.
    const float Rate = 1.f + WorkEffortMultiplier + OverseerProductionMultiplier(Overseer) +
                       GetTotalModifier(EModifierEffectType::ProductionMultiplier, Overseer);
    return static_cast<int32>(Rate * static_cast<float>(Population) * 100.f);
}

bool UProfessionData::GetBuildingResourceRequirements(int32 BuildingIndex, TArray<FResourceValue>& Requirements) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    if (!Row)
    {
        Requirements.Reset();
        return false;
    }
    // A copy, so the modifiers below never touch the shared settings row. A profession without a
    // live family gets this plain cost and still reports success.
    Requirements = Row->Upgrading.ResourceRequirements;
    const UFamilyBase* Family = GetFamily();
    if (!IsLive(Family))
    {
        return true;
    }
    constexpr EModifierEffectType CostType = EModifierEffectType::BuildingUpgradeResourceCost;
    // An offset from the full price, summed from three sources: -0.25 turns 400 into 300.
    const float Modifier = Family->Modifiers.GetMultiplier(CostType) + Family->GetModifierFromTraditions(CostType) + Family->GetModifierFromRank(CostType);
    if (std::fabs(Modifier) < 1e-8f)
    {
        return true;
    }
    for (FResourceValue& Entry : Requirements)
    {
        Entry.Value = static_cast<int32>(static_cast<float>(Entry.Value) * (Modifier + 1.f));
        UResourceData::ClampResourceValue(Entry);
    }
    return true;
}

// Adds what the location will consume of this profession's own product while the work lasts.
// Returns false and leaves the list alone when there is no such product, nothing built yet or no
// consumption.
bool UProfessionData::AddBuildTimeResources(int32 BuildingIndex, TArray<FResourceValue>& InResources) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    const ALocationBase* Location = CachedLocation.Get();
    UResourceData* Product = nullptr;
    if (!Row || !Location || !HasBeenBuilt() || !GetProducedResource(Product) || !Product)
    {
        return false;
    }
    // Kept at 1 or more, because it is a divisor below and the raw rate can be zero or negative.
    const int32 WorkPerDay = std::max(GetBuildingWorkPerDay(), 1);
    const int32 Consumption = Location->GetResourceConsumption(Product, false, true, true);
    if (Consumption <= 0)
    {
        return false;
    }
    // The division comes first and counts whole days: 2500 of work at 1000 a day with a
    // consumption of 30 adds 2 * 30 = 60.
    const int32 Needed = Row->Upgrading.BuildingWorkTime.Value / WorkPerDay * Consumption;
    // Merged into an existing entry because StockCovers tests each entry by itself; two entries
    // for one resource would each be held against the full stock.
    if (FResourceValue* Entry = InResources.FindByPredicate([Product](const FResourceValue& Each) { return Each.Resource == Product; }))
    {
        Entry->Value += Needed;
    }
    else
    {
        InResources.Add(FResourceValue{Product, Needed});
    }
    return true;
}

bool UProfessionData::CanBeUnlocked(int32 BuildingIndex, bool CheckResources, bool CheckIsBuildingOthers, bool CheckResourcesForBuildTime) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    const ALocationBase* Location = CachedLocation.Get();
    const UFamilyBase* Family = GetFamily();
    if (!Row || !IsLiveLocation(Location) || !IsLive(Family))
    {
        return false;
    }
    // The first test concerns the whole location: a construction in another of its professions
    // blocks this one too, unless the caller opts out.
    if ((CheckIsBuildingOthers && Location->IsBuilding()) || BuiltBuildings.Contains(BuildingIndex) || !HasBeenUnlocked)
    {
        return false;
    }
    for (const FBuildingRequirement& Needed : Row->Upgrading.BuildingRequirements)
    {
        // Checked against the location's list, so a building put up by another profession there
        // also satisfies the requirement.
        if (!Location->BuiltBuildingIDs.Contains(Needed.BuildingRequirement))
        {
            return false;
        }
    }
    if (Row->Upgrading.TraditionRequirement && !Family->HasTradition(Row->Upgrading.TraditionRequirement))
    {
        return false;
    }
    // From here on only the stock matters, so CheckResourcesForBuildTime has no effect unless
    // CheckResources is set as well.
    if (!CheckResources)
    {
        return true;
    }
    TArray<FResourceValue> Cost;
    GetBuildingResourceRequirements(BuildingIndex, Cost);
    if (CheckResourcesForBuildTime)
    {
        // The result can be ignored: on false the cost is simply unchanged.
        AddBuildTimeResources(BuildingIndex, Cost);
    }
    return StockCovers(*Location, Cost);
}

bool UProfessionData::IsMaxFiefdomPopulationIncreaseUpdateBuildable() const
{
    // Looks only for a row that raises the limit and is not built yet; neither cost nor
    // requirements are considered.
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        if (Row && Row->Upgrading.MaxFiefdomPopulationIncrease > 0 && !BuiltBuildings.Contains(Index))
        {
            return true;
        }
    }
    return false;
}

// --- Construction ------------------------------------------------------------------------------

bool UProfessionData::StartUpdating(int32 BuildingIndex)
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    ALocationBase* Location = CachedLocation.Get();
    if (IsUpdating || !Row || !IsLiveLocation(Location))
    {
        return false;
    }
    TArray<FResourceValue> Cost;
    GetBuildingResourceRequirements(BuildingIndex, Cost);
    // Runs before anything is paid or changed, so a refusal leaves no trace. The last argument
    // leaves consumption during the work out of the test; only the upfront cost has to be in
    // stock.
    if (!CanBeUnlocked(BuildingIndex, true, true, false))
    {
        return false;
    }
    // The whole cost is taken at the start, which is why completion in AdvanceBuildingWork passes
    // false for paying.
    PayCost(*Location, Cost);

    BuildingTimeLeft = Row->Upgrading.BuildingWorkTime.Value;
    IsUpdating = true;
    UpdatingBuilding = BuildingIndex;
    ResetCachedResources();
    // Lowered so that a new construction can give its warnings again.
    DidTriggerOutOfResourcesNotification = DidTriggerNoPopulationNotification = false;
    ++Location->ConstructionsStarted;
    OnValuesChanged(true);

    if (Location->IsOwnedByPlayer())
    {
        if (const ATessaron_GameState* State = Tessaron_GameState.Get(); State && State->NotificationsSystem)
        {
            SendBuildingNotice(State->NotificationsSystem->StartedBuildingNotification.Text, Row->Upgrading.UpgradeName.Text);
        }
        RecordBuildingEvent("Started", BuildingIndex, false, 0);
        if (const ATessaron_GameState* State = Tessaron_GameState.Get())
        {
            // Kept for the duration that AdvanceBuildingWork reports when the work is finished.
            UpgradeStartDay = State->GetTotalDays();
        }
        if (UFamilyBase* Family = GetFamily())
        {
            Family->UpgradedThisMonth = true;
        }
    }
    return true;
}

void UProfessionData::AdvanceBuildingWork(int32 BuildingIndex)
{
    if (!IsUpdating && !IsRepairing)
    {
        return;
    }
    ALocationBase* Location = CachedLocation.Get();
    const bool Player = Location && Location->IsOwnedByPlayer();
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    UNotificationsSystem* Notices = State ? State->NotificationsSystem : nullptr;
    // Without people the work stands still and the countdown keeps its value.
    if (Population <= 0)
    {
        if (!DidTriggerNoPopulationNotification && Player && Notices)
        {
            SendBuildingNotice(Notices->NoPopulationToBuildNotification.Text, GetTitle());
        }
        // Raised whoever the owner is, so a lasting shortage is announced once. It drops again as
        // soon as there is population, and the next shortage gets its own notice.
        DidTriggerNoPopulationNotification = true;
        return;
    }
    DidTriggerNoPopulationNotification = false;
    int32 Left = IsUpdating ? BuildingTimeLeft : RepairTimeLeft;
    // A rate below 1 leaves the countdown alone; subtracting a negative rate would add work.
    if (const int32 Work = GetBuildingWorkPerDay(); Work >= 1)
    {
        Left -= Work;
    }
    if (IsUpdating)
    {
        BuildingTimeLeft = Left;
    }
    if (IsRepairing)
    {
        RepairTimeLeft = Left;
    }
    // Overshoot counts as finished: 2500 at 1000 a day leaves 1500, then 500, then -500 on the
    // third call.
    if (Left >= 1)
    {
        return;
    }
    if (Player)
    {
        if (Notices)
        {
            SendBuildingNotice(Notices->FinishedBuildingNotification.Text, GetTitle());
        }
        RecordBuildingEvent("Finished", BuildingIndex, false, 0);
        UpgradeEndDay = State ? State->GetTotalDays() : 0;
        RecordBuildingEvent("Duration", BuildingIndex, true, UpgradeEndDay - UpgradeStartDay);
    }
    if (IsUpdating)
    {
        // IsUpdating must still be set here, since SetBuildingBuilt reads it to count a completed
        // construction and then clears it. Permission was checked and the cost paid at the start,
        // so both are skipped.
        SetBuildingBuilt(true, BuildingIndex, true, false);
    }
    else
    {
        IsRepairing = false;
        if (Location)
        {
            ++Location->RepairsCompleted;
        }
    }
}

// Builds or removes one building; both directions share the refresh at the end. A false return
// means that nothing was changed.
bool UProfessionData::SetBuildingBuilt(bool isBuilt, int32 BuildingIndex, bool Unlock, bool CheckAndPayCost)
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    ALocationBase* Location = CachedLocation.Get();
    if (!Row || !IsLiveLocation(Location))
    {
        return false;
    }
    if (!isBuilt)
    {
        BuiltBuildings.Remove(BuildingIndex);
        // What stood no longer produces, nor counts for what the location has built.
        ForgetBuilding(BuildingIndex);
    }
    else
    {
        // Unlock bypasses the permission check altogether. Without it, CheckAndPayCost also
        // decides whether the stock is tested.
        if (!Unlock && !CanBeUnlocked(BuildingIndex, CheckAndPayCost, true, false))
        {
            return false;
        }
        if (CheckAndPayCost)
        {
            PayCost(*Location, Row->Upgrading.ResourceRequirements);
        }
        // Read before the fields are reset below. It holds only for the building that was under
        // construction, so one granted directly does not raise the completed count.
        const bool WasConstruction = IsUpdating && UpdatingBuilding == BuildingIndex;
        DidTriggerOutOfResourcesNotification = DidTriggerNoPopulationNotification = false;
        IsUpdating = false;
        UpdatingBuilding = -1;
        BuildingTimeLeft = 0;
        RegisterBuiltBuilding(BuildingIndex);
        if (WasConstruction)
        {
            ++Location->ConstructionsCompleted;
        }
        if (ABuildingBase* Building = BuildingBase.Get(); IsLive(Building))
        {
            Building->RefreshBuildingLevel();
        }
        if (CanSelectProduction(BuildingIndex))
        {
            SelectProduction(BuildingIndex);
        }
    }
    Location->CachedIsAbleToProduce.Empty();
    ResetCachedResources();
    UpdateBuilding();
    ApplyMaxPopulation();
    Location->ProfessionUpgraded.Broadcast(this);
    OnBuildingUpgrade();
    // A profession left with nothing built cannot keep its character.
    if (!HasBeenBuilt())
    {
        RemoveCharacter();
    }
    Location->RequestDeferredWork(ELocationFlags::RefreshGridBuildings);
    OnValuesChanged(true);
    return true;
}

void UProfessionData::RegisterBuiltBuilding(int32 BuildingIndex)
{
    // Recorded before the new building is registered, so that the last loop can tell what it
    // opened. If building 2 requires building 1, registering 1 turns 2 from false to true and
    // marks it new; one that was already available is not marked again. Resources are left out, so
    // stock levels do not affect this.
    TArray<bool> BuildableBefore;
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        BuildableBefore.Add(CanBeUnlocked(Index, false, false, false));
    }
    BuiltBuildings.AddUnique(BuildingIndex);
    NewBuildings.Remove(BuildingIndex);
    ALocationBase* Location = CachedLocation.Get();
    if (Location)
    {
        Location->AddBuiltBuildingID(GetBuildingID(BuildingIndex));
    }
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    // Falls back to an empty list when the row or the location is absent, which also protects the
    // use of Location inside the loop.
    for (const TSoftClassPtr<UProfessionData>& Unlock : Row && Location ? Row->UnlockProfessions : TArray<TSoftClassPtr<UProfessionData>>())
    {
        UClass* Class = Unlock.LoadSynchronous();
        if (!Class || !Class->IsChildOf(UProfessionData::StaticClass()))
        {
            continue;
        }
        for (UProfessionData* Other : Location->Buildings)
        {
            // Only slots of this same location with exactly that class are unlocked.
            if (IsLive(Other) && Other->GetClass() == Class)
            {
                Other->SetHasBeenUnlocked(true);
            }
        }
    }
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        if (!BuildableBefore[Index] && CanBeUnlocked(Index, false, false, false))
        {
            MarkBuildingNew(Index);
        }
    }
}

// Callers take the index out of BuiltBuildings first, before the location is asked what still
// stands.
void UProfessionData::ForgetBuilding(int32 BuildingIndex)
{
    ActiveBuildings.Remove(BuildingIndex);
    NewBuildings.Remove(BuildingIndex);
    ALocationBase* Location = CachedLocation.Get();
    if (!Location)
    {
        return;
    }
    const FName ID = GetBuildingID(BuildingIndex);
    // Another slot may have put up a building with the same ID. The location keeps the ID while
    // one of them stands, so requirements based on it remain met.
    const bool StillStands = std::any_of(Location->Buildings.begin(), Location->Buildings.end(),
                                         [ID](const UProfessionData* Slot) { return IsLive(Slot) && Slot->HasBuildingBeenBuiltByName(ID); });
    if (!StillStands)
    {
        Location->BuiltBuildingIDs.Remove(ID);
    }
    Location->CachedIsAbleToProduce.Empty();
    ResetCachedValues();
}

void UProfessionData::DestroyBuilding()
{
    // One call undoes one thing: a running construction goes first and the standing buildings are
    // left alone.
    if (IsUpdating)
    {
        // The construction is abandoned and its cost lost.
        IsUpdating = false;
        return;
    }
    if (BuiltBuildings.IsEmpty())
    {
        return;
    }
    // The order is that of registration, not of index: after building 0, 2 and 1, building 1 goes
    // first.
    const int32 Last = BuiltBuildings.Pop();
    ForgetBuilding(Last);
    ApplyMaxPopulation();
    if (ALocationBase* Location = CachedLocation.Get())
    {
        Location->RequestDeferredWork(ELocationFlags::RefreshGridBuildings);
    }
    OnValuesChanged(true);
}

void UProfessionData::OnBuildingUpgrade_Implementation()
{
}

// --- Instant building and the requirement caravan --------------------------------------------------

bool UProfessionData::CanBuildingBeBuiltInstantly(int32 BuildingIndex, UDelegationBase* InDelegation, ALocationBase* InCostPayer) const
{
    // Looks at neither building requirements, tradition nor HasBeenUnlocked, unlike CanBeUnlocked.
    // What rules a building out is being built already or being under construction.
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    if (!Row || BuiltBuildings.Contains(BuildingIndex) || (IsUpdating && UpdatingBuilding == BuildingIndex))
    {
        return false;
    }
    TArray<FResourceValue> Cost = Row->Upgrading.ResourceRequirements;
    // With a live caravan the payer owes nothing, so the amounts are zeroed before its stock is
    // compared.
    if (IsLive(InDelegation) && IsLive(InDelegation->GetCaravan()))
    {
        for (FResourceValue& Entry : Cost)
        {
            Entry.Value = 0;
        }
    }
    // Without a live payer there is no stock to test and the cost is no obstacle.
    return !IsLiveLocation(InCostPayer) || StockCovers(*InCostPayer, Cost);
}

bool UProfessionData::BuildBuildingInstantly(int32 BuildingIndex, UDelegationBase* InDelegation, ALocationBase* InCostPayer)
{
    ALocationBase* Location = CachedLocation.Get();
    if (!CanBuildingBeBuiltInstantly(BuildingIndex, InDelegation, InCostPayer) || !IsLiveLocation(Location))
    {
        return false;
    }
    TArray<FResourceValue> Cost = GetSettings(BuildingIndex)->Upgrading.ResourceRequirements;
    if (UCaravanBase* Caravan = IsLive(InDelegation) ? InDelegation->GetCaravan() : nullptr; IsLive(Caravan))
    {
        // What the caravan lacks is charged to nobody.
        for (FResourceValue& Entry : Cost)
        {
            const int32 Carried = Caravan->GetResource(Entry.Resource);
            // A cost of 500 asks for 5; a caravan carrying 3 gives 3 and is left with 0.
            const int32 Given = std::min(Entry.Value / 100, Carried);
            if (Given > 0)
            {
                Caravan->SetResource(Entry.Resource, Carried - Given, 1.f, true, false);
            }
            // Leaves nothing for PayCost to charge to the payer below.
            Entry.Value = 0;
        }
    }
    if (IsLiveLocation(InCostPayer))
    {
        PayCost(*InCostPayer, Cost);
    }
    // The countdown is not touched, so a construction of a different building goes on.
    RegisterBuiltBuilding(BuildingIndex);
    Location->CachedIsAbleToProduce.Empty();
    ResetCachedResources();
    UpdateBuilding();
    ApplyMaxPopulation();
    OnBuildingUpgrade();
    Location->RequestDeferredWork(ELocationFlags::RefreshGridBuildings);
    OnValuesChanged(true);
    return true;
}

bool UProfessionData::TakeBuildingRequirementResources(int32 BuildingIndex, UCaravanBase* InCaravan)
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    UFamilyBase* Family = IsLive(InCaravan) ? InCaravan->Family.Get() : nullptr;
    AFiefdom* Fiefdom = IsLive(Family) ? Family->Fiefdom.Get() : nullptr;
    if (!Row || !IsLiveLocation(Fiefdom))
    {
        return false;
    }
    // True once at least one unit has moved. False therefore also covers a caravan that already
    // carries enough and a fiefdom with nothing to give.
    bool Loaded = false;
    for (const FResourceValue& Entry : Row->Upgrading.ResourceRequirements)
    {
        const int32 Carried = InCaravan->GetResource(Entry.Resource);
        const int32 Missing = Entry.Value / 100 - Carried;
        // Tops up rather than loading the full cost: for 800 with 3 carried, 5 are missing; a
        // fiefdom holding 4 gives those 4 and the caravan ends with 7.
        const int32 Taken = Missing > 0 ? std::min(Missing, Fiefdom->GetResource(Entry.Resource)) : 0;
        if (Taken >= 1)
        {
            Fiefdom->AddResource(Entry.Resource, -Taken, 1.f, 0.f, false);
            Fiefdom->OnValuesChanged();
            InCaravan->SetResource(Entry.Resource, Carried + Taken, 1.f, true, false);
            Loaded = true;
        }
    }
    return Loaded;
}

// --- Repair and progress ---------------------------------------------------------------------

void UProfessionData::SetProfessionNeedRepairing(int32 InDuration)
{
    if (ALocationBase* Location = CachedLocation.Get())
    {
        ++Location->RepairsStarted;
    }
    IsRepairing = true;
    // The first value counts down, while the second stays as the total that GetBuildingProgress
    // measures against.
    RepairTimeLeft = RepairOriginalDuration = InDuration;
    ResetCachedResources();
    DidTriggerOutOfResourcesNotification = DidTriggerNoPopulationNotification = false;
    OnValuesChanged(true);
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    if (IsPlayerBuilding() && State && State->NotificationsSystem)
    {
        SendBuildingNotice(State->NotificationsSystem->BuildingNeedsRepairNotification.Text, GetTitle());
    }
}

int32 UProfessionData::CalculateBuildingTimeLeft(int32 buildingIndex) const
{
    int32 Left = 0;
    // This building's own construction comes first, then a repair in progress; otherwise the full
    // work of the row is used. An unknown index with neither running gives 0.
    if (IsUpdating && buildingIndex == UpdatingBuilding)
    {
        Left = BuildingTimeLeft;
    }
    else if (IsRepairing)
    {
        Left = RepairTimeLeft;
    }
    else if (const FBuildingSettings* Row = GetSettings(buildingIndex))
    {
        Left = Row->Upgrading.BuildingWorkTime.Value;
    }
    // With nobody to work there is no rate to divide by, so the result is the work left in
    // hundredths and not a number of days.
    if (Population <= 0)
    {
        return Left;
    }
    // Below one unit of work a day nothing gets done: the work left is the honest answer.
    const int32 Rate = GetBuildingWorkPerDay();
    // Whole days, rounded down: 2500 at 1000 a day gives 2.
    return Rate >= 1 ? Left / Rate : Left;
}

float UProfessionData::GetBuildingProgress() const
{
    // The share already done: 2000 left of 2500 gives 0.2. The test for a zero total also prevents
    // a division by zero.
    const auto Progress = [](int32 Left, int32 Total) {
        // Nothing to do is done.
        return Total == 0 ? 1.f : 1.f - static_cast<float>(Left) / static_cast<float>(Total);
    };
    if (IsUpdating)
    {
        const FBuildingSettings* Row = GetSettings(UpdatingBuilding);
        return Progress(BuildingTimeLeft, Row ? Row->Upgrading.BuildingWorkTime.Value : 0);
    }
    if (IsRepairing)
    {
        return Progress(RepairTimeLeft, RepairOriginalDuration);
    }
    // With neither construction nor repair running the answer is 0, even if buildings stand.
    return 0.f;
}

bool UProfessionData::GetBuildingWorkTime(int32 BuildingIndex, FWorkTime& WorkTime) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    if (!Row)
    {
        return false;
    }
    WorkTime.Value = static_cast<int32>(static_cast<float>(Population) * 100.f + static_cast<float>(Row->Upgrading.BuildingWorkTime.Value));
    return true;
}

FWorkTime UProfessionData::MakeWorkTime(int32 Value, bool InternalValue)
{
    // InternalValue says that Value is already in hundredths: 3 stays 3 with it and becomes 300
    // without.
    return FWorkTime{InternalValue ? Value : static_cast<int32>(static_cast<double>(Value) * 100.0)};
}

void UProfessionData::BreakWorkTime(const FWorkTime& WorkTime, int32& Value, int32& InternalValue, float& AsFloat)
{
    // The whole part drops the remainder while the float keeps it: 250 gives 2, 250 and 2.5.
    Value = WorkTime.Value / 100;
    InternalValue = WorkTime.Value;
    AsFloat = static_cast<float>(WorkTime.Value) * 0.01f;
}

// --- Notices and analytics, for the player's buildings only ------------------------------------------

void UProfessionData::SendBuildingNotice(const FText& Notice, const FText& Name) const
{
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    if (State && State->NotificationsSystem)
    {
        State->NotificationsSystem->AddNotificationWithName(Notice, Name, 0);
    }
}

// Does not test who owns the building; callers do that first. Without a location or game instance
// nothing is recorded.
void UProfessionData::RecordBuildingEvent(const FString& Action, int32 BuildingIndex, bool WithValue, int32 Value) const
{
    const ALocationBase* Location = CachedLocation.Get();
    UTessaron_GameInstance* Instance = Location ? Location->GetOwningGameInstance() : nullptr;
    if (!Instance)
    {
        return;
    }
    const UFamilyBase* Family = GetFamily();
    const AFiefdom* Seat = IsLive(Family) ? Family->Fiefdom.Get() : nullptr;
    // A family without a seat is still recorded, with an empty ID.
    const FString FiefdomID = Seat ? Seat->FiefdomID : FString();
    const FString Label = GetBuildingID(BuildingIndex).ToString();
    // Events with a value carry the fiefdom but not the month count.
    if (WithValue)
    {
        Instance->RecordStructuredEventWithValue("Building", Action, Label, Value, {{"cd5", FiefdomID}});
        return;
    }
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    const FString Months = FString::Printf("%d", State ? State->GetTotalMonths() : 0);
    Instance->RecordStructuredEvent("Building", Action, Label, {{"cd2", Months}, {"cd5", FiefdomID}});
}
