#pragma once

#include "CoreMinimal.h"

class UDelegationData;

// What the delegations did in this run, for the headless summary; not saved.
struct FDelegationStatistics
{
    struct FSent
    {
        int32 Player = 0;
        int32 AI = 0;
        int32 Arrived = 0;
        int32 Succeeded = 0;
    };
    // By the kind's name, in the order the kinds were first sent.
    TMap<FString, FSent> SentByKind;
    int32 Arrivals = 0;
    int32 DayLimitsReached = 0;
    int32 Events = 0;
    int32 Successes = 0;
    int32 Failures = 0;
    int32 Cancellations = 0;
    int32 StopsOnDeath = 0;

    // The name the summary gives a kind: its display name, else its object name.
    static FString KindName(const UDelegationData* Kind);

    void CountSent(const FString& Kind, bool Player)
    {
        FSent& Entry = SentByKind.FindOrAdd(Kind);
        ++(Player ? Entry.Player : Entry.AI);
    }
    void CountArrival(const FString& Kind)
    {
        ++Arrivals;
        ++SentByKind.FindOrAdd(Kind).Arrived;
    }
    void CountSuccess(const FString& Kind)
    {
        ++Successes;
        ++SentByKind.FindOrAdd(Kind).Succeeded;
    }
};
