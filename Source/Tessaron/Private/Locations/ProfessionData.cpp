/*
 * Keeps a profession's buildings, work effort tier and modifiers in step with table data and with
 * the location that owns the component, and adds a castle variant that can be looked up by family.
 * Initialize copies the table rows into CachedSettings, then derives the sort order, the built
 * list and the tier effects from them, so its steps depend on their order. A building index is a
 * position in Buildings, shared by CachedSettings and the built, active, sorted and new lists.
 * Tier and lock changes end in OnValuesChanged, which refreshes the building actor, the location
 * and the listeners.
 */
#include "Locations/ProfessionData.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "Locations/BuildingBase.h"
#include "Locations/LocationBase.h"
#include "Locations/WorkEffortData.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

#include <algorithm>

namespace
{
const FString SettingsContext = "UProfessionData::GetSettings";

// IsValid rejects null, so it has to stay on the left: the second test dereferences the pointer.
bool IsLiveObject(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// Drops the indices outside the building rows.
void KeepIndicesBelow(TArray<int32>& Indices, int32 Count)
{
    // Negative indices go as well, and the survivors keep their order. With Count 3, the list 0,
    // 3, 2 becomes 0, 2.
    Indices.RemoveAll([Count](int32 Index) { return Index < 0 || Index >= Count; });
}
} // namespace

UProfessionData::UProfessionData()
{
    // Nothing here needs a per-frame update; changes are pushed through calls such as
    // OnValuesChanged.
    PrimaryComponentTick.bCanEverTick = false;
}

// --- Settings and the building list ----------------------------------------------------------

const FBuildingSettings* UProfessionData::GetSettings(int32 BuildingIndex) const
{
    // Returns null for a negative index, an index past the list or a row that is missing, so
    // callers have to test the result. The pointer may lead into CachedSettings, which Initialize
    // empties and refills, so it must not be kept across that call.
    if (BuildingIndex < 0)
    {
        return nullptr;
    }
    if (BuildingIndex < CachedSettings.Num())
    {
        // A marker entry answers null here instead of falling through to the table, so a row found
        // missing by Initialize stays missing until the next Initialize.
        return CachedSettings[BuildingIndex].IsMissing ? nullptr : &CachedSettings[BuildingIndex];
    }
    if (BuildingIndex < Buildings.Num() && Buildings[BuildingIndex].DataTable)
    {
        // Reached while the cache does not cover the index, for instance before Initialize has
        // filled it. The last argument turns off the engine's own warning for a missing row;
        // Initialize reports such rows itself.
        return Buildings[BuildingIndex].DataTable->FindRow<FBuildingSettings>(Buildings[BuildingIndex].RowName, SettingsContext, false);
    }
    return nullptr;
}

FName UProfessionData::GetBuildingID(int32 BuildingIndex) const
{
    return Buildings.IsValidIndex(BuildingIndex) ? Buildings[BuildingIndex].RowName : NAME_None;
}

bool UProfessionData::FindBuildingWithID(FName ID, UProfessionData*& Profession, int32& BuildingIndex)
{
    // The first row with the ID wins if the name occurs twice. On a miss BuildingIndex becomes -1
    // but Profession is left as the caller set it, so the return value must be checked first.
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        if (Buildings[Index].RowName == ID)
        {
            Profession = this;
            BuildingIndex = Index;
            return true;
        }
    }
    BuildingIndex = -1;
    return false;
}

int32 UProfessionData::GetBuildingUIPriority(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    // A missing row counts as priority 0, which also decides its place when Initialize sorts the
    // list.
    return Row ? Row->Upgrading.UIPriority : 0;
}

bool UProfessionData::HasBuildingBeenBuilt(int32 BuildingIndex) const
{
    return Buildings.IsValidIndex(BuildingIndex) && BuiltBuildings.Contains(BuildingIndex);
}

bool UProfessionData::HasBuildingBeenBuiltByName(FName BuildingID) const
{
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        if (Buildings[Index].RowName == BuildingID)
        {
            // The first row with this name settles the answer; a later duplicate is not looked at.
            return HasBuildingBeenBuilt(Index);
        }
    }
    return false;
}

bool UProfessionData::HasProduction(int32 Index) const
{
    const FBuildingSettings* Row = GetSettings(Index);
    return Row && !Row->Production.Production.IsEmpty();
}

FText UProfessionData::GetBuildingTitle(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Upgrading.UpgradeName.Text : FText::GetEmpty();
}

