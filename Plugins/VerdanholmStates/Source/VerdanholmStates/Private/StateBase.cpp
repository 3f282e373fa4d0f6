/*
 * Implements an actor that is one entry in the game state's stack of active states and owns the
 * widget shown for it. SetupState stores the game state, Activate starts ticking, SetIsCurrent
 * marks gaining or losing the current place, and Deactivate undoes both. Widget work is mostly
 * deferred: methods set ShouldUpdateWidget, and the next Tick calls RefreshWidget, which creates
 * or updates the widget. Stack changes and queries go through a weak pointer to the game state and
 * give false, null or INDEX_NONE once it is gone.
 */
#include "StateBase.h"

#include "Blueprint/WidgetBlueprintLibrary.h"
#include "SceneComponent.h"
#include "Sound.h"
#include "StateBaseWidget.h"
#include "StateData.h"
#include "VerdanholmStates_GameState.h"
#include "VerdanholmStates_PlayerController.h"

namespace
{
// Table selects which map of the data asset to search, so one lookup serves music, ambience and
// sounds. Missing data or an unknown name gives an empty pointer, and nothing is loaded here.
TSoftObjectPtr<USoundCue> FindSound(const UStateData* Data, const TMap<FName, TSoftObjectPtr<USoundCue>> UStateData::*Table, FName Name)
{
    if (!Data)
    {
        return TSoftObjectPtr<USoundCue>();
    }
    const TSoftObjectPtr<USoundCue>* Found = (Data->*Table).Find(Name);
    return Found ? *Found : TSoftObjectPtr<USoundCue>();
}
} // namespace

AStateBase::AStateBase()
{
    PrimaryActorTick.bCanEverTick = true;
    // Activate turns ticking on and Deactivate turns it off, so an inactive state does no widget
    // work.
    PrimaryActorTick.bStartWithTickEnabled = false;
    // The main menu pauses the game; the widgets must still follow it.
    PrimaryActorTick.bTickEvenWhenPaused = true;
    StateParent = CreateDefaultSubobject<USceneComponent>("StateParent");
    StateParent->SetMobility(EComponentMobility::Movable);
    RootComponent = StateParent;
}

bool AStateBase::SetCurrentState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates)
{
    AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->SetCurrentState(State, ClearPreviousStates);
}

bool AStateBase::SetStateHierarchy(TSoftClassPtr<AStateBase> ParentState, TSoftClassPtr<AStateBase> ChildState)
{
    AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->SetStateHierarchy(ParentState, ChildState);
}

bool AStateBase::DeactivateCurrentState()
{
    AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->DeactivateCurrentState();
}

bool AStateBase::RemoveState()
{
    AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->RemoveState(this);
}

bool AStateBase::CallBackButtonOnWidget()
{
    return IsValid(Widget) && Widget->OnBackButtonPressed();
}

bool AStateBase::GetDisallowBackButton() const
{
    // Either the property or the overridable hook is enough to block the back button; the hook is
    // not asked when the property is set.
    return DisallowBackButton || OverrideDisallowBackButton();
}

// Finds the lowest entry of this state. The const_cast is needed because the stack holds weak
// pointers to non-const states.
int32 AStateBase::FindOwnEntry() const
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    return States ? States->ActiveStates.Find(TWeakObjectPtr<AStateBase>(const_cast<AStateBase*>(this))) : INDEX_NONE;
}

