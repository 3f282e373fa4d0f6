// The spies' lines of a headless run's summary: the spies alive now and what spies did.
#include "Characters/SpyBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void UTessaron_GameInstance::GetSpySummary(TArray<FString>& OutLines) const
{
    int32 Alive = 0;
    int32 Placed = 0;
    int32 OnAssignment = 0;
    int32 LyingLow = 0;
    int32 RollsDue = 0;
    // The first line is a snapshot taken from the families' lists, so spies removed from their
    // family are not in it.
    for (const UFamilyBase* Family : Families)
    {
        if (!IsValid(Family))
        {
            continue;
        }
        for (const USpyBase* Spy : Family->Spies)
        {
            if (!IsValid(Spy))
            {
                continue;
            }
            ++Alive;
            Placed += Spy->IsAssigned() ? 1 : 0;
            OnAssignment += Spy->Activity == ESpyActivity::OnAssignment ? 1 : 0;
            LyingLow += Spy->Activity == ESpyActivity::LayLow ? 1 : 0;
            // Counts dates, not spies: one spy with three rolls ahead adds 3.
            RollsDue += Spy->DaysToRollSpyDetection.Num();
        }
    }
    // These totals only grow as spies act. Placed here counts every successful move, so one spy
    // moved twice adds 2, unlike the local Placed.
    const FSpyCounters& Counts = SpyCounters;
    OutLines.Add(FString::Printf("spies: %d alive, %d placed, %d on assignment, %d lying low, %d detection rolls due", Alive, Placed,
                                 OnAssignment, LyingLow, RollsDue));
    OutLines.Add(FString::Printf("spies recruited: %d, placements: %d, intrigue actions: %d, incidents: %d", Counts.Recruited, Counts.Placed,
                                 Counts.ActionsDone, Counts.Incidents));
    // Spies caught by an investigation's roll are included in those caught after an action.
    OutLines.Add(FString::Printf("spies suspected: %d, caught after an action: %d, caught monthly: %d, accusations: %d", Counts.Suspects,
                                 Counts.CaughtAfterAction, Counts.CaughtMonthly, Counts.Accusations));
}