bool UProfessionData::GetProductionResources(int32 BuildingIndex, TArray<FResourceValue>& OutResources) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    // The output is replaced even when the row is missing, so nothing from an earlier call
    // survives. The return value tells whether the new list has entries, so false covers both a
    // missing row and a row without production.
    OutResources = Row ? Row->Production.Production : TArray<FResourceValue>();
    return !OutResources.IsEmpty();
}

bool UProfessionData::GetProductionRequirements(int32 BuildingIndex, TArray<FResourceValue>& OutResources) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    OutResources = Row ? Row->Production.Requirements : TArray<FResourceValue>();
    return !OutResources.IsEmpty();
}

int32 UProfessionData::GetBuildingSiegeRequiredDurationIncrease(int32 BuildingIndex) const
{
    const FBuildingSettings* Row = GetSettings(BuildingIndex);
    return Row ? Row->Upgrading.SiegeRequiredDurationIncrease : 0;
}

// --- Identity ------------------------------------------------------------------------------

ALocationBase* UProfessionData::GetLocationCallable() const
{
    return CachedLocation.Get();
}

UFamilyBase* UProfessionData::GetFamily() const
{
    // CachedLocation is set by Initialize, so before that call the family is null.
    const ALocationBase* Location = CachedLocation.Get();
    return Location ? Location->OwnerFamilyBase.Get() : nullptr;
}

bool UProfessionData::IsPlayerBuilding() const
{
    // Asks the owner directly and not CachedLocation, so it does not depend on Initialize. An
    // owner that is not a population center, or one without a family, counts as not belonging to
    // the player.
    const auto* Center = Cast<APopulationCenter>(GetOwner());
    const UFamilyBase* Family = IsLiveObject(Center) ? Center->OwnerFamilyBase.Get() : nullptr;
    return IsValid(Family) && Family->bIsPlayer;
}

// --- Modifiers -----------------------------------------------------------------------------

bool UProfessionData::AddModifier(EModifierEffectType InModifierEffectType, float InValue, int32 InDuration, UObject* InInvoker,
                                  EModifierInvokerType InInvokerType)
{
    const bool Added = Modifiers.AddModifier(InModifierEffectType, InValue, InDuration, InInvoker, InInvokerType);
    if (Added)
    {
        // The cached amounts were worked out without the new modifier, so they are cleared before
        // the production location is told to recalculate. A rejected modifier leaves them
        // standing.
        ResetCachedResources();
    }
    NotifyProductionLocation();
    return Added;
}

void UProfessionData::RemoveModifiers(UObject* InInvoker)
{
    Modifiers.RemoveModifiers(InInvoker);
    NotifyProductionLocation();
}

bool UProfessionData::AddResourceModifier(UResourceData* InResource, float InValue, int32 InDuration, UObject* InInvoker)
{
    return Modifiers.AddResourceModifier(InResource, InValue, InDuration, InInvoker);
}

void UProfessionData::RemoveModifiersOfType(EModifierEffectType InModifierEffectType, UObject* InInvoker)
{
    Modifiers.RemoveModifiersOfType(InModifierEffectType, InInvoker);
}

void UProfessionData::NotifyProductionLocation()
{
    if (AProductionLocation* Target = ResolveProductionLocation())
    {
        Target->OnValuesChanged();
    }
}

AProductionLocation* UProfessionData::ResolveProductionLocation() const
{
    // LoadSynchronous blocks until the asset is loaded, and the IsNull test avoids asking for a
    // path that was never set. A target that is being destroyed is returned as null.
    AProductionLocation* Target = ProductionLocation.IsNull() ? nullptr : ProductionLocation.LoadSynchronous();
    return IsLiveObject(Target) ? Target : nullptr;
}

