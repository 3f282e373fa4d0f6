/*
 * Holds what the player has selected in one state of the strategy game, such as a location,
 * building, characters, resources or a caravan, and passes changes on to the screen. Most setters
 * follow one path: leave early if nothing changed, store the value, notify the state's widget,
 * then redraw the map or refresh the widgets. The value is stored before the notifications because
 * the receivers may read it back from the state. The GetCurrent methods also search the parent
 * states, so a child state can use a selection made further up. SetupState has to run first, since
 * the controller and game state pointers come from there.
 */
#include "Strategy/Tessaron_StateBase.h"

#include "AudioStatics.h"
#include "Characters/CharacterBase.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/IncidentBase.h"
#include "Families/ObjectiveTechNode.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Characters/DelegationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/Traderoute.h"
#include "Sound.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "Widgets/BuildingDetailsWidget.h"
#include "World.h"

namespace
{
// A sound already in memory as an interface sound; nothing is loaded for a selection.
void PlaySelectionSound(const UObject* WorldContext, const TSoftObjectPtr<USoundCue>& Sound)
{
    if (USoundCue* Cue = UTessaron_AssetManager::GetSound(Sound, false))
    {
        FAudioStatics::PlaySound2D(WorldContext, Cue, 1.f, 1.f, 0.f);
    }
}
} // namespace

// Both pointers are set before the base setup, so whatever that setup triggers can already use
// them. A game state of another class leaves them null, and the helpers below then do nothing.
void ATessaron_StateBase::SetupState(AVerdanholmStates_GameState* InGameState)
{
    StrategyController = IsValid(InGameState) ? Cast<AStrategyPlayerController>(InGameState->StatesController.Get()) : nullptr;
    Tessaron_GameState = Cast<ATessaron_GameState>(InGameState);
    AStateBase::SetupState(InGameState);
}

// The route actor goes first, while the state is still active. The selection is updated only after
// the base call, so the game state works it out with this state already deactivated.
void ATessaron_StateBase::Deactivate()
{
    RemoveTraderoute();
    AStateBase::Deactivate();
    UpdateActiveSelection();
}

void ATessaron_StateBase::OnWidgetCreated()
{
    // A new widget shows the selection the state already holds.
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnBuildingChanged();
        StateWidget->OnLocationChanged();
    }
}

// Null while no widget exists or when the widget is of another class, which is why callers test
// the result.
UTessaron_StateWidget* ATessaron_StateBase::GetStateWidget() const
{
    return IsValid(Widget) ? Cast<UTessaron_StateWidget>(Widget) : nullptr;
}

AMapManager* ATessaron_StateBase::GetMapManager() const
{
    const AStrategyPlayerController* Controller = StrategyController.Get();
    AMapManager* MapManager = Controller ? Controller->MapManager.Get() : nullptr;
    return IsValid(MapManager) ? MapManager : nullptr;
}

AFiefdom* ATessaron_StateBase::GetPlayerFiefdom() const
{
    const AStrategyPlayerController* Controller = StrategyController.Get();
    return Controller ? Controller->GetPlayerFiefdom() : nullptr;
}

// Runs the map manager's zoom handler with the level it already has stored, so the map is brought
// up to date without asking for a new zoom level.
void ATessaron_StateBase::RedrawMap() const
{
    if (AMapManager* MapManager = GetMapManager())
    {
        MapManager->OnZoomLevelChanged(MapManager->PreviousZoomLevel);
    }
}

void ATessaron_StateBase::RefreshStateWidgets() const
{
    if (AVerdanholmStates_PlayerController* Controller = StatesController.Get())
    {
        Controller->UpdateStateWidget();
    }
}

void ATessaron_StateBase::UpdateWidgetPositions() const
{
    if (AVerdanholmStates_PlayerController* Controller = StatesController.Get())
    {
        Controller->UpdateWidgets();
    }
}

void ATessaron_StateBase::UpdateActiveSelection() const
{
    if (ATessaron_GameState* Game = Tessaron_GameState.Get())
    {
        Game->UpdateActiveSelection();
    }
}

