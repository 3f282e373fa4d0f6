/*
 * Keeps the game's lasting records, such as civil war outcomes, difficulty and the results of the
 * player's delegations, and answers questions about the active states. Delegation results live in
 * one record per delegation, made on the first write; the queries don't add any.
 * SyncPlayerDelegationsInfo folds three separate lists into those records and empties them.
 * Setting the difficulty to Hard gives out buildings once, and each change of difficulty then
 * resets the resource caches. The state queries read ActiveStates as a stack, with the default
 * state at index 0 and the topmost one last.
 */
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/MapManager.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Strategy/TutorialStepState.h"

#include <algorithm>

namespace
{
bool IsLive(const UObject* Object)
{
    return Object && !Object->IsPendingKill();
}

// A resource amount in hundredths of the given whole units, kept within 32 bits.
int32 HundredthsOf(int32 Units)
{
    // The product is made in 64 bits: 30,000,000 units would be 3,000,000,000 and become
    // 2,147,483,647.
    return static_cast<int32>(std::clamp<int64>(static_cast<int64>(Units) * 100, MIN_int32, MAX_int32));
}

void MarkStale(FCachedResource& Cache)
{
    // Only the value is reset; whatever else the cache holds stays.
    Cache.CacheValue = 0;
}
} // namespace

// Picks the state with the highest year threshold already reached. With 360 days in a year and 800
// days played, 2 full years have passed, so of the thresholds 0, 2 and 5 the 2 wins.
ECivilWarState ATessaron_GameState::GetCivilWarState() const
{
    const int32 DaysPerYear = UDaySettings::GetDaysInYear(this);
    if (DaysPerYear <= 0)
    {
        return ECivilWarState::None;
    }
    const int64 YearsPlayed = (static_cast<int64>(TotalDays.DateInDays) - StartTotalDays) / DaysPerYear;
    ECivilWarState Best = ECivilWarState::None;
    // Starts below zero so that a threshold of 0 years can be chosen.
    int32 BestYears = -1;
    for (const TPair<ECivilWarState, int32>& Entry : CivilWarYears)
    {
        // Equal years: the later entry wins.
        if (Entry.Value >= 0 && YearsPlayed >= Entry.Value && Entry.Value >= BestYears)
        {
            Best = Entry.Key;
            BestYears = Entry.Value;
        }
    }
    return Best;
}

// Each effect has one winner: a later call replaces the earlier one.
void ATessaron_GameState::SetCivilWarEffectWinner(ECivilWarEffect InEffect, UFamilyBase* InFamily)
{
    CivilWarEffect.Add(InEffect, InFamily);
}

// Null covers both an effect without a winner and a winner that no longer exists.
UFamilyBase* ATessaron_GameState::GetCivilWarEffectWinner(ECivilWarEffect InEffect) const
{
    const TWeakObjectPtr<UFamilyBase>* Winner = CivilWarEffect.Find(InEffect);
    return Winner ? Winner->Get() : nullptr;
}

// A null family asks whether nobody holds the effect, which is also true once the stored winner is
// gone.
bool ATessaron_GameState::DidWinEffect(ECivilWarEffect InEffect, UFamilyBase* InFamily) const
{
    const TWeakObjectPtr<UFamilyBase>* Winner = CivilWarEffect.Find(InEffect);
    return Winner ? Winner->Get() == InFamily : InFamily == nullptr;
}

bool ATessaron_GameState::DidPlayerWinEffect(ECivilWarEffect InEffect) const
{
    const UFamilyBase* Winner = GetCivilWarEffectWinner(InEffect);
    return Winner && Winner->bIsPlayer;
}

bool ATessaron_GameState::DidEmperorWinEffect(ECivilWarEffect InEffect) const
{
    const UFamilyBase* Winner = GetCivilWarEffectWinner(InEffect);
    return Winner && Winner->IsEmperor();
}