float UProfessionData::GetTotalModifier(EModifierEffectType InType, UCharacterBase* InOverseer) const
{
    // Contributions are added, not multiplied: 0.1 from this component, 0.2 from the location and
    // 0.05 from the family give 0.35. Without a valid family the component's own value is the
    // whole result.
    float Total = Modifiers.GetMultiplier(InType);
    const ALocationBase* Location = CachedLocation.Get();
    const UFamilyBase* Family = Location ? Location->OwnerFamilyBase.Get() : nullptr;
    if (IsValid(Family))
    {
        // Location needs no test of its own here, because a valid Family can only have come from
        // it.
        Total += Location->Modifiers.GetMultiplier(InType) + Family->Modifiers.GetMultiplier(InType) + Family->GetModifierFromTraditions(InType);
        if (const AMapManager* Map = Location->MapManager.Get())
        {
            Total += Map->Modifiers.GetMultiplier(InType);
        }
        const ATessaron_GameState* State = Tessaron_GameState.Get();
        // Without a game state the month is -1, a value no real month should match, so entries
        // limited to certain months drop out while the others still count.
        const int32 Month = State ? State->Months : -1;
        for (const UTraditionData* Tradition : Family->Traditions)
        {
            // A null tradition yields an empty list, so the loop body is skipped for it.
            for (const FTraditionProfessionModifier& Entry : Tradition ? Tradition->ProfessionModifiers : TArray<FTraditionProfessionModifier>())
            {
                const bool InSeason = !Entry.UseMonths || Entry.Months.Contains(Month);
                // The path is compared with that of this object's exact class, so an entry naming
                // a parent class does not match. Comparing paths also avoids loading the class the
                // entry refers to.
                if (Entry.Type == InType && InSeason && Entry.ProfessionData.ToSoftObjectPath() == FSoftObjectPath(GetClass()))
                {
                    Total += Entry.Value;
                }
            }
        }
    }
    return Total;
}

float UProfessionData::GetTotalResourceModifier(UResourceData* InResource) const
{
    float Total = Modifiers.GetResourceMultiplier(InResource);
    if (const ALocationBase* Location = CachedLocation.Get())
    {
        // Location and map modifiers count here even when the location has no family, unlike in
        // GetTotalModifier.
        Total += Location->Modifiers.GetResourceMultiplier(InResource);
        if (const UFamilyBase* Family = Location->OwnerFamilyBase.Get())
        {
            Total += Family->Modifiers.GetResourceMultiplier(InResource);
        }
        if (const AMapManager* Map = Location->MapManager.Get())
        {
            Total += Map->Modifiers.GetResourceMultiplier(InResource);
        }
    }
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    // The difficulty adjustment goes to everything that is not the player's, including locations
    // without an owner family.
    if (State && !IsPlayerBuilding())
    {
        if (State->Difficulty == ETessaronDifficulty::Normal)
        {
            // The setting is a factor while Total is a sum of bonuses, so 1 is taken off first: a
            // factor of 1.25 adds 0.25, and a factor of 1 changes nothing.
            Total += State->MediumDifficultyProductionMultiplier - 1.f;
        }
        else if (State->Difficulty == ETessaronDifficulty::Hard)
        {
            Total += State->HardDifficultyProductionMultiplier - 1.f;
        }
    }
    return Total;
}

// --- Change notification and life cycle ----------------------------------------------------

void UProfessionData::OnValuesChanged(bool UpdateLocation)
{
    // The order matters to listeners: the building actor and, if asked for, the location are
    // brought up to date before the broadcast, so handlers read the new state.
    UpdateBuilding();
    if (ALocationBase* Location = CachedLocation.Get(); UpdateLocation && Location)
    {
        Location->OnValuesChanged();
    }
    ValuesChanged.Broadcast();
}

void UProfessionData::ResetCachedResources()
{
    for (FResourceValue& Entry : CachedResources)
    {
        // Entries are blanked in place and the array keeps its length, so positions in it remain
        // valid.
        Entry = FResourceValue();
    }
}

void UProfessionData::ResetCachedValues()
{
    // Clears both this component's amounts and those the location holds. Call it before
    // OnValuesChanged, otherwise the refresh could read the old amounts.
    ResetCachedResources();
    if (ALocationBase* Location = CachedLocation.Get())
    {
        Location->InvalidateResourceCaches();
    }
}

void UProfessionData::UpdateBuilding()
{
    if (ABuildingBase* Building = BuildingBase.Get(); IsLiveObject(Building))
    {
        Building->RefreshBuilding();
    }
}

void UProfessionData::SetBuildingBase(ABuildingBase* Building)
{
    // The reference is stored even when Building is null, which detaches the previous one. The new
    // building is handed CachedLocation, so Initialize has to run first or it receives a null
    // location.
    BuildingBase = Building;
    if (IsLiveObject(Building))
    {
        Building->InitializeBuilding(CachedLocation.Get(), this);
    }
}