// Finds the highest entry, which differs from FindOwnEntry only if the state is on the stack more
// than once: for A, B, A it gives 2 for A, where FindOwnEntry gives 0.
int32 AStateBase::FindOwnEntryFromTop() const
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    if (!States)
    {
        return INDEX_NONE;
    }
    for (int32 Index = States->ActiveStates.Num() - 1; Index >= 0; --Index)
    {
        if (States->ActiveStates[Index].Get() == this)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

AStateBase* AStateBase::GetParentStateCallable() const
{
    const int32 Index = FindOwnEntryFromTop();
    // Index > 0 rules out both INDEX_NONE and the bottom entry, which has no parent. It also
    // implies a valid GameState, since the search returns INDEX_NONE without one.
    return Index > 0 ? AVerdanholmStates_GameState::LiveState(GameState->ActiveStates[Index - 1]) : nullptr;
}

bool AStateBase::DoesHaveChildStatesOfType(TSoftClassPtr<AStateBase> StateType) const
{
    // Get does not load the class, so a type that is not in memory gives false.
    const UClass* Wanted = StateType.Get();
    const int32 Index = FindOwnEntry();
    if (!Wanted || Index == INDEX_NONE)
    {
        return false;
    }
    const TArray<TWeakObjectPtr<AStateBase>>& Stack = GameState->ActiveStates;
    for (int32 Above = Index + 1; Above < Stack.Num(); ++Above)
    {
        const AStateBase* Entry = AVerdanholmStates_GameState::LiveState(Stack[Above]);
        // Subclasses of the wanted type count here, while DoesHaveParentStateOfType wants the
        // exact class.
        if (Entry && Entry->GetClass()->IsChildOf(Wanted))
        {
            return true;
        }
    }
    return false;
}

bool AStateBase::DoesHaveParentStateOfType(TSoftClassPtr<AStateBase> StateType) const
{
    const UClass* Wanted = StateType.Get();
    const int32 Index = FindOwnEntryFromTop();
    if (!Wanted || Index == INDEX_NONE)
    {
        return false;
    }
    // Starts below the topmost own entry and walks down, so the parents of a lower duplicate are
    // covered as well.
    for (int32 Below = Index - 1; Below >= 0; --Below)
    {
        const AStateBase* Entry = AVerdanholmStates_GameState::LiveState(GameState->ActiveStates[Below]);
        if (Entry && Entry->GetClass() == Wanted)
        {
            return true;
        }
    }
    return false;
}

bool AStateBase::HasChildStates() const
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->HasChildStates(TSoftClassPtr<AStateBase>(GetClass()), true);
}

bool AStateBase::IsInDefaultState() const
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->IsInDefaultState();
}

UClass* AStateBase::LoadStateBase(TSoftClassPtr<AStateBase> StateBase)
{
    // Blocks until the class is loaded, and gives null if it cannot be.
    return StateBase.LoadSynchronous();
}

TSoftObjectPtr<USoundCue> AStateBase::GetLoopingMusic()
{
    return FindSound(StateData, &UStateData::LoopingMusic, GetLoopingMusicName());
}

TSoftObjectPtr<USoundCue> AStateBase::GetLoopingAmbience()
{
    return FindSound(StateData, &UStateData::LoopingAmbience, GetLoopingAmbienceName());
}

TSoftObjectPtr<USoundCue> AStateBase::GetSound()
{
    return FindSound(StateData, &UStateData::Sound, GetSoundName());
}

// Defaults for the overridable events: the hooks do nothing, the widget is visible, the back
// button is allowed, and NAME_None means no sound is named.
void AStateBase::OnSetup_Implementation() {}
void AStateBase::OnActivate_Implementation() {}
void AStateBase::OnDeactivate_Implementation() {}
void AStateBase::OnBecameCurrent_Implementation(bool Current) {}
void AStateBase::OnMainMenu_Implementation(bool InMainMenu) {}
bool AStateBase::ShouldWidgetBeVisible_Implementation() { return true; }
bool AStateBase::OverrideDisallowBackButton_Implementation() const { return false; }
FName AStateBase::GetLoopingMusicName_Implementation() { return NAME_None; }
FName AStateBase::GetLoopingAmbienceName_Implementation() { return NAME_None; }
FName AStateBase::GetSoundName_Implementation() { return NAME_None; }

void AStateBase::SetupState(AVerdanholmStates_GameState* InGameState)
{
    GameState = InGameState;
    // A game state on its way out is still stored, but nothing is read from it and both references
    // become null. OnSetup runs last so that it sees all the fields filled in.
    const bool Usable = IsValid(InGameState) && !InGameState->IsActorBeingDestroyed();
    GameInstance = Usable ? InGameState->GameInstance : nullptr;
    StatesController = Usable ? InGameState->StatesController : nullptr;
    IsActive = false;
    OnSetup();
}

void AStateBase::Activate(int32 InDepth)
{
    if (IsActive || !GameState.IsValid())
    {
        return;
    }
    // Set before OnActivate, because SetIsCurrent refuses to make an inactive state current and
    // the hook may ask for that. A repeated Activate returns above and keeps the first Depth.
    IsActive = true;
    Depth = InDepth;
    OnActivate();
    ShouldUpdateWidget = true;
    SetActorTickEnabled(true);
}

