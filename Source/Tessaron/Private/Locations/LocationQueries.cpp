/*
 * Answers questions about a location's professions, the units it unlocks and how it is shown on
 * the map. The queries walk the Buildings array and skip slots that are null, pending kill or
 * being destroyed, so callers need not filter the array themselves. Unit lists are gathered from
 * the professions and then extended with the owner family's rank and traditions. On the
 * presentation side, SetActive switches the location on and off, and activation and mouse events
 * both go through ForEachLocationEffect, which picks the effects that react to each.
 */
#include "BasicSettings_Utils.h"
#include "InstancedStaticMeshComponent.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/UnitData.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/RankBase.h"
#include "Families/TraditionData.h"
#include "Locations/BuildingBase.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/LocationEffect.h"
#include "Map/MapManager.h"
#include "ProceduralMeshComponent.h"
#include "StaticMeshComponent.h"

#include <algorithm>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// A slot can still be a valid object while its destruction is under way, hence the extra test on
// top of IsLive.
bool IsLiveSlot(const UProfessionData* Slot)
{
    return IsLive(Slot) && !Slot->IsBeingDestroyed();
}

// Adds without looking for duplicates, so a unit offered by two sources appears twice in the
// combined list.
template <class T> void Append(TArray<T*>& Out, const TArray<T*>& More)
{
    for (T* Each : More)
    {
        Out.Add(Each);
    }
}
} // namespace

// --- Profession and building queries -----------------------------------------------------------

bool ALocationBase::IsBuilding() const
{
    // One live slot being updated is enough, whether or not it has been built before.
    return std::any_of(Buildings.begin(), Buildings.end(), [](const UProfessionData* Slot) { return IsLiveSlot(Slot) && Slot->IsUpdating; });
}

// Building is non-null only if the slot was live, which is why HasBeenUnlocked can be read after
// the IsLive test without checking the slot again. The output is cleared first, and the result is
// false when nothing qualified.
bool ALocationBase::GetBuildingBasesCallable(TArray<ABuildingBase*>& OutBuildings, bool OnlyUnlocked)
{
    OutBuildings.Reset();
    for (const UProfessionData* Slot : Buildings)
    {
        ABuildingBase* Building = IsLiveSlot(Slot) ? Slot->BuildingBase.Get() : nullptr;
        if (IsLive(Building) && (!OnlyUnlocked || Slot->HasBeenUnlocked))
        {
            OutBuildings.Add(Building);
        }
    }
    return !OutBuildings.IsEmpty();
}

// Counts built profession slots rather than the entries inside each slot's own Buildings list, and
// leaves the castle out.
int32 ALocationBase::GetBuildingsCount() const
{
    return static_cast<int32>(std::count_if(Buildings.begin(), Buildings.end(), [](const UProfessionData* Slot) {
        return IsLiveSlot(Slot) && Slot->HasBeenBuilt() && !Slot->IsA<UCastleData>();
    }));
}

int32 ALocationBase::GetBuildingsTotalPopulation() const
{
    int32 Total = 0;
    for (const UProfessionData* Slot : Buildings)
    {
        Total += IsLiveSlot(Slot) ? Slot->Population : 0;
    }
    return Total;
}

// Compares the ID with each entry of each slot and returns the first slot that has it, or null
// when none does.
UProfessionData* ALocationBase::GetProfessionForBuildingID(FName BuildingID) const
{
    for (UProfessionData* Slot : Buildings)
    {
        // The liveness test sits in the loop condition, so a dead or null slot runs no iterations
        // and is not dereferenced.
        for (int32 Index = 0; IsLiveSlot(Slot) && Index < Slot->Buildings.Num(); ++Index)
        {
            if (Slot->GetBuildingID(Index) == BuildingID)
            {
                return Slot;
            }
        }
    }
    return nullptr;
}

// The weak pointers are resolved as they are copied, so a value can be null if its profession is
// gone. The result only says that the map has entries.
bool ALocationBase::GetBuildingResourceMap(TMap<UResourceData*, UProfessionData*>& OutMap) const
{
    OutMap.Empty();
    for (const auto& [Resource, Slot] : ResourceToBuilding)
    {
        OutMap.Add(Resource, Slot.Get());
    }
    return !OutMap.IsEmpty();
}

