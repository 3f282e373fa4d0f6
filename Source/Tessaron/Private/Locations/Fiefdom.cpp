/*
 * Runs a fiefdom's day on top of the common location code: it sends collected taxes onward, lets
 * safety sink and rise, adds to the player's monthly sums and brings incidents closer.
 * OnDayChanged drives these steps, and their order matters because the incident step reads the
 * SafetyTier that the safety step has just set. SafetyLevel is the stored amount and SafetyTier is
 * derived from it, so code that changes the level has to call RecalculateSafety afterwards. Taxes
 * wait in TaxResources until a caravan takes them, and incidents build up in IncidentProgress
 * until it reaches 100.
 */
#include "Characters/CharacterBase.h"
#include "DataTable.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Locations/SafetyData.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/Province.h"
#include "Strategy/Tessaron_GameState.h"

#include <algorithm>

namespace
{
// The entry of InResource in List, grown and named when it is not there yet.
FResourceValue& StatisticsEntry(TArray<FResourceValue>& List, UResourceData* InResource)
{
    // The lists are indexed by the resource's own Index. A resource with Index 5 asked of an empty
    // list makes six entries, of which this call names just the last, so readers must expect gaps.
    if (List.Num() <= InResource->Index)
    {
        List.SetNum(InResource->Index + 1);
    }
    FResourceValue& Entry = List[InResource->Index];
    Entry.Resource = InResource;
    return Entry;
}
} // namespace

// --- Life cycle --------------------------------------------------------------------------------

void AFiefdom::Initialize(AMapManager* InMapManager)
{
    Super::Initialize(InMapManager);
    if (SafetyData && SafetyData->SafetyTiers.IsEmpty())
    {
        ReportContentError(FString::Printf("Safety data %s of %s has no safety tiers", *SafetyData->GetName(), *GetName()));
    }
    LinkProvince();
    InitializeFields();
}

void AFiefdom::OnRestored()
{
    Super::OnRestored();
    LinkProvince();
}

// Province is a soft reference and is loaded here if needed. The province's link back to this
// fiefdom is set at start-up and again after a restore, and from then on the province is visible
// and ticks. Without a live province nothing happens.
void AFiefdom::LinkProvince()
{
    AProvince* Linked = Province.IsNull() ? nullptr : Province.LoadSynchronous();
    if (!IsValid(Linked) || Linked->IsPendingKill())
    {
        return;
    }
    Linked->Fiefdom = this;
    Linked->SetActorHiddenInGame(false);
    Linked->SetActorTickEnabled(true);
}

void AFiefdom::OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    Super::OnDayChanged(NewYear, NewMonth, NewDay, NewHour);
    // Taxes, the month's sums and incidents all belong to an owner; safety does not.
    UFamilyBase* Family = GetLiveOwnerFamily();
    if (Family)
    {
        PayTaxesOfTheDay(*Family);
    }
    UpdateSafetyOfTheDay();
    if (Family && Family->bIsPlayer)
    {
        AddPlayerStatistics(*Family);
    }
    if (Family)
    {
        AdvanceIncident(*Family);
    }
}

// --- Taxes -------------------------------------------------------------------------------------

void AFiefdom::PayTaxesOfTheDay(const UFamilyBase& Family)
{
    // While the family refuses, the counter stands still, so the wait resumes where it stopped.
    if (Family.IsRefusingToPayTaxes)
    {
        return;
    }
    // The counter is tested before it is raised, so a payment day ends at 1. With an interval of 3
    // the next two days end at 2 and 3, and the third day after the payment pays again. The wait
    // also restarts when nothing could be sent.
    if (TaxPaymentCounter >= TaxPaymentInterval)
    {
        TaxPaymentCounter = 0;
        if (HasTaxResources())
        {
            SendTaxPaymentCaravan();
        }
    }
    ++TaxPaymentCounter;
}

bool AFiefdom::SendTaxPaymentCaravan()
{
    UFamilyBase* Family = GetLiveOwnerFamily();
    UTessaron_GameInstance* Instance = GetOwningGameInstance();
    if (!Family || !Instance)
    {
        return false;
    }
    // Where the taxes go is settled first: without a destination they stay in the stock.
    ANodeBase* Destination = nullptr;
    // A viceroy pays to the king's node, other families to the fiefdom of their overlord.
    if (Family->FeudalLevel == EFeudalLevel::Viceroy)
    {
        const AMapManager* Map = MapManager.Get();
        Destination = Map ? Map->CachedKingNode.Get() : nullptr;
    }
    else if (const UFamilyBase* Overlord = Family->Overlord.Get())
    {
        Destination = Overlord->Fiefdom.Get();
    }
    if (!IsValid(Destination) || Destination->IsPendingKill() || Destination == this)
    {
        return false;
    }
    if (!HasTaxResources())
    {
        Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Warning, "No stored tax resources when trying to send tax caravan!");
        return false;
    }
    UCaravanBase* Caravan = Instance->CreateCaravanForTaxes(this, Family, TaxResources);
    if (!Caravan)
    {
        return false;
    }
    Caravan->SetIcon(GetTaxCaravanIcon());
    // The stock is emptied after the caravan exists, so a failed creation above leaves the taxes
    // in place for the next due day. The entries themselves stay in the list.
    for (FResourceValue& Entry : TaxResources)
    {
        Entry.Value = 0;
    }
    ++TaxCaravansSent;
    if (Caravan->StartTravellingToNode(Destination))
    {
        Caravan->SetTargetCaravan(nullptr);
    }
    return true;
}