void ATessaron_GameState::SetDifficultyLevel(ETessaronDifficulty InDifficulty)
{
    Difficulty = InDifficulty;
    UpdateStateWidget();
    if (Difficulty == ETessaronDifficulty::Hard)
    {
        // Comes before the caches are reset, so they don't keep values from before the new
        // buildings.
        GiveGameStartDifficultyBuildings();
    }
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    AMapManager* MapManager = Strategy ? Strategy->MapManager.Get() : nullptr;
    if (!MapManager)
    {
        return;
    }
    TArray<AFiefdom*> Fiefdoms;
    MapManager->GetFiefdomsCallable(Fiefdoms, false);
    for (AFiefdom* Fiefdom : Fiefdoms)
    {
        if (!IsLive(Fiefdom))
        {
            continue;
        }
        for (FCachedResource* Cache : {&Fiefdom->CachedResourcesProduction, &Fiefdom->CachedResourcesConsumption, &Fiefdom->CachedShortage,
                                       &Fiefdom->CachedStockpile, &Fiefdom->CachedBaseProduction, &Fiefdom->CachedFuture,
                                       &Fiefdom->CachedTaxResources, &Fiefdom->CachedTaxesReceivedResources})
        {
            MarkStale(*Cache);
        }
        // Drops the entries but keeps room for 11.
        Fiefdom->CachedPriorities.Empty(11);
        TArray<UProfessionData*> Professions;
        Fiefdom->GetProfessionsCallable(Professions, false, false, false);
        for (UProfessionData* Profession : Professions)
        {
            if (!IsLive(Profession))
            {
                continue;
            }
            for (FResourceValue& Entry : Profession->CachedResources)
            {
                // Starts from 0 and is then pulled into the resource's limits: Min 3 gives 300,
                // and Min -5 gives 0. The maximum is applied last and so wins a conflict: Max -1
                // gives -100.
                Entry.Value = 0;
                if (const UResourceData* Resource = Entry.Resource)
                {
                    if (Resource->ClampMin)
                    {
                        Entry.Value = std::max(0, HundredthsOf(Resource->Min));
                    }
                    if (Resource->ClampMax)
                    {
                        Entry.Value = std::min(Entry.Value, HundredthsOf(Resource->Max));
                    }
                }
            }
        }
    }
}

// Gives at most one building to each profession in the fiefdoms the player doesn't own.
void ATessaron_GameState::GiveGameStartDifficultyBuildings()
{
    if (Difficulty < ETessaronDifficulty::Hard || GaveGameStartDifficultyBuildings)
    {
        return;
    }
    // Set before any building goes up, so a nested or later call stops at the check above.
    GaveGameStartDifficultyBuildings = true;
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    AMapManager* MapManager = Strategy ? Strategy->MapManager.Get() : nullptr;
    if (!MapManager)
    {
        return;
    }
    TArray<AFiefdom*> Fiefdoms;
    MapManager->GetFiefdomsCallable(Fiefdoms, false);
    for (AFiefdom* Fiefdom : Fiefdoms)
    {
        if (!IsLive(Fiefdom) || Fiefdom->IsOwnedByPlayer())
        {
            continue;
        }
        TArray<UProfessionData*> Professions;
        Fiefdom->GetProfessionsCallable(Professions, true, true, false);
        for (UProfessionData* Profession : Professions)
        {
            if (!IsLive(Profession))
            {
                continue;
            }
            // The unbuilt building of the highest priority; negative priorities never count.
            int32 BestIndex = INDEX_NONE;
            int32 BestPriority = -1;
            for (int32 Index = 0; Index < Profession->Buildings.Num(); ++Index)
            {
                if (Profession->HasBuildingBeenBuilt(Index))
                {
                    continue;
                }
                const int32 Priority = Profession->GetBuildingUIPriority(Index);
                // Strictly greater, so the first of equals wins: unbuilt buildings with priorities
                // 4, 7 and 7 pick index 1.
                if (Priority >= 0 && Priority > BestPriority)
                {
                    BestIndex = Index;
                    BestPriority = Priority;
                }
            }
            if (BestIndex != INDEX_NONE)
            {
                Profession->BuildBuildingInstantly(BestIndex, nullptr, nullptr);
            }
        }
    }
}

// The pointer leads into PlayerDelegationsInfo and must not be kept across an add, which may move
// the array.
const FDelegationsInfo* ATessaron_GameState::FindDelegationsInfo(const UDelegationData* Delegation) const
{
    for (const FDelegationsInfo& Info : PlayerDelegationsInfo)
    {
        if (Info.Delegation == Delegation)
        {
            return &Info;
        }
    }
    return nullptr;
}

