/*
 * Holds what a family action has picked to act on, such as characters, buildings and fiefdoms, and
 * runs the hooks around picking. SelectPositions clears earlier picks and calls PrePerformAction
 * once; ResetSelectionCache later calls PostPerformAction to match, with DidSelectPositions
 * linking the two. The setters store the picks, and several can also derive SelectedFamily from
 * what was picked. SelectBestCharacter and SelectBestFiefdom score each candidate through
 * overridable methods and draw among the highest.
 */
#include "AI/FamilyAIActionNode.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Families/IncidentBase.h"
#include "Families/WarBase.h"
#include "Map/CaravanBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "UtilityAIScoring.h"

namespace
{
bool IsLiveObject(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// The family is found through the population center that owns the building. If the building is
// null, its owner is something else or the center is no longer live, the result is null.
UFamilyBase* OwnerOfBuilding(const UProfessionData* InBuilding)
{
    const auto* Center = InBuilding ? Cast<APopulationCenter>(InBuilding->GetOwner()) : nullptr;
    return IsLiveObject(Center) ? Center->OwnerFamilyBase.Get() : nullptr;
}

UFamilyBase* FamilyOfCharacter(const UCharacterBase* InCharacter)
{
    return IsLiveObject(InCharacter) ? InCharacter->GetFamily() : nullptr;
}

// The highest-scored entries, each scored once in order; one of them drawn uniformly.
template <typename T, typename FScore> T* DrawBest(const TArray<T*>& Entries, FScore&& Score)
{
    TArray<T*> Best;
    int32 BestScore = MIN_int32;
    for (T* Entry : Entries)
    {
        // Entries are handed to the score function unchecked, so it must cope with a null one if
        // the list can hold any.
        const int32 Value = Score(Entry);
        // The test for an empty list lets the first entry in even if it scores MIN_int32. Scores
        // of 4, 7 and 7 drop the first entry and leave the other two to draw from.
        if (Best.IsEmpty() || Value > BestScore)
        {
            Best.Reset();
            BestScore = Value;
        }
        if (Value == BestScore)
        {
            Best.Add(Entry);
        }
    }
    return Best.IsEmpty() ? nullptr : Best[UtilityAIScoring::RandomIndex15(Best.Num())];
}
} // namespace

bool UFamilyAIActionNode::GetCanPerformAction_Implementation(UFamilyBase* InFamily)
{
    return true;
}

void UFamilyAIActionNode::PerformAction_Implementation(UFamilyBase* InFamily) {}
void UFamilyAIActionNode::PrePerformAction_Implementation(UFamilyBase* InFamily) {}
void UFamilyAIActionNode::PostPerformAction_Implementation(UFamilyBase* InFamily) {}

// As this default gives everyone the same score, SelectBestCharacter becomes a plain random draw
// until it is overridden. The fiefdom score below works the same way.
int32 UFamilyAIActionNode::GetCharacterScore_Implementation(UCharacterBase* InCharacter, bool IsOtherCharacter)
{
    return 1;
}

int32 UFamilyAIActionNode::GetFiefdomScore_Implementation(AFiefdom* InFiefdom)
{
    return 1;
}

bool UFamilyAIActionNode::CanPerformAction(UObject* Controller)
{
    // A controller that is not a family arrives as null, so an override of GetCanPerformAction has
    // to expect that.
    return GetCanPerformAction(Cast<UFamilyBase>(Controller));
}

void UFamilyAIActionNode::ClearSelections()
{
    SelectedBuilding.Reset();
    SelectedBuildingID = NAME_None;
    SelectedOtherBuilding.Reset();
    SelectedFiefdom.Reset();
    SelectedHiddenLocation.Reset();
    SelectedDelegation.Reset();
    SelectedWarBase.Reset();
    SelectedResource = nullptr;
    SelectedCharacter.Reset();
    SelectedOtherCharacter.Reset();
    SelectedThirdCharacter.Reset();
    SelectedCaravan.Reset();
}

void UFamilyAIActionNode::SelectPositions(UObject* Controller)
{
    if (DidSelectPositions)
    {
        return;
    }
    // Clearing has to come before PrePerformAction, which may make the new picks; afterwards it
    // would wipe them.
    ClearSelections();
    // Set before the hook runs, so that a nested call from inside it returns at once instead of
    // starting over.
    DidSelectPositions = true;
    WithCurrentController(Controller, [&] { PrePerformAction(Cast<UFamilyBase>(Controller)); });
}

void UFamilyAIActionNode::ResetSelectionCache(UObject* Controller)
{
    Super::ResetSelectionCache(Controller);
    // PostPerformAction runs only if SelectPositions has run since the flag was last cleared, and
    // only once for it.
    if (DidSelectPositions)
    {
        DidSelectPositions = false;
        WithCurrentController(Controller, [&] { PostPerformAction(Cast<UFamilyBase>(Controller)); });
    }
}

// Drops the flag without calling PostPerformAction, unlike ResetSelectionCache. The next
// SelectPositions then picks anew.
void UFamilyAIActionNode::ResetSelectionState(UObject* Controller)
{
    Super::ResetSelectionState(Controller);
    DidSelectPositions = false;
}

void UFamilyAIActionNode::RemoveInvalidChildNodes()
{
    Super::RemoveInvalidChildNodes();
    // Once child nodes may have gone, the next SelectPositions must clear and pick again.
    DidSelectPositions = false;
}

void UFamilyAIActionNode::SetSelectedBuilding(UProfessionData* InBuilding, FName InID, bool SetSelectedFamily)
{
    SelectedBuilding = InBuilding;
    SelectedBuildingID = InID;
    // With the flag set, SelectedFamily is overwritten even when no owner is found, and then
    // becomes null. Without it, the family chosen before stays.
    if (SetSelectedFamily)
    {
        SelectedFamily = OwnerOfBuilding(InBuilding);
    }
}

void UFamilyAIActionNode::SetSelectedOtherBuilding(UProfessionData* InBuilding, bool SetSelectedFamily)
{
    SelectedOtherBuilding = InBuilding;
    if (SetSelectedFamily)
    {
        SelectedFamily = OwnerOfBuilding(InBuilding);
    }
}

// SelectedFamily is shared by the setters that can derive it, so the last call with the flag set
// wins. Setting this character and then the other one, both with the flag, leaves the other one's
// family selected.
void UFamilyAIActionNode::SetSelectedCharacter(UCharacterBase* InCharacter, bool SetSelectedFamily)
{
    SelectedCharacter = InCharacter;
    if (SetSelectedFamily)
    {
        SelectedFamily = FamilyOfCharacter(InCharacter);
    }
}

void UFamilyAIActionNode::SetSelectedOtherCharacter(UCharacterBase* InCharacter, bool SetSelectedFamily)
{
    SelectedOtherCharacter = InCharacter;
    if (SetSelectedFamily)
    {
        SelectedFamily = FamilyOfCharacter(InCharacter);
    }
}

void UFamilyAIActionNode::SetSelectedThirdCharacter(UCharacterBase* InCharacter, bool SetSelectedFamily)
{
    SelectedThirdCharacter = InCharacter;
    if (SetSelectedFamily)
    {
        SelectedFamily = FamilyOfCharacter(InCharacter);
    }
}

void UFamilyAIActionNode::SetSelectedFiefdom(AFiefdom* InFiefdom, bool SetSelectedFamily)
{
    SelectedFiefdom = InFiefdom;
    if (SetSelectedFamily)
    {
        // A fiefdom names its owner directly, so no detour through a population center is needed
        // as with buildings.
        SelectedFamily = IsLiveObject(InFiefdom) ? InFiefdom->OwnerFamilyBase.Get() : nullptr;
    }
}

void UFamilyAIActionNode::SetSelectedFamily(UFamilyBase* InFamily)
{
    SelectedFamily = InFamily;
}

void UFamilyAIActionNode::SetSelectedCaravan(UCaravanBase* InCaravan)
{
    SelectedCaravan = InCaravan;
}

void UFamilyAIActionNode::SetSelectedDelegation(UDelegationBase* InDelegation)
{
    SelectedDelegation = InDelegation;
}

void UFamilyAIActionNode::SetSelectedHiddenLocation(AHiddenLocation* InLocation)
{
    SelectedHiddenLocation = InLocation;
}

void UFamilyAIActionNode::SetSelectedIncident(UIncidentBase* InIncident)
{
    SelectedIncident = InIncident;
}

void UFamilyAIActionNode::SetSelectedWarBase(UWarBase* InWar)
{
    SelectedWarBase = InWar;
}

void UFamilyAIActionNode::SetSelectedResource(UResourceData* InResource)
{
    SelectedResource = InResource;
}

// With no live character selected the answer is false, so false does not prove that a non-player
// character is selected.
void UFamilyAIActionNode::SelectedCharacterIsPlayer(bool& Return)
{
    const UCharacterBase* Character = SelectedCharacter.Get();
    Return = IsLiveObject(Character) && Character->IsPlayer();
}

void UFamilyAIActionNode::SelectedOtherCharacterIsPlayer(bool& Return)
{
    const UCharacterBase* Character = SelectedOtherCharacter.Get();
    Return = IsLiveObject(Character) && Character->IsPlayer();
}

void UFamilyAIActionNode::SelectedFamilyIsPlayer(bool& Return)
{
    const UFamilyBase* Family = SelectedFamily.Get();
    Return = IsLiveObject(Family) && Family->bIsPlayer;
}

namespace
{
bool IsBuildingOfClass(const UProfessionData* Building, const TSoftClassPtr<UProfessionData>& BuildingClass)
{
    // Get does not load a soft class, so a class that is not in memory yet never matches. The
    // comparison is exact, and a building of a derived class does not match either.
    const UClass* Wanted = BuildingClass.Get();
    return IsLiveObject(Building) && Wanted && Building->GetClass() == Wanted;
}
} // namespace

bool UFamilyAIActionNode::IsSelectedBuildingClass(TSoftClassPtr<UProfessionData> BuildingClass) const
{
    return IsBuildingOfClass(SelectedBuilding.Get(), BuildingClass);
}

bool UFamilyAIActionNode::IsSelectedOtherBuildingClass(TSoftClassPtr<UProfessionData> BuildingClass) const
{
    return IsBuildingOfClass(SelectedOtherBuilding.Get(), BuildingClass);
}

UCharacterBase* UFamilyAIActionNode::SelectBestCharacter(const TArray<UCharacterBase*>& InCharacters, bool IsOtherCharacter)
{
    // IsOtherCharacter plays no part in the draw; it is only passed on, so that an override can
    // score the two roles differently.
    return DrawBest(InCharacters, [&](UCharacterBase* Character) { return GetCharacterScore(Character, IsOtherCharacter); });
}

AFiefdom* UFamilyAIActionNode::SelectBestFiefdom(const TArray<AFiefdom*>& InFiefdoms)
{
    return DrawBest(InFiefdoms, [&](AFiefdom* Fiefdom) { return GetFiefdomScore(Fiefdom); });
}
