#pragma once

#include "CoreMinimal.h"
#include "Characters/RelationTypes.h"

// What the characters did in this run, for the headless summary; not saved.
struct FCharacterStatistics
{
    int32 Deaths = 0;
    int32 AgeGroupsReached = 0;
    int32 TraitsGiven = 0;
    int32 TraitsExpired = 0;
    int32 TraitsCancelled = 0;
    int32 SkillPointsFromExperience = 0;
    int32 SkillPointsFromGrowth = 0;
    // By relation type.
    TMap<ERelationType, int32> RelationsMade;
    TMap<ERelationType, int32> RelationsRenewed;
    TMap<ERelationType, int32> RelationsExpired;

    static void Count(TMap<ERelationType, int32>& Counts, ERelationType Type) { ++Counts.FindOrAdd(Type); }
    void Reset() { *this = FCharacterStatistics(); }
};