UMaterialInterface* AFiefdom::GetTaxCaravanIcon()
{
    return TaxCaravanIcon.IsNull() ? nullptr : TaxCaravanIcon.LoadSynchronous();
}

// --- Safety ------------------------------------------------------------------------------------

float AFiefdom::GetSafetyConsumptionPerDay() const
{
    if (Population < 1 || !SafetyData)
    {
        return 0.f;
    }
    // Summed in single precision, one inhabitant at a time, as the tiers were tuned with.
    float Sum = 0.f;
    for (int32 K = 0; K < Population; ++K)
    {
        Sum += SafetyData->SafetyConsumptionPerPopulationPerDay + static_cast<float>(K - 1) * SafetyData->SafetyConsumptionIncreasePerPopulation;
    }
    return Sum;
}

float AFiefdom::GetSafetyProductionPerDay() const
{
    float Sum = 0.f;
    for (const UProfessionData* Slot : Buildings)
    {
        Sum += Slot ? Slot->GetSafetyProduction(-1) : 0.f;
    }
    return Sum;
}

void AFiefdom::UpdateSafetyOfTheDay()
{
    // Data without tiers was reported at start-up and leaves safety alone.
    if (!SafetyData || SafetyData->SafetyTiers.IsEmpty())
    {
        return;
    }
    // A negative consumption never raises the level.
    SafetyLevel = std::min(SafetyLevel, SafetyLevel - GetSafetyConsumptionPerDay());
    if (SafetyLevel < 0.f)
    {
        SafetyLevel = 0.f;
    }
    // Production is added after the level was cut off at 0: a level of 5 with consumption 8 and
    // production 4 becomes 4, not 1.
    SafetyLevel += GetSafetyProductionPerDay();
    RecalculateSafety();
}

void AFiefdom::IncreaseSafety(float InSafety)
{
    SafetyLevel += InSafety;
    RecalculateSafety();
}

// Multipliers are added up, not multiplied: 0.1 from the fiefdom and 0.2 from the family give 1.3.
// Without a live owner the fiefdom's own modifiers are the sole addition.
float AFiefdom::SafetyFactor() const
{
    float Factor = 1.f + Modifiers.GetMultiplier(EModifierEffectType::FiefdomSafety);
    if (const UFamilyBase* Family = GetLiveOwnerFamily())
    {
        Factor += Family->Modifiers.GetMultiplier(EModifierEffectType::FiefdomSafety) +
                  Family->GetModifierFromTraditions(EModifierEffectType::FiefdomSafety) + Family->GetModifierFromRank(EModifierEffectType::FiefdomSafety);
    }
    return Factor;
}

void AFiefdom::RecalculateSafety()
{
    if (!SafetyData || SafetyData->SafetyTiers.IsEmpty())
    {
        return;
    }
    // The tiers must be in ascending order of SafetyAmount: the last one sets the ceiling, and the
    // search below runs down from it.
    const TArray<FSafetyTier>& Tiers = SafetyData->SafetyTiers;
    const float Max = Tiers.Last().SafetyAmount + SafetyData->LastTierSafetyBuffer;
    // Also catches a level that is not a number.
    SafetyLevel = SafetyLevel >= 0.f ? std::min(SafetyLevel, Max) : 0.f;
    // The modifiers scale only what the tier sees; the level keeps its own value.
    const float Effective = std::clamp(std::max(SafetyFactor(), 0.f) * SafetyLevel, 0.f, std::max(Max, 0.f));
    SafetyTier = 0;
    // With tiers at 0, 50 and 100, a buffer of 20 and a factor of 1.5, a level of 80 counts as 120
    // and gives tier 2. The comparison is strict, so an effective 50 is still tier 0, which is
    // also the result when no tier is exceeded.
    for (int32 Index = Tiers.Num() - 1; Index >= 0; --Index)
    {
        if (Effective > Tiers[Index].SafetyAmount)
        {
            SafetyTier = Index;
            break;
        }
    }
}