// Choosing the same location again does nothing unless ForceUpdate is set. The widget's
// OnLocationChanged runs before the travel values are worked out, while RefreshStateWidgets at the
// end runs after them.
void ATessaron_StateBase::SetLocation(ALocationBase* InLocation, bool ForceUpdate)
{
    if (Location.Get() == InLocation && !ForceUpdate)
    {
        return;
    }
    Location = InLocation;
    UpdateActiveSelection();
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnLocationChanged();
    }

    // Without a fiefdom to start from, a map manager to time the way or a path, there is no
    // way to the location: nothing of an earlier selection may stay behind.
    DistanceToPlayerLocation = 0.f;
    DurationToPlayerLocation = 0.f;
    // A multiplier of 0 goes with having no way to the location, and becomes 1 once a path is
    // found.
    DurationMultiplier = 0;
    AFiefdom* Fiefdom = GetPlayerFiefdom();
    AMapManager* MapManager = IsValid(InLocation) ? InLocation->MapManager.Get() : nullptr;
    // The player's own fiefdom is left out, so selecting it keeps distance and duration at 0.
    if (IsValid(InLocation) && IsValid(Fiefdom) && InLocation != Fiefdom && MapManager)
    {
        TArray<ANodeBase*> Path;
        float Length = 0.f;
        if (Fiefdom->FindPathTo(InLocation, Path, Length, true))
        {
            DistanceToPlayerLocation = Length;
            // UseArmyCaravans is passed along, so the duration is the one for the kind of caravan
            // this state deals with.
            DurationToPlayerLocation = MapManager->CalculateTravelDuration(Length, UseArmyCaravans);
            DurationMultiplier = 1;
        }
    }

    RedrawMap();
    RefreshStateWidgets();
    if (ALocationBase* Selected = GetLocation())
    {
        PlaySelectionSound(this, Selected->LocationSound);
    }
}

// Drops the pointer quietly. Unlike SetLocation with null, it sends no notification and leaves the
// travel values as they are.
void ATessaron_StateBase::RemoveLocation()
{
    Location.Reset();
}

ALocationBase* ATessaron_StateBase::GetLocation() const
{
    ALocationBase* Selected = Location.Get();
    return IsValid(Selected) ? Selected : nullptr;
}

// The sound comes last and only for a valid building, so clearing the selection is silent. A
// forced update of the same building plays it again.
void ATessaron_StateBase::SetBuilding(UProfessionData* InBuilding, bool ForceUpdate)
{
    if (Building.Get() == InBuilding && !ForceUpdate)
    {
        return;
    }
    Building = InBuilding;
    UpdateActiveSelection();
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnBuildingChanged();
    }
    RefreshStateWidgets();
    if (IsValid(InBuilding))
    {
        PlaySelectionSound(this, InBuilding->BuildingSound);
    }
}

void ATessaron_StateBase::SetBuildingWidget(UBuildingDetailsWidget* InWidget)
{
    BuildingWidget = InWidget;
}

UBuildingDetailsWidget* ATessaron_StateBase::GetBuildingWidget() const
{
    return BuildingWidget.Get();
}

UDelegationBase* ATessaron_StateBase::GetDelegationBase() const
{
    return DelegationBase.Get();
}

// A route that already exists is kept, whatever the two ends are. To show another one, call
// RemoveTraderoute first. Without a path between the ends no actor is spawned, but the selection
// is still updated.
void ATessaron_StateBase::SetTraderoute(ALocationBase* InFrom, ALocationBase* InTo)
{
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    if (!Traderoute.IsValid() && IsValid(InFrom) && IsValid(InTo) && InFrom->FindPathTo(InTo, Path, Length, true))
    {
        // Without a configured class the plain native route is used.
        UClass* Class = TradeRouteClass ? TradeRouteClass.Get() : ATraderoute::StaticClass();
        FActorSpawnParameters Parameters;
        // Keeps the spawn from being refused because something else occupies the place.
        Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        if (ATraderoute* Route = Cast<ATraderoute>(GetWorld()->SpawnActor(Class, static_cast<const FTransform*>(nullptr), Parameters)))
        {
            Traderoute = Route;
            // The route gets its ends and path before it is activated, so it is never switched on
            // empty.
            Route->SetLocations(InFrom, InTo, Path);
            Route->SetActive(true);
        }
    }
    UpdateActiveSelection();
}

// Can be called with no route present, as Deactivate does. Clearing the pointer lets SetTraderoute
// build a new one.
void ATessaron_StateBase::RemoveTraderoute()
{
    if (ATraderoute* Route = Traderoute.Get())
    {
        Route->SetActive(false);
        Route->Destroy();
    }
    Traderoute = nullptr;
}

// ForceUpdate is handed to the widget too, so it can tell a forced refresh from a real change.
void ATessaron_StateBase::SetCharacter(UCharacterBase* InCharacter, bool ForceUpdate)
{
    if (Character.Get() == InCharacter && !ForceUpdate)
    {
        return;
    }
    Character = InCharacter;
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnCharacterChanged(ForceUpdate);
    }
    // The overridable hook runs before the redraw, so anything it changes in the state is already
    // included in the map and widgets.
    OnCharacterChanged();
    RedrawMap();
    RefreshStateWidgets();
}

