/*
 * Runs the inhabitants of a centre: their limits, their spread over the building slots, growth,
 * happiness, a log and monthly reports. On a new day the slots consume their needs, happiness
 * follows from that, and growth may then change the population through SetPopulation.
 * SetPopulation is the full route, with events, distribution and log; some limit checks clamp
 * Population directly. While the Busy flag is set, OnValuesChanged leaves the maximum alone and
 * the city grid is not refreshed, which shields the set-up steps from each other.
 */
#include "Characters/CharacterBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/LocationBase.h"
#include "Locations/PopulationGrowth.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Locations/StartingOwnerPick.h"
#include "Locations/WorkEffortData.h"
#include "Strategy/AchievementSettings.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

#include <algorithm>

namespace
{
bool IsLiveSlot(const UProfessionData* Slot)
{
    return IsValid(Slot) && !Slot->IsPendingKill() && !Slot->IsBeingDestroyed();
}

// One inhabitant is never worth less than one growth point: a smaller need would loop for ever.
int32 AtLeastOne(int32 Needed)
{
    return std::max(Needed, 1);
}
} // namespace

// --- Limits ------------------------------------------------------------------------------------

int32 APopulationCenter::GetMaxPopulationPlusMaxOverpopulation() const
{
    // Upper limit used by SetPopulation and by growth: MaxPopulation bounded by
    // AbsoluteMaxPopulation, or 1 when MaxPopulation is below 1.
    return MaxPopulation < 1 ? 1 : std::min(MaxPopulation, AbsoluteMaxPopulation);
}

// Adds up what the slots contribute, with 5 as the least result: no buildings or a sum of 4 give
// 5. A sum of 12 under an absolute limit of 10 gives 10.
int32 APopulationCenter::CalculateMaxPopulation() const
{
    if (Buildings.IsEmpty())
    {
        return 5;
    }
    int32 Sum = 0;
    for (const UProfessionData* Slot : Buildings)
    {
        Sum += Slot ? Slot->GetFiefdomMaxPopulationIncreaseFromProfession() : 0;
    }
    return Sum <= 4 ? 5 : std::min(Sum, AbsoluteMaxPopulation);
}

void APopulationCenter::SetMaxPopulation(int32 InMaxPopulation, bool UpdateGrid)
{
    // The lower bound is MinPopulation, but at least 1. With a minimum of 3, a request for 2
    // becomes 3.
    const int32 Lower = MinPopulation <= 1 ? 1 : MinPopulation;
    const int32 NewMax = InMaxPopulation < Lower ? Lower : std::min(InMaxPopulation, AbsoluteMaxPopulation);
    // OnValuesChanged comes here on each change outside set-up, so an unchanged maximum must cost
    // nothing and leave the buildings alone.
    if (NewMax == MaxPopulation)
    {
        return;
    }
    MaxPopulation = NewMax;
    // People above the new limit vanish here without event, log entry or redistribution; those
    // belong to SetPopulation.
    Population = std::clamp(Population, 0, GetMaxPopulationPlusMaxOverpopulation());
    if (UpdateGrid)
    {
        RequestDeferredWork(ELocationFlags::RefreshGrid);
    }
    for (UProfessionData* Slot : Buildings)
    {
        if (Slot)
        {
            Slot->UpdateBuilding();
        }
    }
}

