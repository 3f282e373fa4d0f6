/*
 * Base for map modes: it tracks the selected fiefdoms and the character or location the mode is
 * about, and has the map and widgets redrawn when these change. Selection runs from
 * ToggleFiefdomSelected through SetFiefdomSelected into a recursive walk over the owner's vassals.
 * The events at the end have neutral default bodies for derived modes to override.
 */
#include "Strategy/MapModeBase.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return Object && !Object->IsPendingKill();
}
} // namespace

bool UMapModeBase::IsFiefdomSelected(AFiefdom* InFiefdom) const
{
    for (const TWeakObjectPtr<AFiefdom>& Entry : SelectedFiefdoms)
    {
        if (Entry.Get() == InFiefdom)
        {
            return true;
        }
    }
    return false;
}

// Returns whether the selection changed, not whether the fiefdom is now selected. The widgets,
// event and redraw depend on a live fiefdom and owner, not on that result, so they also run when
// nothing changed.
bool UMapModeBase::SetFiefdomSelected(AFiefdom* InFiefdom, bool InAllVassals, bool InSelected, bool InCallUpdate)
{
    TSet<const UObject*> Visited;
    const bool Changed = SelectFiefdomAndVassals(InFiefdom, InAllVassals, InSelected, Visited);
    if (InCallUpdate && IsLive(InFiefdom) && IsLive(InFiefdom->OwnerFamilyBase.Get()))
    {
        if (AStrategyPlayerController* Controller = PlayerController.Get())
        {
            Controller->UpdateStateWidget();
        }
        OnFiefdomSelected();
        RedrawProvinces();
    }
    return Changed;
}

// Handles the vassals first, then the fiefdom itself. If A and B are vassals of each other, a walk
// from A visits B, is turned back at A, adds B's fiefdom and then A's.
bool UMapModeBase::SelectFiefdomAndVassals(AFiefdom* InFiefdom, bool InAllVassals, bool InSelected, TSet<const UObject*>& Visited)
{
    if (!IsLive(InFiefdom) || InFiefdom->IsActorBeingDestroyed())
    {
        return false;
    }
    UFamilyBase* Owner = InFiefdom->OwnerFamilyBase.Get();
    if (!IsLive(Owner))
    {
        return false;
    }
    // Vassal chains from saves or content may loop back: each family is walked once.
    if (!Visited.Add(Owner))
    {
        return false;
    }
    bool Changed = false;
    if (InAllVassals)
    {
        for (const TWeakObjectPtr<UFamilyBase>& Vassal : Owner->Vassals)
        {
            if (UFamilyBase* VassalFamily = Vassal.Get(); IsLive(VassalFamily))
            {
                // The compound assignment always makes the call. Writing it with a
                // short-circuiting "or" would skip the remaining vassals after the first change.
                Changed |= SelectFiefdomAndVassals(VassalFamily->Fiefdom.Get(), true, InSelected, Visited);
            }
        }
    }
    // Dead entries resolve to null and InFiefdom is known to be live here, so they cannot match.
    const int32 Index = SelectedFiefdoms.IndexOfByPredicate([InFiefdom](const TWeakObjectPtr<AFiefdom>& Entry) { return Entry.Get() == InFiefdom; });
    if (InSelected)
    {
        if (Index != INDEX_NONE)
        {
            // The fiefdom was already selected, so only changes among its vassals count.
            return Changed;
        }
        SelectedFiefdoms.Add(InFiefdom);
        return true;
    }
    if (Index == INDEX_NONE)
    {
        return Changed;
    }
    SelectedFiefdoms.RemoveAt(Index);
    return true;
}

// The new state comes from the clicked fiefdom alone. If it is unselected and one of its vassals
// is selected, both end up selected; the vassals are not flipped one by one.
bool UMapModeBase::ToggleFiefdomSelected(AFiefdom* InFiefdom, bool InAllVassals)
{
    return SetFiefdomSelected(InFiefdom, InAllVassals, !IsFiefdomSelected(InFiefdom), true);
}

void UMapModeBase::SetCharacter(UCharacterBase* InCharacter)
{
    Character = InCharacter;
    RefreshAfterSubjectChange();
}

void UMapModeBase::SetLocation(ALocationBase* InLocation)
{
    Location = InLocation;
    RefreshAfterSubjectChange();
}

// Runs after each set call, even when the same character or location is set again. Without a
// controller the new subject is stored but nothing is redrawn.
void UMapModeBase::RefreshAfterSubjectChange()
{
    RedrawProvinces();
    if (AStrategyPlayerController* Controller = PlayerController.Get())
    {
        Controller->UpdateStateWidget();
        Controller->RefreshAllWidgets();
    }
}

void UMapModeBase::RedrawProvinces()
{
    AStrategyPlayerController* Controller = PlayerController.Get();
    if (AMapManager* MapManager = Controller ? Controller->MapManager.Get() : nullptr)
    {
        // Sends the map its own last zoom level again, which makes it handle a zoom change without
        // asking for a different level.
        MapManager->OnZoomLevelChanged(MapManager->PreviousZoomLevel);
    }
}

bool UMapModeBase::CanSelectProvince_Implementation(AProvince* InProvince)
{
    // No province can be selected unless a derived mode allows it.
    return false;
}

EProvinceState UMapModeBase::GetMapModeColor_Implementation(AProvince* InProvince)
{
    return EProvinceState::Normal;
}

void UMapModeBase::OnActivated_Implementation() {}
void UMapModeBase::OnDeactivated_Implementation() {}
void UMapModeBase::OnFiefdomSelected_Implementation() {}
void UMapModeBase::OnProvinceClicked_Implementation(AProvince* InProvince) {}