void ATessaron_StateBase::SetOtherCharacter(UCharacterBase* InCharacter)
{
    if (OtherCharacter.Get() == InCharacter)
    {
        return;
    }
    OtherCharacter = InCharacter;
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnOtherCharacterChanged();
    }
    RedrawMap();
    RefreshStateWidgets();
}

void ATessaron_StateBase::SetThirdCharacter(UCharacterBase* InCharacter)
{
    if (ThirdCharacter.Get() == InCharacter)
    {
        return;
    }
    ThirdCharacter = InCharacter;
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnThirdCharacterChanged();
    }
    RedrawMap();
    RefreshStateWidgets();
}

// Replaces the whole list. Without OnlyOneOfEachFamily the entries are taken over unfiltered. With
// it, each normal family is represented by its head if the head is in the input, otherwise by its
// oldest member there. Listeners are told once, after the list is complete.
void ATessaron_StateBase::SetCharacters(const TArray<UCharacterBase*>& InCharacters, bool OnlyOneOfEachFamily)
{
    Characters.Empty();
    if (!OnlyOneOfEachFamily)
    {
        for (UCharacterBase* Entry : InCharacters)
        {
            Characters.Add(Entry);
        }
        OnCharactersUpdated.Broadcast();
        return;
    }
    // Special families (bandits, the emperor, the gods) have no one to show.
    TArray<UFamilyBase*> Families;
    // Runs parallel to Families: the pick at an index belongs to the family at that index, so both
    // must grow together.
    TArray<UCharacterBase*> Picks;
    for (UCharacterBase* Entry : InCharacters)
    {
        UFamilyBase* Family = IsValid(Entry) ? Entry->GetFamily() : nullptr;
        if (!IsValid(Family) || !Family->FamilyData || Family->FamilyData->FamilyType != EFamilyType::Normal)
        {
            continue;
        }
        const int32 Index = Families.Find(Family);
        if (Index == INDEX_NONE)
        {
            Families.Add(Family);
            Picks.Add(Entry);
            continue;
        }
        // This is a reference into Picks, so assigning to it replaces the entry in place. Adding
        // to Picks while it is held could move the array and leave it dangling.
        UCharacterBase*& Pick = Picks[Index];
        const bool PickIsHead = IsValid(Pick) && Family->HeadOfFamily.Get() == Pick;
        if (PickIsHead)
        {
            continue;
        }
        // Members aged 30 and 45 followed by a head aged 20 give 30, then 45, then the head, who
        // can no longer be displaced. Between equal ages the earlier entry stays.
        if (Family->HeadOfFamily.Get() == Entry || !IsValid(Pick) || Entry->GetAgeCallable() > Pick->GetAgeCallable())
        {
            Pick = Entry;
        }
    }
    for (UCharacterBase* Pick : Picks)
    {
        Characters.Add(Pick);
    }
    OnCharactersUpdated.Broadcast();
}

// An invalid character or one already listed changes nothing and sends no notification. The
// character joins the list but does not become the selected one.
void ATessaron_StateBase::AddCharacter(UCharacterBase* InCharacter)
{
    if (!IsValid(InCharacter) || Characters.Contains(InCharacter))
    {
        return;
    }
    Characters.Add(InCharacter);
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnCharacterChanged(false);
    }
    RedrawMap();
    OnCharactersUpdated.Broadcast();
}

// Only null is refused, not a character that is already on its way out, so such a character can
// still be taken off the list.
void ATessaron_StateBase::RemoveCharacter(UCharacterBase* InCharacter)
{
    if (!InCharacter || !Characters.Contains(InCharacter))
    {
        return;
    }
    // The selection is cleared before the entry is removed, so listeners of OnCharactersUpdated
    // see neither. The current character may come from a parent state, and SetCharacter clears
    // this state's own selection only.
    if (GetCurrentCharacter() == InCharacter)
    {
        SetCharacter(nullptr, false);
    }
    Characters.Remove(InCharacter);
    OnCharactersUpdated.Broadcast();
}

// Nothing is stored here: the hover exists only as the broadcast, and listeners have to keep it
// themselves if they need it.
void ATessaron_StateBase::SetHoveredCharacter(UCharacterBase* InCharacter, UProfessionData* InProfession)
{
    OnCharacterHovered.Broadcast(InCharacter, InProfession);
}