// Returns true if the number changed. UpdateGrid false leaves out the change notice, the grid
// refresh and the happiness recalculation, so such a caller has to see to them.
bool APopulationCenter::SetPopulation(int32 InPopulation, bool UpdateGrid)
{
    // The floor wins over the cap.
    const int32 NewPopulation = InPopulation < MinPopulation ? MinPopulation : std::min(InPopulation, GetMaxPopulationPlusMaxOverpopulation());
    if (NewPopulation == Population)
    {
        // An unchanged number is still offered to the log, which ignores it if its newest entry
        // already shows the same value.
        AddPopulationLogEntry(NewPopulation);
        return false;
    }
    // Kept because the direction and size of the change are needed for the events, counters and
    // achievement before Population is overwritten.
    const int32 Old = Population;
    ATessaron_GameState* State = Tessaron_GameState.Get();
    UFamilyBase* Family = GetLiveOwnerFamily();
    if (UTessaron_GameInstance* Instance = GameInstance.Get(); Instance && State && Family)
    {
        Instance->AddSystemEvent(NewPopulation > Old ? State->PopulationGrowthEvents : State->PopulationShrinkEvents, Family->HeadOfFamily.Get(),
                                 Cast<AFiefdom>(this));
    }
    (NewPopulation > Old ? PopulationGained : PopulationLost) += std::abs(NewPopulation - Old);
    if (IsOwnedByPlayer() && NewPopulation > Old)
    {
        if (auto* Controller = Cast<AStrategyPlayerController>(StrategyController.Get()))
        {
            Controller->HandleAchivementProgress("PopulationGain", NewPopulation - Old, UAchievementSettings::Get_BIGGER_THAN_TESSARON_Requirement(this),
                                                 "BIGGER_THAN_TESSARON");
        }
    }
    Population = NewPopulation;
    DistributePopulation(NewPopulation);
    if (UpdateGrid)
    {
        OnValuesChanged();
        RequestDeferredWork(ELocationFlags::RefreshGrid);
        RecalculateLocationHappiness();
    }
    // Logged after the distribution, because the entry records the population of the slots.
    AddPopulationLogEntry(NewPopulation);
    return true;
}

// Brings the sum of the slot populations to InPopulation as far as the slots allow. Slots with a
// negative GetMaxPopulation are served first, both when people leave and when they are added. The
// arithmetic relies on the slot's SetPopulation returning the signed change it made. People for
// whom no slot has room stay unassigned.
void APopulationCenter::DistributePopulation(int32 InPopulation)
{
    int32 Total = 0;
    for (const UProfessionData* Slot : Buildings)
    {
        Total += IsLiveSlot(Slot) ? Slot->Population : 0;
    }
    for (UProfessionData* Slot : Buildings)
    {
        // Locked or idle slots are emptied first. Taking their people out of Total turns them into
        // a shortage that the working slots can fill below.
        if (IsLiveSlot(Slot) && Slot->Population != 0 && (!Slot->HasBeenUnlocked || !Slot->IsWorking()))
        {
            Total -= Slot->Population;
            Slot->SetPopulation(0, false, true);
        }
    }
    if (Total > InPopulation)
    {
        int32 Excess = Total - InPopulation;
        for (UProfessionData* Slot : Buildings)
        {
            if (Excess > 0 && IsLiveSlot(Slot) && Slot->IsWorking() && Slot->GetMaxPopulation() < 0)
            {
                Excess += Slot->SetPopulation(Slot->Population - Excess, false, true);
            }
        }
        for (UProfessionData* Slot : Buildings)
        {
            if (Excess > 0 && IsLiveSlot(Slot))
            {
                // With an excess of 3, a slot of 2 people goes to 0 and returns -2, which leaves 1
                // for the next slot.
                Excess += Slot->SetPopulation(std::max(Slot->Population - Excess, 0), false, true);
            }
        }
    }
    else if (Total < InPopulation)
    {
        int32 Shortage = InPopulation - Total;
        // The opposite of the emptying condition above, so that nobody is put back into a slot
        // that was just cleared.
        const auto Takes = [](const UProfessionData* Slot) { return IsLiveSlot(Slot) && Slot->HasBeenUnlocked && Slot->IsWorking(); };
        for (UProfessionData* Slot : Buildings)
        {
            if (Shortage > 0 && Takes(Slot) && Slot->GetMaxPopulation() < 0)
            {
                Shortage -= Slot->SetPopulation(Slot->Population + Shortage, false, true);
            }
        }
        for (UProfessionData* Slot : Buildings)
        {
            if (Shortage >= 1 && Takes(Slot))
            {
                Shortage -= Slot->SetPopulation(Slot->Population + Shortage, false, true);
            }
        }
    }
}

// --- Growth ------------------------------------------------------------------------------------