void UProfessionData::Initialize(ATessaron_GameState* GameState)
{
    // The game state and location are stored before anything else because the steps below, and the
    // methods they call, read them.
    Tessaron_GameState = GameState;
    ALocationBase* Location = Cast<ALocationBase>(GetOwner());
    CachedLocation = Location;

    // The cache has to be complete before the sort and the built list below, since both read rows
    // through GetSettings.
    CachedSettings.Empty();
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        const FDataTableRowHandle& Handle = Buildings[Index];
        const FBuildingSettings* Row = Handle.DataTable ? Handle.DataTable->FindRow<FBuildingSettings>(Handle.RowName, SettingsContext, false) : nullptr;
        if (Row)
        {
            CachedSettings.Add(*Row);
            continue;
        }
        // A marker keeps the later rows at their own index.
        FBuildingSettings& Missing = CachedSettings.AddDefaulted_GetRef();
        Missing.IsMissing = true;
        if (Location)
        {
            Location->ReportContentError(FString::Printf("Building row %s of %s in %s is missing from its table", *Handle.RowName.ToString(),
                                                         *GetName(), *Location->GetName()));
        }
    }

    Character = nullptr;
    const int32 Today = GameState ? GameState->GetTotalDays() : 0;
    // Both dates start 360 days before today. Without a game state today counts as 0, so they
    // become -360.
    WorkEfficiencyChangedDate = Confirmed_WorkEfficiencyChangedDate = Today - 360;
    Confirmed_Population = Population;
    Confirmed_WorkEfficiency = GetEfficiencyBonus(-1);

    SortedBuildings.Empty();
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        SortedBuildings.Add(Index);
    }
    // Sorts indices, not rows, with the highest priority first. The stable sort keeps list order
    // among equals: priorities 5, 9, 5 give the order 1, 0, 2.
    std::stable_sort(SortedBuildings.begin(), SortedBuildings.end(),
                     [this](int32 A, int32 B) { return GetBuildingUIPriority(A) > GetBuildingUIPriority(B); });

    // Rebuilt from scratch in ascending index order. A building gets in through its row's
    // StartBuilt flag or through StartBuiltIDs, and being in both still adds it once.
    BuiltBuildings.Empty();
    for (int32 Index = 0; Index < Buildings.Num(); ++Index)
    {
        const FBuildingSettings* Row = GetSettings(Index);
        const FName ID = Buildings[Index].RowName;
        const bool Listed = StartBuiltIDs.ContainsByPredicate([ID](const FBuildingRequirement& Entry) { return Entry.BuildingRequirement == ID; });
        if ((Row && Row->StartBuilt) || Listed)
        {
            BuiltBuildings.Add(Index);
        }
    }
    for (const int32 Built : BuiltBuildings)
    {
        if (Location)
        {
            Location->AddBuiltBuildingID(GetBuildingID(Built));
        }
        // Start-up selects a building that is not producing already (a restored selection).
        if (HasProduction(Built) && !ActiveBuildings.Contains(Built))
        {
            SelectProduction(Built);
        }
    }

    // Has to run before SelectedWorkEffort is used below, so that a tier list that has since
    // become shorter cannot leave it out of range.
    ClampSavedTiers();
    if (WorkEffortData)
    {
        // Tier 0 and tiers without an entry in UnlockWorkEffort are never locked. The check reads
        // BuiltBuildings, so it must follow the loop that fills it.
        const bool Locked = SelectedWorkEffort > 0 && UnlockWorkEffort.IsValidIndex(SelectedWorkEffort) &&
                            !HasBuildingBeenBuiltByName(UnlockWorkEffort[SelectedWorkEffort].BuildingRequirement);
        const AStrategyPlayerController* Controller = GameState ? GameState->StrategyPlayerController.Get() : nullptr;
        if (!Locked || (Controller && Controller->ShowCheatMenu))
        {
            ApplyWorkEffortTier(SelectedWorkEffort);
        }
    }

    if (const int32 Dropped = Modifiers.Initialize(); Dropped > 0 && Location)
    {
        Location->ReportContentError(FString::Printf("FixModifiers Error! %s dropped %d resource modifiers whose resource no longer loads",
                                                     *GetName(), Dropped));
    }
    NewBuildings.Empty();
    // The hook comes after the lists, tiers and modifiers are set up, so an override can rely on
    // them, and before the refresh, so the building shows what the override changed.
    OnInitialize();
    UpdateBuilding();
}