void ATessaron_StateBase::SetResource(UResourceData* InResource)
{
    if (Resource == InResource)
    {
        return;
    }
    Resource = InResource;
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnResourceChanged();
    }
    RedrawMap();
    RefreshStateWidgets();
}

// The widget gets the same OnResourceChanged call as for the first resource and the resource list,
// so it cannot tell from the call which of them changed.
void ATessaron_StateBase::SetOtherResource(UResourceData* InResource)
{
    if (OtherResource == InResource)
    {
        return;
    }
    OtherResource = InResource;
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnResourceChanged();
    }
    RedrawMap();
    RefreshStateWidgets();
}

void ATessaron_StateBase::AddResource(UResourceData* InResource)
{
    if (Resources.Contains(InResource))
    {
        return;
    }
    Resources.Add(InResource);
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnResourceChanged();
    }
    RedrawMap();
    RefreshStateWidgets();
}

void ATessaron_StateBase::RemoveResource(UResourceData* InResource)
{
    if (!Resources.Contains(InResource))
    {
        return;
    }
    Resources.Remove(InResource);
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnResourceChanged();
    }
    RedrawMap();
    RefreshStateWidgets();
}

// Stores the kind of delegation, while SetDelegationBase stores a delegation object. Both raise
// the same two notifications, first for everyone listening on the game state and then for this
// state's widget, so receivers have to look at both values.
void ATessaron_StateBase::SetDelegation(UDelegationData* InDelegation)
{
    if (Delegation == InDelegation)
    {
        return;
    }
    Delegation = InDelegation;
    if (ATessaron_GameState* Game = Tessaron_GameState.Get())
    {
        Game->OnDelegationChanged.Broadcast();
    }
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnDelegationChanged();
    }
    RefreshStateWidgets();
}

void ATessaron_StateBase::SetDelegationBase(UDelegationBase* InDelegation, bool ForceUpdate)
{
    if (DelegationBase.Get() == InDelegation && !ForceUpdate)
    {
        return;
    }
    DelegationBase = InDelegation;
    if (ATessaron_GameState* Game = Tessaron_GameState.Get())
    {
        Game->OnDelegationChanged.Broadcast();
    }
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnDelegationChanged();
    }
    RefreshStateWidgets();
}

// The widget learns of a new caravan through OnDelegationChanged, but the game state's delegation
// broadcast is not raised. Widget positions are updated after the refresh.
void ATessaron_StateBase::SetCaravan(UCaravanBase* InCaravan)
{
    if (CaravanBase.Get() == InCaravan)
    {
        return;
    }
    CaravanBase = InCaravan;
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnDelegationChanged();
    }
    RefreshStateWidgets();
    UpdateWidgetPositions();
}

void ATessaron_StateBase::SetObjective(UObjectiveTechNode* InNode)
{
    if (Objective.Get() == InNode)
    {
        return;
    }
    Objective = InNode;
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        StateWidget->OnObjectiveChanged();
    }
    RefreshStateWidgets();
    UpdateWidgetPositions();
}

// There is no separate widget event for an incident, so the general refresh is what brings it to
// the screen. SetWarBase works the same way.
void ATessaron_StateBase::SetIncident(UIncidentBase* InIncident)
{
    if (IncidentBase.Get() != InIncident)
    {
        IncidentBase = InIncident;
        RefreshStateWidgets();
    }
}

void ATessaron_StateBase::SetWarBase(UWarBase* InWarBase)
{
    if (WarBase.Get() != InWarBase)
    {
        WarBase = InWarBase;
        RefreshStateWidgets();
    }
}

// Zero and negative values are ignored. From 1, a call with 3 is stored and refreshes the widgets,
// while 0 or another 3 changes nothing.
void ATessaron_StateBase::SetDurationMultiplier(int32 InDuration)
{
    if (InDuration > 0 && InDuration != DurationMultiplier)
    {
        DurationMultiplier = InDuration;
        RefreshStateWidgets();
    }
}

// The nearest selection wins: if this state has none but its parent does, the parent's is
// returned. The walk ends at the first parent that is not of this class, even if more states lie
// above it.
ALocationBase* ATessaron_StateBase::GetCurrentLocation() const
{
    for (const ATessaron_StateBase* State = this; State; State = Cast<ATessaron_StateBase>(State->GetParentStateCallable()))
    {
        if (ALocationBase* Selected = State->GetLocation())
        {
            return Selected;
        }
    }
    return nullptr;
}