// A missing record is added with default values, so the caller gets one to write to in either
// case. Use the reference before the next add, for the same reason as the pointer above.
FDelegationsInfo& ATessaron_GameState::FindOrAddDelegationsInfo(UDelegationData* Delegation)
{
    for (FDelegationsInfo& Info : PlayerDelegationsInfo)
    {
        if (Info.Delegation == Delegation)
        {
            return Info;
        }
    }
    FDelegationsInfo& Added = PlayerDelegationsInfo.AddDefaulted_GetRef();
    Added.Delegation = Delegation;
    return Added;
}

// No record means not started. A result alone doesn't set Started, so the two are recorded
// separately.
bool ATessaron_GameState::PlayerHasStartedDelegation(UDelegationData* InData) const
{
    const FDelegationsInfo* Info = FindDelegationsInfo(InData);
    return Info && Info->Started;
}

bool ATessaron_GameState::PlayerHasSuccessfullyMadeDelegation(UDelegationData* InData) const
{
    const FDelegationsInfo* Info = FindDelegationsInfo(InData);
    return Info && Info->SuccessfulCount > 0;
}

int32 ATessaron_GameState::GetPlayerSuccessfulDelegationCounts(UDelegationData* InData) const
{
    const FDelegationsInfo* Info = FindDelegationsInfo(InData);
    return Info ? Info->SuccessfulCount : 0;
}

// Counts target families, not successes: two successes with the same family give 1 here and 2 in
// GetPlayerSuccessfulDelegationCounts.
int32 ATessaron_GameState::GetPlayerDelegationUniqueSuccessulCount(UDelegationData* InData) const
{
    const FDelegationsInfo* Info = FindDelegationsInfo(InData);
    return Info ? Info->SuccessfulTargets.Num() : 0;
}

void ATessaron_GameState::SetPlayerDelegationStarted(UDelegationData* Delegation)
{
    FindOrAddDelegationsInfo(Delegation).Started = true;
}

void ATessaron_GameState::AddPlayerDelegationResult(UDelegationData* Delegation, UFamilyBase* TargetFamily, bool Success)
{
    FDelegationsInfo& Info = FindOrAddDelegationsInfo(Delegation);
    if (!Success)
    {
        ++Info.FailedCount;
        return;
    }
    ++Info.SuccessfulCount;
    Info.SuccessfulTargets.AddUnique(TargetFamily);
}

// Takes the larger count instead of adding, so a success present in both places isn't counted
// twice: a record at 3 and a stored count of 5 give 5, not 8. A listed success without a count
// becomes at least 1. The lists name no families, so SuccessfulTargets stays as it is.
void ATessaron_GameState::SyncPlayerDelegationsInfo()
{
    for (UDelegationData* Delegation : PlayerStartedDelegations)
    {
        FindOrAddDelegationsInfo(Delegation).Started = true;
    }
    for (UDelegationData* Delegation : PlayerSuccessfulDelegations)
    {
        FDelegationsInfo& Info = FindOrAddDelegationsInfo(Delegation);
        Info.SuccessfulCount = FMath::Max(Info.SuccessfulCount, 1);
    }
    for (const auto& [Delegation, Count] : PlayerSuccessfulDelegationCounts)
    {
        FDelegationsInfo& Info = FindOrAddDelegationsInfo(Delegation);
        Info.SuccessfulCount = FMath::Max(Info.SuccessfulCount, Count);
    }
    // Emptied once merged, so a second call finds nothing left to fold in.
    PlayerStartedDelegations.Empty();
    PlayerSuccessfulDelegations.Empty();
    PlayerSuccessfulDelegationCounts.Empty();
}