void UProfessionData::ClampSavedTiers()
{
    const ALocationBase* Location = CachedLocation.Get();
    const auto Report = [this, Location](const FString& Problem) {
        if (Location)
        {
            Location->ReportContentError(FString::Printf("%s of %s %s", *GetName(), *Location->GetName(), *Problem));
        }
    };
    // Happiness reads a wage tier: without one the slot is paid nothing and gets nothing for it.
    if (HappinessResources.IsEmpty())
    {
        // With no tiers there is no valid index to clamp to, since the upper bound would be -1, so
        // the selected tier is left alone. The gap is reported unless the unlocked maximum
        // population is 0.
        if (GetUnlockedMaxPopulation() != 0)
        {
            Report("has no wage tier");
        }
    }
    else if (!HappinessResources.IsValidIndex(SelectedHappinessTier))
    {
        // Reported before clamping so the message shows the saved value. With 3 tiers, a saved 5
        // becomes 2 and a saved -1 becomes 0.
        Report(FString::Printf("had wage tier %d of %d", SelectedHappinessTier, HappinessResources.Num()));
        SelectedHappinessTier = std::clamp(SelectedHappinessTier, 0, HappinessResources.Num() - 1);
    }
    const int32 Efforts = WorkEffortData ? WorkEffortData->WorkEffortDatas.Num() : 0;
    if (Efforts > 0 && !WorkEffortData->WorkEffortDatas.IsValidIndex(SelectedWorkEffort))
    {
        Report(FString::Printf("had work effort %d of %d", SelectedWorkEffort, Efforts));
        SelectedWorkEffort = std::clamp(SelectedWorkEffort, 0, Efforts - 1);
    }
}

void UProfessionData::OnRestored()
{
    if (const int32 Dropped = Modifiers.Initialize(); Dropped > 0)
    {
        // Uses the owner because CachedLocation is only filled by Initialize, which need not have
        // run at this point.
        if (const ALocationBase* Location = Cast<ALocationBase>(GetOwner()))
        {
            Location->ReportContentError(FString::Printf("FixModifiers Error! %s dropped %d resource modifiers whose resource no longer loads",
                                                         *GetName(), Dropped));
        }
    }
    // Rows removed from content since the save: their indices are gone.
    for (TArray<int32>* Indices : {&BuiltBuildings, &ActiveBuildings, &SortedBuildings, &NewBuildings})
    {
        KeepIndicesBelow(*Indices, Buildings.Num());
    }
    if (!IsUpdating)
    {
        return;
    }
    // Checked after the lists are trimmed. A null row means the index is out of range or its row
    // is gone from the table, and either one cancels the construction.
    const FBuildingSettings* Row = GetSettings(UpdatingBuilding);
    if (!Row)
    {
        // A construction of a row that is gone could never finish and would hold the slot.
        IsUpdating = false;
        UpdatingBuilding = -1;
        BuildingTimeLeft = 0;
        return;
    }
    // Shortens the wait if the row now asks for less time, but never lengthens it: 10 left against
    // a work time of 6 becomes 6, while 4 stays 4.
    BuildingTimeLeft = std::min(BuildingTimeLeft, Row->Upgrading.BuildingWorkTime.Value);
}

void UProfessionData::OnInitialize_Implementation()
{
}

void UProfessionData::OnUnlocked_Implementation()
{
}

void UProfessionData::OnLocked_Implementation()
{
}

// --- Unlocks and work effort ---------------------------------------------------------------

void UProfessionData::SetHasBeenUnlocked(bool InHasBeenUnlocked)
{
    // Setting the same state again does nothing, so the hooks and notifications run once for each
    // real change.
    if (InHasBeenUnlocked == HasBeenUnlocked)
    {
        return;
    }
    // The flag changes before the hooks run, so OnUnlocked, OnLocked and the unlock checks already
    // see the new state.
    HasBeenUnlocked = InHasBeenUnlocked;
    if (InHasBeenUnlocked)
    {
        OnUnlocked();
        for (int32 Index = 0; Index < Buildings.Num(); ++Index)
        {
            if (CanBeUnlocked(Index, false, false, false))
            {
                MarkBuildingNew(Index);
            }
        }
    }
    else
    {
        // The character is removed before OnLocked, so an override finds the position already
        // vacated.
        RemoveCharacter();
        OnLocked();
    }
    if (ALocationBase* Location = CachedLocation.Get())
    {
        Location->RequestDeferredWork(ELocationFlags::RefreshGridBuildings);
    }
    OnValuesChanged(true);
}