int32 APopulationCenter::CalculateMaxGrowth() const
{
    // Yields the growth points one more inhabitant costs. With 10 people, 20 points per head and a
    // base of 100 the need is 300; modifiers adding up to -0.25 lower it to 225.
    const UPopulationGrowth* Settings = UPopulationGrowth::GetPopulationGrowth(nullptr);
    const UFamilyBase* Family = GetLiveOwnerFamily();
    // Without an owner family nothing modifies the need.
    const float Modifier = Family ? Family->Modifiers.GetMultiplier(EModifierEffectType::PopulationGrowthNeeded) +
                                        Family->GetModifierFromTraditions(EModifierEffectType::PopulationGrowthNeeded) +
                                        Family->GetModifierFromRank(EModifierEffectType::PopulationGrowthNeeded)
                                  : 0.f;
    return FMath::TruncToInt(static_cast<float>(Population * Settings->PerPopulationMaxGrowth + Settings->BaseMaxGrowth) * (1.f + Modifier));
}

// Sums the slots' growth, then turns stored points into gained or lost inhabitants. With
// UpdateGrowth false it stops after refreshing LatestPopulationGrowth. The steps are counted in
// Pop and handed to SetPopulation once, so events and log see a single change.
void APopulationCenter::UpdatePopulationGrowth(bool UpdateGrowth)
{
    const UPopulationGrowth* Settings = UPopulationGrowth::GetPopulationGrowth(nullptr);
    const int32 Needed = AtLeastOne(CalculateMaxGrowth());
    int32 Pop = Population;
    int32 Growth = 0;
    for (UProfessionData* Slot : Buildings)
    {
        Growth += Slot ? Slot->UpdateProfessionGrowth(Settings) : 0;
    }
    LatestPopulationGrowth = Growth;
    if (!UpdateGrowth)
    {
        return;
    }
    const int32 Cap = GetMaxPopulationPlusMaxOverpopulation();
    if (Growth > 0)
    {
        // Example with a need of 100, 80 points stored, a growth of 50 and a restart share of
        // 0.25: 130 reaches the need, one inhabitant is added, 30 points remain and the store
        // restarts at 25. The next round gives 55 and stops.
        while (Growth > 0)
        {
            CurrentPopulationGrowth += Growth;
            if (CurrentPopulationGrowth < Needed)
            {
                break;
            }
            // At the cap the store is held full and the surplus is dropped, so growth resumes at
            // once when room appears.
            if (Population == Cap || Pop >= Cap)
            {
                CurrentPopulationGrowth = Needed;
                break;
            }
            Growth = CurrentPopulationGrowth - Needed;
            ++Pop;
            // CalculateMaxGrowth reads Population, which does not change until SetPopulation
            // below, so it yields the same need in each round.
            CurrentPopulationGrowth = FMath::TruncToInt(static_cast<float>(AtLeastOne(CalculateMaxGrowth())) * GrowthPercentageAfterPopulationIncrease);
        }
    }
    else if (Growth < 0)
    {
        // Example with a need of 100, 20 points stored, a growth of -50 and a restart share of
        // 0.75: the store falls to -30, one inhabitant is lost and the store restarts at 75. The
        // remaining -30 leaves 45 and the loop stops. A store of exactly 0 costs an inhabitant
        // too.
        while (Growth < 0)
        {
            CurrentPopulationGrowth += Growth;
            if (CurrentPopulationGrowth > 0)
            {
                break;
            }
            Growth = CurrentPopulationGrowth;
            --Pop;
            CurrentPopulationGrowth = FMath::TruncToInt(static_cast<float>(Needed) * GrowthPercentageAfterPopulationDrop);
            // Below nothing no further loss can be stored.
            if (Pop <= 0)
            {
                break;
            }
        }
    }
    SetPopulation(Pop, true);
    // Needed besides SetPopulation, which sends no notice when the number stays the same although
    // the stored growth may have moved.
    OnValuesChanged();
}

// --- Happiness ---------------------------------------------------------------------------------

void APopulationCenter::UpdateHappiness()
{
    // Sorts a copy, so Buildings keeps its own order. Slots with a higher HappinessPriority
    // consume first and so have first access to scarce stocks.
    TArray<UProfessionData*> Sorted = Buildings;
    std::stable_sort(Sorted.begin(), Sorted.end(),
                     [](const UProfessionData* A, const UProfessionData* B) { return A && B && A->HappinessPriority > B->HappinessPriority; });
    // Consumption is measured as the difference from this snapshot, so it has to be taken before
    // the first slot consumes.
    const TArray<FResourceValue> Before = Resources;
    for (UProfessionData* Slot : Sorted)
    {
        if (IsLiveSlot(Slot))
        {
            Slot->ConsumeDailyNeeds(this, Slot->Population, Slot->HadFoodResourcesMultiplier, Slot->HadHappinessResourcesMultiplier, true);
        }
    }
    ConsumedResources.SetNum(Resources.Num());
    for (int32 Index = 0; Index < Resources.Num(); ++Index)
    {
        ConsumedResources[Index].Resource = Resources[Index].Resource;
        // Adds to what earlier calls recorded: a stock falling from 500 to 320 adds 180. A stock
        // that rose counts as 0 instead of reducing the record.
        ConsumedResources[Index].Value += std::max(Before[Index].Value - Resources[Index].Value, 0);
    }
}