// Works from SafetyLevel and the overseer's bonus, without the modifiers that go into SafetyTier,
// so the tier found here can differ from the stored one. An overseer without an assigned building
// counts as a bonus of 1.
float AFiefdom::GetIntrigueActionChancePenaltyFromSafety(UCharacterBase* Overseer) const
{
    if (!SafetyData)
    {
        return 0.f;
    }
    const float Bonus = IsValid(Overseer) && Overseer->GetAssignedBuilding() ? Overseer->GetSafetyBonus() : 1.f;
    const TArray<FSafetyTier>& Tiers = SafetyData->SafetyTiers;
    for (int32 Index = Tiers.Num() - 1; Index >= 0; --Index)
    {
        if (Bonus * SafetyLevel > Tiers[Index].SafetyAmount)
        {
            return Tiers[Index].IntrigueActionChance;
        }
    }
    return 0.f;
}

// --- The player's month sums -------------------------------------------------------------------

void AFiefdom::AddPlayerStatistics(UFamilyBase& Family)
{
    UTessaron_GameInstance* Instance = GetOwningGameInstance();
    const float TaxLevel = Family.GetAuthorityTaxingLevel();
    // The loop walks a copy, so a change to Resources during the calls below cannot upset it.
    for (const FResourceValue& Stock : TArray<FResourceValue>(Resources))
    {
        UResourceData* Resource = Stock.Resource;
        if (!Resource)
        {
            continue;
        }
        const int32 Produced = GetResourceProduction(Resource, false, true, -1, nullptr);
        StatisticsEntry(AvgProduction, Resource).Value += Produced;
        // The tax is cut to a whole number per day, not on the month's sum: a tax level of 0.25 on
        // 7 produced adds 1.
        StatisticsEntry(AvgTax, Resource).Value += FMath::TruncToInt(TaxLevel * static_cast<float>(Produced));
        StatisticsEntry(AvgConsumption, Resource).Value += GetResourceConsumption(Resource, false, true, true);
        int32 Inflow = 0;
        int32 Outflow = 0;
        if (Instance)
        {
            Instance->GetTradeResourceProductionAndConsumption(&Family, Resource, Inflow, Outflow, true, true);
        }
        StatisticsEntry(AvgTradeInflow, Resource).Value += Inflow;
        StatisticsEntry(AvgTradeOutflow, Resource).Value += Outflow;
    }
}

// --- Incidents ---------------------------------------------------------------------------------

void AFiefdom::AdvanceIncident(const UFamilyBase& Family)
{
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    if (!IsValid(IncidentProgressDataTable) || IncidentProgressDataTable->IsPendingKill() || !State)
    {
        return;
    }
    const int32 Today = State->GetTotalDays();
    // Progress stands still during the delay after an incident and while there are bandits in the
    // province.
    if (Today < NextIncidentSpawnTime || Family.HasBanditsInProvince())
    {
        return;
    }
    const float Progress = IncidentProgress + UFamilyBase::GetIncidentProgressFromDataTable(IncidentProgressDataTable, Population, SafetyTier);
    // A negative rate from the table works the progress back down, but not below 0.
    if (Progress < 0.f)
    {
        IncidentProgress = 0.f;
        return;
    }
    IncidentProgress = std::min(Progress, 100.f);
    // Progress and the next possible day are set before SpawnIncident runs, so an implementation
    // of it already sees the new cycle.
    if (IncidentProgress >= 100.f)
    {
        IncidentProgress = 0.f;
        NextIncidentSpawnTime = Today + IncidentSpawnDelayInDays;
        ++IncidentsSpawned;
        SpawnIncident();
    }
}

// Gives whole days, or -1 when no incident is in sight. With a progress of 40, a rate of 8 and 3
// days of delay left, 60 / 8 + 3 = 10.5 is cut to 10.
int32 AFiefdom::EstimateDaysUntilIncidentSpawn() const
{
    const UFamilyBase* Family = GetLiveOwnerFamily();
    if (!Family || Family->HasBanditsInProvince())
    {
        return -1;
    }
    const float Rate = UFamilyBase::GetIncidentProgressFromDataTable(IncidentProgressDataTable, Population, SafetyTier);
    // Written as a negation so that a rate that is not a number also ends here.
    if (!(Rate > 0.f))
    {
        return -1;
    }
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    const int32 Today = State ? State->GetTotalDays() : 0;
    const int32 Wait = Today < NextIncidentSpawnTime ? NextIncidentSpawnTime - Today : 0;
    return FMath::TruncToInt((100.f - IncidentProgress) / Rate + static_cast<float>(Wait));
}

void AFiefdom::SpawnIncident_Implementation()
{
}