bool UProfessionData::CanSelectWorkEffort(int32 WorkEffortIndex) const
{
    // Tier 0 is open to everyone, and an index outside UnlockWorkEffort counts as having no
    // requirement.
    if (WorkEffortIndex == 0 || !UnlockWorkEffort.IsValidIndex(WorkEffortIndex))
    {
        return true;
    }
    return HasBuildingBeenBuiltByName(UnlockWorkEffort[WorkEffortIndex].BuildingRequirement);
}

void UProfessionData::SetSelectedWorkEffort(int32 WorkEffortIndex)
{
    if (!WorkEffortData || WorkEffortData->WorkEffortDatas.IsEmpty())
    {
        return;
    }
    // A locked tier is silently ignored unless the cheat menu is showing; without a game state or
    // controller the lock holds.
    if (WorkEffortIndex != 0 && !CanSelectWorkEffort(WorkEffortIndex))
    {
        const ATessaron_GameState* State = Tessaron_GameState.Get();
        const AStrategyPlayerController* Controller = State ? State->StrategyPlayerController.Get() : nullptr;
        if (!Controller || !Controller->ShowCheatMenu)
        {
            return;
        }
    }
    ApplyWorkEffortTier(WorkEffortIndex);
}

void UProfessionData::ApplyWorkEffortTier(int32 Tier)
{
    if (!WorkEffortData || WorkEffortData->WorkEffortDatas.IsEmpty())
    {
        return;
    }
    // Both multipliers are copied from the tier, so changing SelectedWorkEffort elsewhere would
    // leave them out of date. The clamp relies on the empty check above, since an empty list would
    // put the upper bound below the lower one.
    SelectedWorkEffort = std::clamp(Tier, 0, WorkEffortData->WorkEffortDatas.Num() - 1);
    const FWorkEffortTier& Selected = WorkEffortData->WorkEffortDatas[SelectedWorkEffort];
    WorkEffortMultiplier = Selected.WorkMultiplier;
    HappinessMultiplierFromWorkEffort = Selected.HappinessMultiplier;
    // Clearing comes first so that whatever recalculates on the notification works with the new
    // multipliers.
    ResetCachedValues();
    OnValuesChanged(true);
}

int32 UProfessionData::GetMaxWorkEffort() const
{
    // Gives the highest index, not the number of tiers: 4 tiers return 3. Without a data asset the
    // result is 0, the same as with a single tier.
    return WorkEffortData ? WorkEffortData->WorkEffortDatas.Num() - 1 : 0;
}

// --- The castle ----------------------------------------------------------------------------

UCastleData::UCastleData()
{
    ResourceProductionPriority = 1000;
}

FText UCastleData::GetTitle() const
{
    // Walks backwards so the last entry in BuiltBuildings that is listed in Castles supplies the
    // title. If entries 0, 2 and 5 are built and 0 and 2 are castles, building 2 gives the name.
    // With no match the plain Title is used.
    for (int32 Index = BuiltBuildings.Num() - 1; Index >= 0; --Index)
    {
        const int32 Built = BuiltBuildings[Index];
        const FName ID = GetBuildingID(Built);
        const FBuildingSettings* Row = GetSettings(Built);
        if (Row && Castles.ContainsByPredicate([ID](const FDataTableRowHandle& Handle) { return Handle.RowName == ID; }))
        {
            return Row->Upgrading.UpgradeName.Text;
        }
    }
    return Title.Text;
}

UCastleData* UCastleData::FindCastleBelongingToFamily(UObject* WorldContextObject, UFamilyData* InFamily)
{
    UWorld* World = IsValid(WorldContextObject) ? WorldContextObject->GetWorld() : nullptr;
    if (!World || !InFamily)
    {
        return nullptr;
    }
    // Goes through the world's actors and their components until the first match, so the cost
    // grows with the number of actors; keep the result rather than calling this often.
    for (AActor* Actor : World->GetActors())
    {
        if (!IsLiveObject(Actor) || Actor->IsActorBeingDestroyed())
        {
            continue;
        }
        TArray<UCastleData*> Castles;
        Actor->GetComponents(Castles);
        for (UCastleData* Castle : Castles)
        {
            // Relies on the location stored by Initialize, so a castle that has not been
            // initialized is passed over, as is one whose location is not a population center.
            const auto* Center = Cast<APopulationCenter>(Castle->CachedLocation.Get());
            if (!Castle->IsBeingDestroyed() && Center && Center->OwnerFamily == InFamily)
            {
                return Castle;
            }
        }
    }
    return nullptr;
}