UProfessionData* ATessaron_StateBase::GetCurrentBuilding() const
{
    for (const ATessaron_StateBase* State = this; State; State = Cast<ATessaron_StateBase>(State->GetParentStateCallable()))
    {
        // A building that is no longer valid is treated as no selection, and the search moves on
        // to the parent.
        if (UProfessionData* Selected = State->Building.Get(); IsValid(Selected))
        {
            return Selected;
        }
    }
    return nullptr;
}

// Follows the same parent walk, so the result can differ from this state's own Character.
UCharacterBase* ATessaron_StateBase::GetCurrentCharacter() const
{
    for (const ATessaron_StateBase* State = this; State; State = Cast<ATessaron_StateBase>(State->GetParentStateCallable()))
    {
        if (UCharacterBase* Selected = State->Character.Get(); IsValid(Selected))
        {
            return Selected;
        }
    }
    return nullptr;
}

// Characters that no longer exist come out as null rather than being left out, so callers must
// test each entry.
TArray<UCharacterBase*> ATessaron_StateBase::GetCharacters() const
{
    TArray<UCharacterBase*> Result;
    for (const TWeakObjectPtr<UCharacterBase>& Entry : Characters)
    {
        Result.Add(Entry.Get());
    }
    return Result;
}

// True only while this state is the current one and the event manager is set to choose for the
// player.
bool ATessaron_StateBase::CheckAutoclickButton() const
{
    const ATessaron_GameState* Game = Tessaron_GameState.Get();
    const ATessaron_EventManager* Events = Game ? Game->EventManager.Get() : nullptr;
    return IsCurrent && Events && Events->ChooseForPlayer;
}

// A collapsed or hidden widget ignores the key. Other visibilities, including those that let
// clicks through, still receive it.
void ATessaron_StateBase::SpacePressed()
{
    UTessaron_StateWidget* StateWidget = GetStateWidget();
    if (StateWidget && StateWidget->GetVisibility() != ESlateVisibility::Collapsed && StateWidget->GetVisibility() != ESlateVisibility::Hidden)
    {
        StateWidget->OnSpacePressed();
    }
}

// The result tells the caller whether Confirm is used up. An ordinary state returns false even
// after its widget has handled the key.
bool ATessaron_StateBase::ConfirmPressed()
{
    if (UTessaron_StateWidget* StateWidget = GetStateWidget())
    {
        if (GetIsTutorialState())
        {
            // A step that cannot be skipped does nothing here, yet Confirm still counts as taken.
            // A skippable step either handles the key itself or is removed.
            if (StateWidget->CanSkipTutorial())
            {
                if (StateWidget->UseCustomConfirm())
                {
                    StateWidget->OnConfirmPressed();
                }
                else
                {
                    RemoveState();
                }
            }
        }
        else if (StateWidget->GetVisibility() != ESlateVisibility::Collapsed && StateWidget->GetVisibility() != ESlateVisibility::Hidden)
        {
            StateWidget->OnConfirmPressed();
        }
    }
    // A tutorial step always takes Confirm, so it never reaches the screen below.
    return GetIsTutorialState();
}

// These defaults apply when a state does not override the hook. They are neutral: events do
// nothing, clicks, right mouse and drops are reported as not handled, provinces are selectable,
// and the province overrides return what they were given.
void ATessaron_StateBase::OnCharacterChanged_Implementation() {}
bool ATessaron_StateBase::OnClickedOnLocation_Implementation(ALocationBase* InLocation) { return false; }
void ATessaron_StateBase::OnProvinceClicked_Implementation(AProvince* InProvince) {}
void ATessaron_StateBase::OnResourceClicked_Implementation(UResourceData* InResource) {}
void ATessaron_StateBase::OnRoadClicked_Implementation(ALocationBase* InStart, ALocationBase* InEnd, float InDistance, FVector InPosition) {}
bool ATessaron_StateBase::OverrideRightMouse_Implementation(bool Pressed) { return false; }
AProvince* ATessaron_StateBase::OverrideSelectedProvince_Implementation(AProvince* InProvince) { return InProvince; }
bool ATessaron_StateBase::CanSelectProvince_Implementation(AProvince* InProvince) { return true; }
EProvinceState ATessaron_StateBase::OverrideProvinceState_Implementation(AProvince* InProvince, EProvinceState InState, bool InSelected)
{
    return InState;
}
bool ATessaron_StateBase::CheckCharacterDragAndDrop_Implementation(AFiefdom* InFiefdom, UCharacterBase* InCharacter, bool InDropped)
{
    return false;
}