// Unbinds Object alone and leaves other listeners bound. A delegate added to this class needs its
// own entry here, or Object goes on being called through it.
void ATessaron_GameState::ClearAllEvents(UObject* Object)
{
    OnTimeChanged.RemoveAll(Object);
    OnHourChanged.RemoveAll(Object);
    OnDayChanged.RemoveAll(Object);
    OnMonthChanged.RemoveAll(Object);
    OnYearChanged.RemoveAll(Object);
    TimeModeChanged.RemoveAll(Object);
    OnStateChanged.RemoveAll(Object);
    OnPlayerCastleChanged.RemoveAll(Object);
    OnMainMenuChanged.RemoveAll(Object);
    OnDelegationChanged.RemoveAll(Object);
    OnPlayerWarChanged.RemoveAll(Object);
    MapModeChanged.RemoveAll(Object);
    CharacterDragged.RemoveAll(Object);
    UnitDragged.RemoveAll(Object);
    PopulationDragged.RemoveAll(Object);
    OnTraditionNodeHovered.RemoveAll(Object);
}

// Starts at index 1 to pass over the default state. With only that state active the answer is
// true; with none active, or with others that all lack the flag, it is false. Flag is a pointer to
// a member, so one loop serves both callers below.
bool ATessaron_GameState::AnyStateAboveDefaultHasFlag(bool ATessaron_StateBase::*Flag) const
{
    for (int32 Index = 1; Index < ActiveStates.Num(); ++Index)
    {
        const ATessaron_StateBase* State = Cast<ATessaron_StateBase>(LiveState(ActiveStates[Index]));
        if (State && State->*Flag)
        {
            return true;
        }
    }
    return ActiveStates.Num() == 1;
}

bool ATessaron_GameState::ShowControls() const
{
    return AnyStateAboveDefaultHasFlag(&ATessaron_StateBase::ShowControls);
}

bool ATessaron_GameState::ShowDefaultState() const
{
    return AnyStateAboveDefaultHasFlag(&ATessaron_StateBase::ShowDefaultState);
}

// Includes the default state, unlike the flag search above.
bool ATessaron_GameState::GetShowEnemyListOnRight() const
{
    for (const TWeakObjectPtr<AStateBase>& Entry : ActiveStates)
    {
        const ATessaron_StateBase* State = Cast<ATessaron_StateBase>(LiveState(Entry));
        if (State && State->ShowEnemyListOnRight)
        {
            return true;
        }
    }
    return false;
}

ATessaron_StateBase* ATessaron_GameState::GetTessaronState(TSoftClassPtr<AStateBase> State) const
{
    return Cast<ATessaron_StateBase>(GetState(State));
}

// Null if SetCurrentState refuses or the resulting state is no ATessaron_StateBase.
ATessaron_StateBase* ATessaron_GameState::SetTessaronState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates)
{
    return SetCurrentState(State, ClearPreviousStates) ? GetTessaronState(State) : nullptr;
}

ATessaron_StateBase* ATessaron_GameState::GetCurrentTessaronState(bool IgnoreTutorials) const
{
    if (IgnoreTutorials)
    {
        // Walks down from the top past tutorial steps: with default, screen and tutorial active it
        // returns the screen. If nothing fits, the topmost state is used as though tutorials
        // counted.
        for (int32 Index = ActiveStates.Num() - 1; Index >= 0; --Index)
        {
            AStateBase* State = LiveState(ActiveStates[Index]);
            if (State && !Cast<ATutorialStepState>(State))
            {
                if (ATessaron_StateBase* Screen = Cast<ATessaron_StateBase>(State))
                {
                    return Screen;
                }
            }
        }
    }
    return ActiveStates.Num() > 0 ? Cast<ATessaron_StateBase>(LiveState(ActiveStates.Last())) : nullptr;
}

TArray<UCompanionData*> ATessaron_GameState::GetEmperorCompanionsForPeaceNegotiations() const
{
    const UDataTable* Table = EmperorCompanionsPeaceNegotioations.DataTable;
    const FName RowName = EmperorCompanionsPeaceNegotioations.RowName;
    // FindRow reads the row as FEmperorCompanions, so the table's row type must match before it is
    // called. A failed check gives an empty array.
    if (!Table || Table->GetRowStruct() != FEmperorCompanions::StaticStruct() || RowName.IsNone())
    {
        return {};
    }
    // The last argument keeps a missing row from being logged as a warning.
    const FEmperorCompanions* Row = Table->FindRow<FEmperorCompanions>(RowName, TEXT("GetEmperorCompanionsForPeaceNegotiations"), false);
    return Row ? Row->Companions : TArray<UCompanionData*>();
}