void APopulationCenter::RecalculateLocationHappiness()
{
    // Happiness is the average over the slots, weighted by people and HappinessMultiplier. Ten
    // people at 60 with multiplier 1 and thirty at 40 with multiplier 2 give 300000 / 7000, cut to
    // 42. The sums are 64-bit because the products grow quickly.
    int64 Total = 0;
    int64 Sum = 0;
    for (UProfessionData* Slot : Buildings)
    {
        if (!IsLiveSlot(Slot))
        {
            continue;
        }
        Slot->UpdateProfessionHappiness();
        const float People = static_cast<float>(Slot->Population);
        const int32 Weight = FMath::TruncToInt(People * Slot->HappinessMultiplier * 100.f);
        if (Weight > 0)
        {
            Total += Weight;
            const int32 Contribution = FMath::TruncToInt(static_cast<float>(Slot->Happiness) * Slot->HappinessMultiplier * (People * 100.f));
            // A negative contribution counts as 0, but its weight stays in Total and still pulls
            // the average down.
            Sum += Contribution > 0 ? Contribution : 0;
        }
    }
    Happiness = Total > 0 ? static_cast<int32>(Sum / Total) : 0;
}

// --- Log ---------------------------------------------------------------------------------------

void APopulationCenter::AddPopulationLogEntry(int32 Value)
{
    // The newest entry is at position 0, and a value equal to it is not logged again.
    if (!PopulationLog.IsEmpty() && PopulationLog[0].Population == Value)
    {
        return;
    }
    FPopulationLog Entry;
    Entry.Population = Value;
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    const ATessaron_EventManager* Events = State ? State->EventManager.Get() : nullptr;
    Entry.WasEventActive = Events && Events->GetNumActiveEvents() > 0;
    Entry.WasConflictActive = State && Cast<AConflictResolutionState>(State->GetCurrentState()) != nullptr;
    for (const UProfessionData* Slot : Buildings)
    {
        if (Slot && Slot->Population != 0)
        {
            Entry.Professions.Add(FProfessionLog{TSoftClassPtr<UProfessionData>(Slot->GetClass()), Slot->Population, Slot->GetHappinessLevel() - 3});
        }
    }
    // Inserting at the front lets the trimming below cut off the oldest entries.
    PopulationLog.Insert(Entry, 0);
    if (PopulationLog.Num() > MaxPopulationLogSize)
    {
        // The lower bound of 0 keeps a negative limit from being used as a size.
        PopulationLog.SetNum(std::max(MaxPopulationLogSize, 0));
    }
}

// --- Life cycle --------------------------------------------------------------------------------

