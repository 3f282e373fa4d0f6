/*
 * Holds the one event log shared by all test plans, created on the first call.
 */
#include "AITestTypes.h"

TArray<FString>& PlanEvents()
{
    static TArray<FString> Events;
    return Events;
}