void AStateBase::SetIsCurrent(bool Current)
{
    // Losing the current place is allowed in an inactive state, gaining it is not. A call that
    // changes nothing fires no event.
    if (Current == IsCurrent || (Current && !IsActive))
    {
        return;
    }
    IsCurrent = Current;
    OnBecameCurrent(Current);
    ShouldUpdateWidget = true;
    if (Current)
    {
        if (AVerdanholmStates_PlayerController* Controller = StatesController.Get())
        {
            // Widget can still be null here, since a newly activated state gets its widget in a
            // later tick.
            UWidgetBlueprintLibrary::SetInputMode_GameAndUIEx(Controller, Widget, EMouseLockMode::LockInFullscreen, false);
        }
    }
}

void AStateBase::Deactivate()
{
    if (!IsActive)
    {
        return;
    }
    SetActorTickEnabled(false);
    // Comes while IsActive is still true, so OnBecameCurrent(false) runs before OnDeactivate.
    SetIsCurrent(false);
    IsActive = false;
    OnDeactivate();
    // Called directly because ticking is already off. IsActive has to be false by now, or the
    // widget would be updated instead of closed.
    RefreshWidget();
}

void AStateBase::RefreshWidget()
{
    if (!IsActive)
    {
        if (IsValid(Widget))
        {
            Widget->OnClose();
        }
        Widget = nullptr;
        return;
    }
    if (IsValid(Widget))
    {
        // Cleared before the update, so a request made during UpdateWidget survives until the next
        // tick.
        ShouldUpdateWidget = false;
        Widget->UpdateWidget();
        return;
    }
    AVerdanholmStates_GameState* States = GameState.Get();
    // The other widgets hear of a new one; a state without a usable widget class stays quiet,
    // or states without widgets would keep each other refreshing every tick.
    if (States && !States->HideHUD && CreateStateWidget())
    {
        States->UpdateStateWidget();
    }
    // Cleared even when HideHUD is set or no widget could be made, so there is no new attempt
    // until something sets the flag again.
    ShouldUpdateWidget = false;
}

void AStateBase::CloseWidgetForRebuild()
{
    if (IsValid(Widget))
    {
        Widget->OnClose();
    }
    Widget = nullptr;
    // The next tick finds no widget and builds a new one; in an inactive state the flag waits, as
    // ticking is off.
    ShouldUpdateWidget = true;
}

bool AStateBase::CreateStateWidget()
{
    // When StateData is set, its class is used even if it is empty; the state's own WidgetClass
    // counts only without StateData.
    UClass* Class = UStateBaseWidget::LoadStateBaseWidget(StateData ? StateData->WidgetClass : WidgetClass);
    AVerdanholmStates_PlayerController* Controller = StatesController.Get();
    if (!Class || !Controller || Controller->IsActorBeingDestroyed())
    {
        return false;
    }
    UStateBaseWidget* Made = Cast<UStateBaseWidget>(::CreateWidget(this, Class));
    if (!Made)
    {
        Widget = nullptr;
        return false;
    }
    Made->SetOwningPlayer(Controller);
    // Stored before the setup calls, so that OnWidgetCreated and anything else called from here
    // already finds the widget.
    Widget = Made;
    Controller->AddToHostWidget(Widget, Depth);
    Widget->SetupWidget(this, Controller, Depth);
    UWidgetBlueprintLibrary::SetFocusToGameViewport();
    OnWidgetCreated();
    return true;
}

// Takes the widget off the screen without calling OnClose, unlike RefreshWidget on an inactive
// state. A second call finds null and does nothing, so EndPlay and Destroyed can both use it.
void AStateBase::ReleaseWidget()
{
    if (IsValid(Widget))
    {
        Widget->RemoveFromParent();
    }
    Widget = nullptr;
}

void AStateBase::Tick(float DeltaSeconds)
{
    AActor::Tick(DeltaSeconds);
    if (ShouldUpdateWidget)
    {
        // Cleared first, so that a request raised while refreshing is not lost in the update path.
        ShouldUpdateWidget = false;
        RefreshWidget();
    }
}

void AStateBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    ReleaseWidget();
    AActor::EndPlay(EndPlayReason);
}

void AStateBase::Destroyed()
{
    AActor::Destroyed();
    ReleaseWidget();
}
