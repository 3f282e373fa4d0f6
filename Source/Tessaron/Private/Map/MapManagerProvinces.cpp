/*
 * Decides whether provinces are visible and writes a text summary of the map. OnZoomLevelChanged
 * does the visible work: it remembers the level and then updates or hides each live province
 * according to the game state. SetShowingProvinces replays that remembered level, while
 * SetShowAllProvinces only raises a flag for a later update. GetMapSummary reads the cached nodes
 * and fiefdoms and appends its lines to the caller's list.
 */
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Map/Province.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"

void AMapManager::OnZoomLevelChanged(int32 ZoomLevel)
{
    if (ZoomLevel < 0)
    {
        return;
    }
    PreviousZoomLevel = ZoomLevel;
    ATessaron_GameState* GameState = Tessaron_GameState.Get();
    const bool AlwaysShow = GameState && GameState->ShouldAlwaysShowProvinces();
    const bool Show = GameState && GameState->ShouldShowProvinces();
    ATessaron_StateBase* State = GameState ? Cast<ATessaron_StateBase>(GameState->GetCurrentState()) : nullptr;
    // The map mode counts only in the default state; in other states the provinces are updated
    // with a null mode.
    UMapModeBase* MapMode = GameState && GameState->InDefaultState ? GameState->MapMode : nullptr;
    TArray<AProvince*> Provinces;
    GetProvincesCallable(Provinces);
    for (AProvince* Province : Provinces)
    {
        if (Show && IsValid(State) && !State->IsPendingKillPending())
        {
            Province->OnZoomChanged(AlwaysShow, ZoomLevel);
            Province->UpdateProvinceState(State, MapMode);
        }
        else
        {
            Province->SetProvinceHidden(true);
        }
    }
}

void AMapManager::SetShowingProvinces(bool Show)
{
    if (Show == WasShowingProvinces)
    {
        return;
    }
    WasShowingProvinces = Show;
    // Runs the whole update again at the last level; if no level of 0 or more has been stored yet,
    // the call returns at once.
    OnZoomLevelChanged(PreviousZoomLevel);
}

void AMapManager::SetShowAllProvinces(bool Show)
{
    if (Show == WasSelectingProvinces)
    {
        return;
    }
    WasSelectingProvinces = Show;
    ShouldUpdateVisibility = true;
}

void AMapManager::GetMapSummary(TArray<FString>& OutLines) const
{
    // Counted before the route loop below, because FindPathLength stores each newly found path on
    // the king node and would raise the figure.
    int32 CacheEntries = 0;
    for (const TWeakObjectPtr<ANodeBase>& Node : CachedNodes)
    {
        CacheEntries += Node.IsValid() ? Node->CachedPaths.Num() : 0;
    }
    OutLines.Add(FString::Printf("map: %d nodes, %d fiefdoms, %d provinces", CachedNodes.Num(), CachedFiefdoms.Num(), CachedProvinces.Num()));

    int32 Levels[5] = {};
    int32 Vassals[5] = {};
    int32 WithoutOverlord = 0;
    TSet<const UFamilyBase*> Counted;
    for (const TWeakObjectPtr<AFiefdom>& Fiefdom : CachedFiefdoms)
    {
        const UFamilyBase* Family = Fiefdom.IsValid() ? Fiefdom->OwnerFamilyBase.Get() : nullptr;
        // A family can own several fiefdoms, so it is counted at the first one and skipped at the
        // rest.
        if (!Family || Counted.Contains(Family))
        {
            continue;
        }
        Counted.Add(Family);
        // The level is used as an index into arrays of 5, so it is forced into 0 to 4.
        const int32 Level = FMath::Clamp(static_cast<int32>(Family->FeudalLevel), 0, 4);
        ++Levels[Level];
        Vassals[Level] += Family->Vassals.Num();
        WithoutOverlord += Family->Overlord.IsValid() || Family->FeudalLevel == EFeudalLevel::Viceroy ? 0 : 1;
    }
    OutLines.Add(FString::Printf("feudal tree: %d viceroy (%d vassals), %d dukes (%d vassals), %d counts (%d vassals), %d barons, %d "
                                 "without a level; %d below the viceroy without an overlord",
                                 Levels[4], Vassals[4], Levels[3], Vassals[3], Levels[2], Vassals[2], Levels[1], Levels[0], WithoutOverlord));
    OutLines.Add(FString::Printf("starting relations: %d", StartingRelationsMade));

    AKingNode* King = CachedKingNode.Get();
    int32 Routes = 0;
    double Total = 0.0;
    float Longest = 0.f;
    for (const TWeakObjectPtr<AFiefdom>& Fiefdom : CachedFiefdoms)
    {
        float Length = 0.f;
        // Water links are allowed here, and fiefdoms that cannot be reached stay out of both the
        // mean and the longest: lengths of 100, 200 and 600 give a mean of 300.
        if (King && Fiefdom.IsValid() && King->FindPathLength(Fiefdom.Get(), Length, true))
        {
            ++Routes;
            Total += Length;
            Longest = FMath::Max(Longest, Length);
        }
    }
    // The cast is needed to call CalculateTravelDuration from this const method.
    AMapManager* Self = const_cast<AMapManager*>(this);
    const float Mean = Routes > 0 ? static_cast<float>(Total / Routes) : 0.f;
    OutLines.Add(FString::Printf("routes from the king node: %d fiefdoms reached, mean %.0f (%.1f days), longest %.0f (%.1f days)", Routes, Mean,
                                 Self->CalculateTravelDuration(Mean, false), Longest, Self->CalculateTravelDuration(Longest, false)));
    OutLines.Add(FString::Printf("path cache entries: %d", CacheEntries));
    GetCaravanSummary(OutLines);
}