// Splits the professions into those that make InResource and those that need it; one slot can end
// up in both lists. The Ignore flags widen the search: IgnoreBuilding lets in slots being updated,
// IgnoreNoPopulation those without workers and IgnoreNotUnlocked those still locked. Slots that
// have not been built are left out whatever the flags say.
bool ALocationBase::GetResourceBuildings(UResourceData* InResource, TArray<UProfessionData*>& Production, TArray<UProfessionData*>& Consumption,
                                         bool IgnoreBuilding, bool IgnoreNoPopulation, bool IgnoreNotUnlocked) const
{
    Production.Reset();
    Consumption.Reset();
    for (UProfessionData* Slot : Buildings)
    {
        if (!IsLiveSlot(Slot) || (!IgnoreBuilding && Slot->IsUpdating) || !Slot->HasBeenBuilt() || (!IgnoreNotUnlocked && !Slot->HasBeenUnlocked) ||
            (!IgnoreNoPopulation && Slot->Population < 1))
        {
            continue;
        }
        // Only active buildings count as producers, and a slot is added once for each active
        // building that makes the resource.
        for (const int32 Active : Slot->ActiveBuildings)
        {
            TArray<FResourceValue> Products;
            Slot->GetProductionResources(Active, Products);
            if (!UResourceData::DoesContainResource(Products, InResource))
            {
                continue;
            }
            // Slots let in while being updated or without workers may have no output at the
            // moment, so with either flag the product list alone decides. Otherwise real
            // production above 0 is required.
            if (IgnoreBuilding || IgnoreNoPopulation || Slot->GetResourceProduction(InResource, true) > 0)
            {
                Production.Add(Slot);
            }
        }
        // Requirements are read from all of the slot's buildings, active or not. The break keeps a
        // slot from being listed twice as a consumer.
        for (int32 Index = 0; Index < Slot->Buildings.Num(); ++Index)
        {
            TArray<FResourceValue> Requirements;
            Slot->GetProductionRequirements(Index, Requirements);
            if (UResourceData::DoesContainResource(Requirements, InResource))
            {
                Consumption.Add(Slot);
                break;
            }
        }
    }
    return !Production.IsEmpty() || !Consumption.IsEmpty();
}

// Scores each profession by its first produced resource, using either the amount in stock or the
// price of that stock, and keeps the best. The search starts from a score of 0, so null is
// returned when no score rises above that.
UProfessionData* ALocationBase::GetProfessionWithMostResources(bool WithPopulation, bool UseResourceValue) const
{
    UProfessionData* Best = nullptr;
    int32 BestScore = 0;
    for (UProfessionData* Slot : Buildings)
    {
        TArray<UResourceData*> Produced;
        if (!IsLiveSlot(Slot) || (WithPopulation && Slot->Population == 0) || !Slot->GetAllProducedResources(Produced))
        {
            continue;
        }
        // Reading the first element relies on the condition above, which skips slots where
        // GetAllProducedResources reports false.
        UResourceData* Resource = Produced[0];
        const float Score = UseResourceValue ? UDelegationBase::CalculateResourcesPrice(OwnerFamilyBase.Get(),
                                                                                        {FResourceValue{Resource, GetResourceAsInternalValue(Resource)}})
                                             : static_cast<float>(GetResource(Resource));
        if (Score > static_cast<float>(BestScore))
        {
            Best = Slot;
            BestScore = static_cast<int32>(Score);
        }
    }
    return Best;
}

// Adds up what each live slot gives at its own current happiness level; dead slots add 0.
float ALocationBase::GetTotalHappinessLevelGrowthReduction() const
{
    float Total = 0.f;
    for (const UProfessionData* Slot : Buildings)
    {
        Total += IsLiveSlot(Slot) ? Slot->GetHappinessLevelGrowthReduction(Slot->GetHappinessLevel()) : 0.f;
    }
    return Total;
}

