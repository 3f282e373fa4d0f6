/*
 * Ties a state's on-screen widget to the state stack: requests go from the widget to the game
 * state, and changes of the stack come back as visibility. SetupWidget stores the links that the
 * forwarding calls and UpdateWidget work through, so it has to run before them. UpdateWidget then
 * fires the change events and decides whether the widget shows. The links are checked at each use,
 * so a forwarding call answers false once its target is gone.
 */
#include "StateBaseWidget.h"

#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Internationalization/Regex.h"
#include "StateBase.h"
#include "VerdanholmStates_GameState.h"
#include "VerdanholmStates_PlayerController.h"

// False means no game state or an unchanged stack. Before the states are initialized this call
// ends in a fatal error, while SetStateHierarchy then just returns false.
bool UStateBaseWidget::SetCurrentState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates)
{
    AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->SetCurrentState(State, ClearPreviousStates);
}

bool UStateBaseWidget::SetStateHierarchy(TSoftClassPtr<AStateBase> ParentState, TSoftClassPtr<AStateBase> ChildState)
{
    AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->SetStateHierarchy(ParentState, ChildState);
}

bool UStateBaseWidget::DeactivateCurrentState()
{
    AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->DeactivateCurrentState();
}

bool UStateBaseWidget::HasChildStates() const
{
    const AStateBase* State = StateBase.Get();
    return State && State->HasChildStates();
}

bool UStateBaseWidget::IsInDefaultState() const
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    return States && States->IsInDefaultState();
}

FText UStateBaseWidget::DisplayedTitle() const
{
    return TextToUpper ? Title.Text.ToUpper() : Title.Text;
}

void UStateBaseWidget::SetTitle(FText InText)
{
    Title.Text = InText;
    OnSetTitle(DisplayedTitle());
}

// One letter of any script or one digit from 0 to 9 is enough: "--7" passes, "?!" and an empty
// string do not.
bool UStateBaseWidget::HasStringNormalCharacters(const FString& InString)
{
    static const FRegexPattern NormalCharacter("[\\p{L}0-9]");
    FRegexMatcher Matcher(NormalCharacter, InString);
    return Matcher.FindNext();
}

UClass* UStateBaseWidget::LoadStateBaseWidget(TSoftClassPtr<UStateBaseWidget> StateBaseWidget)
{
    return StateBaseWidget.LoadSynchronous();
}

void UStateBaseWidget::OnSetup_Implementation() {}
void UStateBaseWidget::OnUpdate_Implementation() {}
void UStateBaseWidget::OnBecameCurrent_Implementation(bool Current) {}
void UStateBaseWidget::OnSetTitle_Implementation(const FText& Text) {}
bool UStateBaseWidget::OnBackButtonPressed_Implementation() { return false; }

void UStateBaseWidget::OnClose_Implementation()
{
    RemoveFromParent();
}

void UStateBaseWidget::SetupWidget(AStateBase* State, AVerdanholmStates_PlayerController* Controller, int32 InDepth)
{
    StatesController = Controller;
    GameInstance = Controller ? Controller->GameInstance : nullptr;
    GameState = Controller ? Controller->GameState : nullptr;
    StateBase = State;
    Depth = InDepth;
    // Starting from false makes the UpdateWidget call below fire OnBecameCurrent(true) if the
    // state is already current.
    IsCurrent = false;
    OnSetup();
    UpdateWidget();
    UWidgetBlueprintLibrary::SetFocusToGameViewport();
}

// One live state above that hides its parents is enough, unless it lists exactly this state's
// class as an exception. Get loads nothing, which suffices because a live state's class is in
// memory. With A, B and C from the bottom and C hiding all but A, A passes this test and B is
// hidden.
bool UStateBaseWidget::IsHiddenByStateAbove(const AStateBase& State) const
{
    const AVerdanholmStates_GameState* States = State.GameState.Get();
    if (!States)
    {
        return false;
    }
    const TArray<TWeakObjectPtr<AStateBase>>& Stack = States->ActiveStates;
    const int32 Own = Stack.Find(TWeakObjectPtr<AStateBase>(const_cast<AStateBase*>(&State)));
    if (Own == INDEX_NONE)
    {
        return false;
    }
    for (int32 Index = Own + 1; Index < Stack.Num(); ++Index)
    {
        const AStateBase* Above = AVerdanholmStates_GameState::LiveState(Stack[Index]);
        if (!Above || !Above->HideParentWidgets)
        {
            continue;
        }
        const bool Excepted = Above->HideParentExceptions.ContainsByPredicate(
            [&State](const TSoftClassPtr<AStateBase>& Exception) { return Exception.Get() == State.GetClass(); });
        if (!Excepted)
        {
            return true;
        }
    }
    return false;
}

void UStateBaseWidget::UpdateWidget()
{
    AStateBase* State = StateBase.Get();
    AVerdanholmStates_PlayerController* Controller = StatesController.Get();
    if (!State || !Controller)
    {
        SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    // Comparing with the widget's own copy fires the event only on a change. The copy is set
    // first, so an update started from within OnBecameCurrent does not fire it again.
    if (State->IsCurrent != IsCurrent)
    {
        IsCurrent = State->IsCurrent;
        OnBecameCurrent(IsCurrent);
    }
    OnUpdate();
    // The events above may have ended the widget or its state.
    if (!IsValid(this) || !IsValid(State) || State->IsActorBeingDestroyed() || !State->IsActive)
    {
        return;
    }
    if (State->HideWidgetIfChildStates && State->HasChildStates())
    {
        SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    if (IsHiddenByStateAbove(*State))
    {
        SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    // SelfHitTestInvisible still lets child widgets take clicks, while the widget's own area
    // passes them on.
    const bool Shown = State->ShouldWidgetBeVisible() && Controller->ShouldShowHud(State->ShowDuringGameMenu);
    SetVisibility(Shown ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
}

void UStateBaseWidget::NativePreConstruct()
{
    UUserWidget::NativePreConstruct();
    OnSetTitle(DisplayedTitle());
}