void APopulationCenter::OnMonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!IsPlayer || !State || !Instance)
    {
        return;
    }
    const FString Months = FString::Printf("%d", State->TotalMonths);
    // The month that ended sets the divisor: its days, not a fixed thirty.
    const int32 Count = std::max(UDaySettings::GetNumberOfMonths(this), 1);
    // Adding Count before the remainder wraps the first month back to the last: with 12 months,
    // Months 0 gives index 11. The minimum of 1 protects the division by Days.
    const int32 Days = std::max(UDaySettings::GetDaysInMonth(this, (State->Months - 1 + Count) % Count), 1);
    TArray<UResourceData*> Listed;
    GetResources(Listed, false, true);
    for (UResourceData* Resource : Listed)
    {
        // Turns a month's sum into a daily figure, still in hundredths, by integer division: 950
        // over 30 days gives 31. An entry of another resource yields 0.
        const auto PerDay = [Resource, Days](const TArray<FResourceValue>& List) {
            const int32 Index = CheckedResourceIndex(Resource, List);
            return List[Index].Resource == Resource ? List[Index].Value / Days : 0;
        };
        const int32 Produced = PerDay(AvgProduction);
        const int32 Consumed = PerDay(AvgConsumption);
        const int32 Inflow = PerDay(AvgTradeInflow);
        const int32 Outflow = PerDay(AvgTradeOutflow);
        const int32 Tax = PerDay(AvgTax);
        const int32 Stock = Resources[CheckedResourceIndex(Resource, Resources)].Resource == Resource ? Resources[Resource->Index].Value : 0;
        // The balance in cm8 is built from the already rounded daily figures, so it agrees with
        // the other values sent. These stay in hundredths, whereas the stock is sent in whole
        // units.
        const TMap<FString, FString> Attributes = {
            {"cd2", Months},
            {"cd5", FiefdomID},
            {"cm6", FString::Printf("%d", Produced)},
            {"cm7", FString::Printf("%d", Consumed)},
            {"cm8", FString::Printf("%d", Inflow + Produced - Tax - Outflow - Consumed)},
            {"cm9", FString::Printf("%d", Inflow)},
            {"cm10", FString::Printf("%d", Outflow)},
            {"cm11", FString::Printf("%d", Tax)},
        };
        Instance->RecordStructuredEventWithValue("MonthlyResource", Resource->GetTitle().ToString(), FString(),
                                                 FMath::TruncToInt(static_cast<float>(Stock) * 0.01f), Attributes);
    }
    // The sums are cleared after the report has read them, so the next month starts from zero.
    ResetAvgResources();
    // The trade and tax sums are month sums as well.
    for (TArray<FResourceValue>* List : {&AvgTradeInflow, &AvgTradeOutflow, &AvgTax})
    {
        for (FResourceValue& Entry : *List)
        {
            Entry.Value = 0;
        }
    }
    ++MonthlyReports;
    Instance->RecordStructuredEvent("Population", "Monthly", FString(),
                                    {{"cd2", Months}, {"cd3", FString::Printf("%d", Population)}, {"cd5", FiefdomID}});
}

// Requests Busy before the other steps and clears it when set-up is complete. AddUniqueDynamic
// keeps a repeated call from binding the month handler twice.
void APopulationCenter::Initialize(AMapManager* InMapManager)
{
    Super::Initialize(InMapManager);
    RequestDeferredWork(ELocationFlags::Busy);
    if (ATessaron_GameState* State = Tessaron_GameState.Get())
    {
        State->OnMonthChanged.AddUniqueDynamic(this, &APopulationCenter::OnMonthChanged);
    }
    if (UPopulationGrowth::GetPopulationGrowth(nullptr)->PopulationGrowthPerHappinessLevel.Num() < 2)
    {
        ReportContentError("PopulationGrowthPerHappinessLevel needs at least two happiness levels");
    }
    RecalculateLocationHappiness();
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    // When a game is being loaded, the existing population is just spread over the slots. The
    // new-game set-up is skipped, as it would overwrite owner and stored growth.
    if (Instance && Instance->IsLoading())
    {
        DistributePopulation(Population);
        LocationFlags &= ~ELocationFlags::Busy;
        return;
    }
    InitializeNewGame();
}

// The order matters: the maximum is set before the population is clamped to it, the owner before
// production locations are claimed, and people are distributed before consumption, which uses the
// population of the slots.
void APopulationCenter::InitializeNewGame()
{
    SetMaxPopulation(CalculateMaxPopulation(), false);
    Population = std::clamp(Population, 0, GetMaxPopulationPlusMaxOverpopulation());
    const UPopulationGrowth* Settings = UPopulationGrowth::GetPopulationGrowth(nullptr);
    // Growth starts half full: 10 people at 20 points each and a base of 100 give 150. Modifiers
    // are not applied here.
    CurrentPopulationGrowth = (Settings->PerPopulationMaxGrowth * Population + Settings->BaseMaxGrowth) / 2;
    UFamilyData* Owner = OwnerFamily;
    // A random owner is drawn only if none was set in advance and a game instance exists.
    if (UTessaron_GameInstance* Instance = GetOwningGameInstance(); !Owner && Instance)
    {
        // Owned centres start first, so the pick never takes a family that has a centre already.
        Owner = StartingOwnerPick::Draw(*Instance, FMath::Rand());
    }
    // Cleared first, so that the owner's whole set-up runs.
    OwnerFamily = nullptr;
    SetOwnerFamily(Owner);
    ClaimProductionLocations(false);
    DistributePopulation(Population);
    UpdateHappiness();
    RecalculateLocationHappiness();
    UpdatePopulationGrowth(true);
    RequestDeferredWork(ELocationFlags::UpdateWidget);
    // Cleared last, so that changes during the steps above do not recalculate the maximum.
    LocationFlags &= ~ELocationFlags::Busy;
    SetActorTickEnabled(true);
}