// Combines the companions unlocked by professions with those from the owner family's current rank
// and its traditions. Without a live owner family only the professions contribute.
TArray<UCompanionData*> ALocationBase::GetAllUnlockedCompanions() const
{
    TArray<UCompanionData*> All;
    for (const UProfessionData* Slot : Buildings)
    {
        TArray<UCompanionData*> Units;
        if (IsLiveSlot(Slot) && Slot->GetAllUnlockedCompanions(Units))
        {
            Append(All, Units);
        }
    }
    if (const UFamilyBase* Family = GetLiveOwnerFamily())
    {
        const UFamilyRank* Rank = Family->CurrentRank.Get();
        // Either the rank or its data may be absent; the traditions below are still read in that
        // case.
        if (const URankData* Data = IsLive(Rank) ? Rank->GetRankData() : nullptr)
        {
            Append(All, Data->UnlockedCompanionUnits);
        }
        for (const UTraditionData* Tradition : Family->Traditions)
        {
            if (Tradition)
            {
                Append(All, Tradition->UnlockedCompanions);
            }
        }
    }
    return All;
}

// Follows the same three sources as GetAllUnlockedCompanions, so a new source of unlocks has to be
// added to both.
TArray<UMilitaryUnitData*> ALocationBase::GetAllUnlockedMilitaryUnits() const
{
    TArray<UMilitaryUnitData*> All;
    for (const UProfessionData* Slot : Buildings)
    {
        TArray<UMilitaryUnitData*> Units;
        if (IsLiveSlot(Slot) && Slot->GetAllUnlockedMilitaryUnits(Units))
        {
            Append(All, Units);
        }
    }
    if (const UFamilyBase* Family = GetLiveOwnerFamily())
    {
        const UFamilyRank* Rank = Family->CurrentRank.Get();
        if (const URankData* Data = IsLive(Rank) ? Rank->GetRankData() : nullptr)
        {
            Append(All, Data->UnlockedMilitaryUnits);
        }
        for (const UTraditionData* Tradition : Family->Traditions)
        {
            if (Tradition)
            {
                Append(All, Tradition->UnlockedMilitaryUnits);
            }
        }
    }
    return All;
}

// Asks each profession for all its units, not just the unlocked ones, and leaves out the family's
// rank and traditions.
TArray<UMilitaryUnitData*> ALocationBase::GetAllUnlockedMilitaryUnitsCheated() const
{
    TArray<UMilitaryUnitData*> All;
    for (const UProfessionData* Slot : Buildings)
    {
        TArray<UMilitaryUnitData*> Units;
        if (IsLiveSlot(Slot) && Slot->GetAllMilitaryUnits(Units))
        {
            Append(All, Units);
        }
    }
    return All;
}

// --- Presentation ------------------------------------------------------------------------------

bool ALocationBase::ShowNewInfoIndicator() const
{
    // Ownership is tested first, so the slots of locations the player does not own are not
    // searched.
    return IsOwnedByPlayer() &&
           std::any_of(Buildings.begin(), Buildings.end(), [](const UProfessionData* Slot) { return IsLiveSlot(Slot) && Slot->HasNewBuildings(); });
}

// The location must be the end of the current path, and the end offset must be negative; an offset
// of 0 or more gives false.
bool ALocationBase::IsShowingPathTo() const
{
    const AMapManager* Map = MapManager.Get();
    return Map && Map->CurrentPathEnd.Get() == this && Map->CurrentPathEndOffset < 0.f;
}

// Sets the stencil value and the custom depth flag together on each mesh, so switching off undoes
// both. Components that are null are skipped.
void ALocationBase::EnableHilight(bool InEnable)
{
    const auto Hilight = [InEnable](UPrimitiveComponent* Component) {
        if (Component)
        {
            Component->SetCustomDepthStencilValue(InEnable ? 1 : 0);
            Component->SetRenderCustomDepth(InEnable);
        }
    };
    // A location without a valid city grid still gets the highlight on its own mesh below.
    if (ACastrelCityGrid* Grid = GetCityGrid(); IsValid(Grid))
    {
        Hilight(Grid->GroundMesh);
        Hilight(Grid->CityMesh);
        Hilight(Grid->WallPillarsMesh);
        Hilight(Grid->WallMesh);
        Hilight(Grid->GateMesh);
    }
    Hilight(LocationMesh);
}

