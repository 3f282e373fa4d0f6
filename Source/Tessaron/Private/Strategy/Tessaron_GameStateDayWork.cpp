/*
 * Moves the strategy simulation forward by days and hours: families, characters and the rank
 * cycle, in which an election follows each selection. A new day refills the family queues, lets
 * the families react, checks whether the viceroy must send a rank envoy, and then triggers
 * objective events. The think queue filled there is drained by the hourly AI share. Stored dates
 * of the last selection and election drive the cycle, and the same day counts decide when an envoy
 * leaves and how full the rank timer is.
 */
#include "Strategy/Tessaron_GameState.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Misc/FatalError.h"
#include "Strategy/StrategyPlayerController.h"

#include <cmath>
#include <limits>

namespace
{
// Day sums are made in 64 bits and narrowed here, so an extreme date stops at the int32 limit
// instead of wrapping round.
int32 ClampToInt32(int64 Value)
{
    return static_cast<int32>(FMath::Clamp<int64>(Value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

bool IsLiveActor(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsActorBeingDestroyed();
}

int64 DayLimitOf(const UDelegationData* Delegation)
{
    return Delegation ? Delegation->DayLimit : 0;
}

bool IsNormalFamily(const UFamilyBase* Family)
{
    return IsValid(Family) && Family->FamilyData && Family->FamilyData->FamilyType == EFamilyType::Normal;
}
} // namespace

// With NewDay false only the characters are updated; queues, ranks and events wait for a new day.
void ATessaron_GameState::RunFamilyAndRankDay(bool NewDay)
{
    UTessaron_GameInstance* Instance = GetTessaronGameInstance();
    if (!Instance)
    {
        return;
    }
    if (NewDay)
    {
        FamiliesToThink = GetFamilies();
        FamiliesToThinkCount = FamiliesToThink.Num();
        UFamilyBase* Player = GetPlayerFamily();
        // Day handlers may change the queues; today's work goes over the families as refilled.
        const TArray<UFamilyBase*> Today = FamiliesToThink;
        for (UFamilyBase* Family : Today)
        {
            if (IsValid(Family))
            {
                Family->DayChanged();
            }
        }
        // Runs after the families' DayChanged calls, so the envoy check sees feudal levels and
        // overlords as those handlers leave them.
        RunRankTiming();

        FamiliesToHaveEvents = GetFamilies();
        // Backwards, because RemoveAt shifts later entries down and a forward walk would skip one.
        for (int32 Index = FamiliesToHaveEvents.Num() - 1; Index >= 0; --Index)
        {
            if (!IsNormalFamily(FamiliesToHaveEvents[Index]))
            {
                FamiliesToHaveEvents.RemoveAt(Index);
            }
        }
        if (IsValid(Player))
        {
            // First and once, whatever its type.
            FamiliesToHaveEvents.Remove(Player);
            FamiliesToHaveEvents.Insert(Player, 0);
        }

        for (UFamilyBase* Family : Today)
        {
            if (Family != Player && IsValid(Family))
            {
                Family->TriggerObjectiveEvents();
            }
        }
        if (IsValid(Player))
        {
            Player->TriggerObjectiveEvents();
        }
    }
    // A copy, so the loop stays valid if a daily update adds or removes characters.
    const TArray<UCharacterBase*> Characters = Instance->Characters;
    for (UCharacterBase* Character : Characters)
    {
        if (IsValid(Character))
        {
            Character->RunDailyUpdate(NewDay);
        }
    }
}

void ATessaron_GameState::RunFamiliesAIShare()
{
    const int32 Queued = FamiliesToThink.Num();
    if (Queued == 0)
    {
        return;
    }
    // The hours left today, the current one included: the last hour takes all that remain.
    const int64 HoursLeft = FMath::Max<int64>(1, static_cast<int64>(HoursPerDay) - Hours);
    // Rounds to the nearest whole number: 10 families with 4 hours left give 2.5 + 0.5, so 3 run
    // now, while 10 with 24 hours left give 0.92, so none do.
    const int32 Share = FMath::Min(Queued, static_cast<int32>(static_cast<double>(Queued) / static_cast<double>(HoursLeft) + 0.5));
    for (int32 Run = 0; Run < Share && !FamiliesToThink.IsEmpty(); ++Run)
    {
        // Out of the queue before its AI runs, so it runs once whatever the AI does to the queue.
        UFamilyBase* Family = FamiliesToThink[0];
        // The last family moves into the gap, which saves shifting the array but means families
        // don't run in list order.
        FamiliesToThink.RemoveAtSwap(0);
        if (IsValid(Family))
        {
            Family->RunAI();
        }
    }
}

int32 ATessaron_GameState::GetDaysUntilNextRankSelection() const
{
    const int64 Today = TotalDays.DateInDays;
    if (LastFamilyRankSelectionDate == 0)
    {
        // Before the first selection this may go below zero, and GetRankTimeProgress relies on
        // that: start day 100, delay 30 and today 135 give -5.
        return ClampToInt32(static_cast<int64>(StartTotalDays) + RankStartDelay - Today);
    }
    return ClampToInt32(FMath::Max<int64>(0, static_cast<int64>(LastFamilyRankSelectionDate) + FamilySelectionInterval - Today));
}

// Counts from the last selection; an overdue election gives 0.
int32 ATessaron_GameState::GetDaysUntilNextRankElection() const
{
    const int64 Today = TotalDays.DateInDays;
    return ClampToInt32(FMath::Max<int64>(0, static_cast<int64>(LastFamilyRankSelectionDate) + FamilyElectionDelay - Today));
}

// Measures the path from the first viceroy's fiefdom to the tagged rank location, in whole days
// rounded down. 0 also stands for no viceroy, no location or no path, so callers then plan without
// travel time.
int32 ATessaron_GameState::GetViceroyTravelDaysToRank() const
{
    const TArray<UFamilyBase*> Families = GetFamilies();
    const UFamilyBase* const* Found = Families.FindByPredicate(
        [](const UFamilyBase* Family) { return IsValid(Family) && Family->FeudalLevel == EFeudalLevel::Viceroy; });
    if (!Found)
    {
        return 0;
    }
    AMapManager* MapManager = GetMapManager();
    AFiefdom* Fiefdom = (*Found)->Fiefdom.Get();
    if (!IsLiveActor(MapManager) || !IsLiveActor(Fiefdom))
    {
        return 0;
    }
    AHiddenLocation* RankLocation = MapManager->GetHiddenLocationByTag(RankLocationTag);
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    if (!IsLiveActor(RankLocation) || !Fiefdom->FindPathTo(RankLocation, Path, Length, true))
    {
        return 0;
    }
    const double Days = std::floor(static_cast<double>(MapManager->CalculateTravelDuration(Length, false)));
    // Casting NaN or infinity to an integer is undefined, so such a duration counts as 0.
    if (!std::isfinite(Days))
    {
        return 0;
    }
    return static_cast<int32>(FMath::Clamp<double>(Days, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// Fill is the part of the current phase still to come, and the result is one minus it: 0 at the
// start, 1 at the end.
float ATessaron_GameState::GetRankTimeProgress() const
{
    const double TravelDays = GetViceroyTravelDaysToRank();
    const double SelectionLimit = static_cast<double>(DayLimitOf(ArrangeRankSelectionDelegation));
    const double ElectionLimit = static_cast<double>(DayLimitOf(ArrangeRankElectionDelegation));
    const double UntilSelection = GetDaysUntilNextRankSelection();
    const bool NoSelectionYet = LastFamilyRankSelectionDate == 0;
    double Fill = 0.0;
    switch (RanksStateType)
    {
    case ERankStateType::None:
        // First wait: with delay 30 and travel 10, 30 days to go give 40/40 and an empty timer,
        // and -10 gives 0/40 and a full one. Later waits end when arranging is due: interval 100,
        // election delay 30 and limit 10 go from (70 - 10)/60 down to 0.
        Fill = NoSelectionYet ? (UntilSelection + TravelDays) / (TravelDays + RankStartDelay)
                              : (UntilSelection - SelectionLimit) /
                                    (static_cast<double>(FamilySelectionInterval) - FamilyElectionDelay - SelectionLimit);
        break;
    case ERankStateType::Selection:
        // The first selection is timed from below zero: with travel 5 and limit 10, -5 gives 10/10
        // and -15 gives 0.
        Fill = NoSelectionYet ? (UntilSelection + TravelDays + SelectionLimit) / SelectionLimit : UntilSelection / SelectionLimit;
        break;
    case ERankStateType::Election:
    {
        const double UntilElection = GetDaysUntilNextRankElection();
        // The timer runs twice here. With delay 30 and limit 10 it goes from 20/20 towards 0 while
        // more than 10 days remain, then starts again at 10/10.
        Fill = UntilElection - ElectionLimit > 0.0 ? (UntilElection - ElectionLimit) / (FamilyElectionDelay - ElectionLimit)
                                                   : UntilElection / ElectionLimit;
        break;
    }
    default:
        return 0.f;
    }
    // A zero denominator: +inf empties the timer, -inf and NaN fill it.
    if (std::isnan(Fill))
    {
        return 1.f;
    }
    return static_cast<float>(1.0 - FMath::Clamp(Fill, 0.0, 1.0));
}

void ATessaron_GameState::RunRankTiming()
{
    UFamilyBase* Player = GetPlayerFamily();
    UFamilyBase* Viceroy = IsValid(Player) ? Player->Overlord.Get() : nullptr;
    if (IsValid(Viceroy) && Viceroy->FeudalLevel != EFeudalLevel::Viceroy)
    {
        Viceroy = Viceroy->GetViceroy();
    }
    if (!IsValid(Viceroy))
    {
        return;
    }
    const int64 Today = TotalDays.DateInDays;
    // Strictly less: with start day 100 and delay 30, day 131 is the first on which an envoy can
    // leave.
    if (!(static_cast<int64>(StartTotalDays) + RankStartDelay < Today))
    {
        return;
    }
    const int64 TravelDays = GetViceroyTravelDaysToRank();
    // Only kinds that exist: no data would ask for a delegation of any kind.
    const auto HasArrangingDelegation = [this, Viceroy] {
        return (ArrangeRankSelectionDelegation && Viceroy->HasDelegationsOfTypeGoingForFamily(ArrangeRankSelectionDelegation, nullptr)) ||
               (ArrangeRankElectionDelegation && Viceroy->HasDelegationsOfTypeGoingForFamily(ArrangeRankElectionDelegation, nullptr));
    };
    // An election is pending while the last one is older than the last selection. The envoy's
    // start allows for both journey and arranging: travel 5 and limit 10 send it once 15 days or
    // fewer remain.
    if (LastFamilyRankElectionDate < LastFamilyRankSelectionDate &&
        GetDaysUntilNextRankElection() <= TravelDays + DayLimitOf(ArrangeRankElectionDelegation))
    {
        if (!HasArrangingDelegation())
        {
            SendRankEnvoy(Viceroy, ArrangeRankElectionDelegation, true);
        }
        // A due election ends the check even when an envoy is already under way, so no selection
        // is started beside it.
        return;
    }
    if (GetDaysUntilNextRankSelection() <= TravelDays + DayLimitOf(ArrangeRankSelectionDelegation) && !HasArrangingDelegation())
    {
        SendRankEnvoy(Viceroy, ArrangeRankSelectionDelegation, false);
    }
}

void ATessaron_GameState::SendRankEnvoy(UFamilyBase* Viceroy, UDelegationData* Delegation, bool Election)
{
    AMapManager* MapManager = GetMapManager();
    if (!Delegation || !IsValid(Viceroy) || !IsLiveActor(MapManager))
    {
        return;
    }
    UCharacterBase* Head = Viceroy->HeadOfFamily.Get();
    // A selection without a head of family is fatal; an election goes on and falls back on the
    // regent.
    if (!Election && !IsValid(Head))
    {
        LowLevelFatalError("Ranks: No head of family!");
    }
    // The head travels only from home; otherwise the regent goes, and with no valid regent nobody
    // is sent.
    UCharacterBase* Envoy = IsValid(Head) && Head->IsAtHome() ? Head : Viceroy->Regent.Get();
    AHiddenLocation* RankLocation = MapManager->GetHiddenLocationByTag(RankLocationTag);
    if (IsValid(Envoy) && IsLiveActor(RankLocation))
    {
        Envoy->SendDelegationToHiddenLocation(RankLocation, Delegation, false);
    }
}

// Returns a copy, so callers may filter it or loop over it while the game instance's own list
// changes.
TArray<UFamilyBase*> ATessaron_GameState::GetFamilies() const
{
    const UTessaron_GameInstance* GameInstance = GetTessaronGameInstance();
    return GameInstance ? GameInstance->Families : TArray<UFamilyBase*>();
}

UFamilyBase* ATessaron_GameState::GetPlayerFamily() const
{
    const AStrategyPlayerController* Controller = GetStrategyController();
    return Controller ? Controller->GetPlayerFamilyBase() : nullptr;
}

AFiefdom* ATessaron_GameState::GetPlayerFiefdom() const
{
    const AStrategyPlayerController* Controller = GetStrategyController();
    return Controller ? Controller->GetPlayerFiefdom() : nullptr;
}

AMapManager* ATessaron_GameState::GetMapManager() const
{
    const AStrategyPlayerController* Controller = GetStrategyController();
    return Controller ? Controller->MapManager.Get() : nullptr;
}

UActionPromptManager* ATessaron_GameState::GetActionPromptManager() const
{
    const AStrategyPlayerController* Controller = GetStrategyController();
    return Controller ? Controller->ActionPromptManager : nullptr;
}