// Rebuilds derived values after a restore: the link from production locations to this fiefdom,
// work effort, happiness and the latest growth figure. Nothing is consumed here and no growth is
// turned into inhabitants.
void APopulationCenter::OnRestored()
{
    Super::OnRestored();
    LocationFlags &= ~ELocationFlags::Busy;
    SetActorTickEnabled(true);
    const UPopulationGrowth* Settings = UPopulationGrowth::GetPopulationGrowth(nullptr);
    int32 Growth = 0;
    for (UProfessionData* Slot : Buildings)
    {
        if (!Slot)
        {
            continue;
        }
        if (auto* Fiefdom = Cast<AFiefdom>(this); Fiefdom && IsLiveSlot(Slot))
        {
            if (AProductionLocation* Place = Slot->ProductionLocation.Get(); IsValid(Place))
            {
                Place->SetOwnerFiefdom(Fiefdom, true);
            }
        }
        Slot->ReapplyWorkEffortTier();
        Slot->UpdateProfessionHappiness();
        Growth += Slot->UpdateProfessionGrowth(Settings);
    }
    LatestPopulationGrowth = Growth;
    RecalculateLocationHappiness();
}

// New values can change what the buildings support, so the maximum is renewed before the base
// class reacts. This needs a castle and is left out while Busy.
void APopulationCenter::OnValuesChanged()
{
    if (!(LocationFlags & ELocationFlags::Busy) && GetCastle())
    {
        SetMaxPopulation(CalculateMaxPopulation(), false);
    }
    Super::OnValuesChanged();
}

// Clamps and redistributes the population first, so that the grid and the slots show the same
// number. Does nothing while Busy or without a usable grid.
void APopulationCenter::RefreshCityGrid(bool RefreshBuildings)
{
    ACastrelCityGrid* Grid = Cast<ACastrelCityGrid>(CachedCityGrid.Get());
    if ((LocationFlags & ELocationFlags::Busy) || !IsValid(Grid) || Grid->IsPendingKillPending())
    {
        return;
    }
    Population = std::clamp(Population, 0, GetMaxPopulationPlusMaxOverpopulation());
    DistributePopulation(Population);
    // This local hides the Buildings member: it is the number of houses the grid can show, not the
    // slot list.
    const float Buildings = static_cast<float>(Grid->MaxBuildings);
    const float Absolute = static_cast<float>(AbsoluteMaxPopulation);
    // Without a cap there is no scale to draw houses by.
    const auto Share = [Buildings, Absolute](int32 Count) {
        return Absolute > 0.f ? FMath::TruncToInt(Buildings * (static_cast<float>(Count) / Absolute)) : 0;
    };
    // Passes occupied, vacant and excess housing, scaled by the absolute limit. With 40 houses, a
    // limit of 200, a population of 50 and a maximum of 75 the shares are 10, 5 and 0.
    Grid->SetBuildings(Share(std::clamp(Population, 0, MaxPopulation)), Share(std::max(MaxPopulation - Population, 0)),
                       Share(std::max(Population - MaxPopulation, 0)), RefreshBuildings);
}

// Consumption has to come first, since happiness is rated after the needs were served and growth
// is computed last from the updated slots.
void APopulationCenter::OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    Super::OnDayChanged(NewYear, NewMonth, NewDay, NewHour);
    UpdateHappiness();
    RecalculateLocationHappiness();
    UpdatePopulationGrowth(true);
}

// Null when there is no live owner family.
UCharacterBase* APopulationCenter::GetHeadOfFamily() const
{
    const UFamilyBase* Family = GetLiveOwnerFamily();
    return Family ? Family->HeadOfFamily.Get() : nullptr;
}