// Adds all five keys in every case and uses empty text where the family, icon or head is absent,
// so a text that names one of them finds an entry.
void ALocationBase::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    const UFamilyBase* Family = GetLiveOwnerFamily();
    const UCharacterBase* Head = Family ? Family->HeadOfFamily.Get() : nullptr;
    CustomTitles.Add("Family", Family ? Family->Surname : FText());
    CustomTitles.Add("FamilyIcon", Family && Family->FamilyData ? FText::FromString(Family->FamilyData->Icon.ToSoftObjectPath().ToString()) : FText());
    // Plain digits: the texts go into sentences, not tables.
    CustomTitles.Add("Population", FText::FromString(FString::Printf("%d", GetPopulation())));
    CustomTitles.Add("FamilyHead", IsLive(Head) ? Head->GetTitle() : FText());
    CustomTitles.Add("ArmySize", FText::FromString(FString::Printf("%d", GetArmySize())));
}

// Ignores a request that changes nothing, so the activation events run once per change. Without a
// strategy controller the request is dropped and IsActive keeps its old value.
void ALocationBase::SetActive(bool Active)
{
    if (Active == IsActive || !StrategyController.IsValid())
    {
        return;
    }
    IsActive = Active;
    if (Active)
    {
        // The grid is requested before OnActivate, so the effects start after that call.
        LoadCityGrid();
        OnActivate();
    }
    else
    {
        OnDeactivate();
    }
}

TSoftObjectPtr<USoundCue> ALocationBase::GetAmbience() const
{
    // This return has to come before the clamp, whose upper limit would be -1 for an empty list.
    if (LocationAmbience.IsEmpty())
    {
        return TSoftObjectPtr<USoundCue>();
    }
    // Levels count from 1 and indices from 0. With three sounds, level 1 picks index 0, while
    // level 5 is held at index 2 and level 0 at index 0.
    return LocationAmbience[std::clamp(GetLocationLevel() - 1, 0, LocationAmbience.Num() - 1)];
}

// Effects react by type: OnActivation and Both to activation, OnHover and Both to the mouse.
void ALocationBase::ForEachLocationEffect(bool ForHover, const std::function<void(ALocationEffect&)>& Event, bool ActivateComponents)
{
    // Event is applied to the referenced effect actors only; the components further down are
    // switched by ActivateComponents instead. Callers therefore have to pass an event and a flag
    // that agree.
    for (const TSoftObjectPtr<ALocationEffect>& Entry : LocationEffects)
    {
        ALocationEffect* Effect = Entry.LoadSynchronous();
        if (!IsLive(Effect))
        {
            // An empty reference is reported on screen with the location's title, and the
            // remaining effects still run.
            UBasicSettings_Utils::ShowPopUp(FText::FromString(FString::Printf("%s have empty reference in Location Effects array", *GetTitle().ToString())));
            continue;
        }
        if (ForHover ? Effect->RunsOnHover() : Effect->RunsOnActivation())
        {
            Event(*Effect);
        }
    }
    for (const TWeakObjectPtr<ULocationEffectComponent>& Entry : LocationEffectComponents)
    {
        ULocationEffectComponent* Component = Entry.Get();
        // Rules out only the opposite type, which is how Both passes for activation as well as for
        // hovering.
        const bool Reacts = Component && Component->Type != (ForHover ? ELocationEffectType::OnActivation : ELocationEffectType::OnHover);
        if (!Reacts)
        {
            continue;
        }
        if (ActivateComponents)
        {
            Component->Activate(false);
        }
        else
        {
            Component->Deactivate();
        }
    }
}

// Starts what OnDeactivate_Implementation later stops; both pass false for ForHover so that they
// reach the same set of effects.
void ALocationBase::OnActivate_Implementation()
{
    ForEachLocationEffect(false, [](ALocationEffect& Effect) { Effect.OnActivate(); }, true);
}

void ALocationBase::OnDeactivate_Implementation()
{
    ForEachLocationEffect(false, [](ALocationEffect& Effect) { Effect.OnDeactivate(); }, false);
}

// Paired with OnMouseLeave in the same way, but for the effects that react to hovering.
void ALocationBase::OnMouseEnter()
{
    ForEachLocationEffect(true, [](ALocationEffect& Effect) { Effect.OnMouseEnter(); }, true);
}

void ALocationBase::OnMouseLeave()
{
    ForEachLocationEffect(true, [](ALocationEffect& Effect) { Effect.OnMouseLeave(); }, false);
}
