/*
 * Reports on delegations from two sources: the counters collected in DelegationStatistics and the
 * state of the Delegations list at the time of the call. The kinds already sent are joined with
 * the loaded kinds into one list, which is printed first as a single line and then as one line per
 * kind. The two are matched by the text that KindName returns, so the keys of SentByKind have to
 * follow the same naming.
 */
#include "GameInstance/Tessaron_GameInstance.h"

#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "EENM_EventManager.h"
#include "GameInstance/Tessaron_AssetManager.h"

FString FDelegationStatistics::KindName(const UDelegationData* Kind)
{
    if (!Kind)
    {
        return "None";
    }
    const FString Shown = Kind->Name.Text.ToString();
    // A kind without a shown name is reported under its object name, so its line is never left
    // blank.
    return Shown.IsEmpty() ? Kind->GetName() : Shown;
}

void UTessaron_GameInstance::GetDelegationRunSummary(TArray<FString>& OutLines) const
{
    const FDelegationStatistics& Stats = DelegationStatistics;
    // Kinds in the order first sent, then every loaded kind nobody sent, with nothing.
    TArray<TPair<FString, FDelegationStatistics::FSent>> Kinds;
    // Copied into a local list, as the kinds nobody sent are added below and must not enter the
    // statistics.
    for (const TPair<FString, FDelegationStatistics::FSent>& Kind : Stats.SentByKind)
    {
        Kinds.Add(Kind);
    }
    TArray<UDelegationData*> Loaded;
    UTessaron_AssetManager::GetAllLoadedDelegations(Loaded);
    for (const UDelegationData* Kind : Loaded)
    {
        const FString Name = FDelegationStatistics::KindName(Kind);
        // Comparison is by name, so two loaded kinds with the same shown name share one entry.
        if (!Kinds.ContainsByPredicate([&Name](const TPair<FString, FDelegationStatistics::FSent>& Entry) { return Entry.Key == Name; }))
        {
            Kinds.Add({Name, FDelegationStatistics::FSent()});
        }
    }
    FString Sent;
    for (const TPair<FString, FDelegationStatistics::FSent>& Kind : Kinds)
    {
        // Two kinds called A and B could read "A 3 (player 1, AI 2), B 0 (player 0, AI 0)". The
        // total is the sum of the two senders and is not stored on its own. The plain "0" below
        // appears when no kind was sent and none is loaded.
        Sent += FString::Printf("%s%s %d (player %d, AI %d)", Sent.IsEmpty() ? "" : ", ", *Kind.Key, Kind.Value.Player + Kind.Value.AI, Kind.Value.Player,
                                Kind.Value.AI);
    }
    OutLines.Add("delegations sent: " + (Sent.IsEmpty() ? FString("0") : Sent));
    for (const TPair<FString, FDelegationStatistics::FSent>& Kind : Kinds)
    {
        const FDelegationStatistics::FSent& Counts = Kind.Value;
        OutLines.Add(FString::Printf("delegation kind %s: %d sent (player %d, AI %d), %d arrived, %d succeeded", *Kind.Key, Counts.Player + Counts.AI,
                                     Counts.Player, Counts.AI, Counts.Arrived, Counts.Succeeded));
    }
    int32 Running = 0;
    int32 Travelling = 0;
    int32 Pending = 0;
    for (const UDelegationBase* Delegation : Delegations)
    {
        // Stopped delegations may still be in the list; counting them would make the running
        // figure too high.
        if (!IsValid(Delegation) || Delegation->Stopped)
        {
            continue;
        }
        ++Running;
        // Adds 1 for true, so those travelling are a part of the running ones.
        Travelling += Delegation->IsTravelling();
        // May be null. A delegation that needs an event and has no manager counts as pending, just
        // like one whose manager has no active event.
        const AEENM_EventManager* Events = Delegation->GetBoundEventManager();
        // A request nobody will answer: it waits while no event is up to end.
        Pending += Delegation->NeedsToTriggerEvent && !(Events && Events->HasActiveEvents());
    }
    OutLines.Add(FString::Printf("delegations running: %d, %d of them travelling", Running, Travelling));
    // From here on the figures are running totals from the statistics, apart from the pending
    // count at the end, which comes from the loop above.
    OutLines.Add(FString::Printf("delegation arrivals: %d", Stats.Arrivals));
    OutLines.Add(FString::Printf("delegation day limits reached: %d", Stats.DayLimitsReached));
    OutLines.Add(FString::Printf("delegation events: %d", Stats.Events));
    OutLines.Add(FString::Printf("delegations ended: %d successes, %d failures (%d cancelled, %d on a death)", Stats.Successes, Stats.Failures,
                                 Stats.Cancellations, Stats.StopsOnDeath));
    OutLines.Add(FString::Printf("delegation requests pending while no event is active: %d", Pending));
}
