/*
 * Implements the recording side of the test classes. Hooks of the states, the game state and the
 * controller pass through Record, which appends one line to a single shared log, so calls on
 * different objects can be compared in the order they happened. The constructors choose the test
 * classes that the game mode, controller and states create, which is how a started world ends up
 * made of recording objects.
 */
#include "StatesTestTypes.h"

#include "MainMenuWidget.h"
#include "Pawn.h"

#include <utility>

TArray<FString>& StatesTestLog()
{
    // The log outlives a single test, so the fixture empties it before each world starts.
    static TArray<FString> Log;
    return Log;
}

FString StatesTestName(const UObject* Object)
{
    if (!Object)
    {
        return "None";
    }
    FString Name = Object->GetClass()->GetName();
    // The prefix is 10 characters long, so StatesTestScreen becomes Screen. Names without it are
    // returned whole.
    return Name.StartsWith("StatesTest") ? Name.RightChop(10) : Name;
}

namespace
{
// With details the line reads like "Default.OnMainMenu true"; without them there is no trailing
// space, which matters to tests that compare whole lines.
void Record(const UObject* Who, const char* Hook, const FString& Details = FString())
{
    FString Line = StatesTestName(Who) + "." + Hook;
    if (!Details.IsEmpty())
    {
        Line += " " + Details;
    }
    StatesTestLog().Add(Line);
}
} // namespace

void UStatesTestHostWidget::NativeOnInitialized()
{
    // The canvas has to exist before the first AddWidget call, which uses it unchecked for a
    // widget that is not null.
    Canvas = WidgetTree->ConstructWidget<UCanvasPanel>();
    WidgetTree->RootWidget = Canvas;
}

void UStatesTestHostWidget::AddWidget_Implementation(UUserWidget* Widget, int32 zOrder)
{
    // A null widget is recorded as well, but nothing is put on the canvas for it.
    Added.Add({Widget, zOrder});
    if (Widget)
    {
        Canvas->AddChildToCanvas(Widget)->SetZOrder(zOrder);
    }
}

AStatesTestState::AStatesTestState()
{
    WidgetClass = UStatesTestWidget::StaticClass();
}

void AStatesTestState::OnSetup_Implementation() { Record(this, "OnSetup"); }
void AStatesTestState::OnActivate_Implementation() { Record(this, "OnActivate", FString::Printf("%d", Depth)); }
void AStatesTestState::OnDeactivate_Implementation() { Record(this, "OnDeactivate"); }
void AStatesTestState::OnMainMenu_Implementation(bool InMainMenu) { Record(this, "OnMainMenu", InMainMenu ? "true" : "false"); }
void AStatesTestState::OnWidgetCreated() { Record(this, "OnWidgetCreated"); }

AStatesTestOverlay::AStatesTestOverlay()
{
    HideParentWidgets = true;
    HideParentExceptions.Add(AStatesTestDefault::StaticClass());
}

AStatesTestGameState::AStatesTestGameState()
{
    DefaultState = AStatesTestDefault::StaticClass();
}

void AStatesTestGameState::OnInitialize_Implementation() { Record(this, "OnInitialize"); }
void AStatesTestGameState::OnInitializeStates() { Record(this, "OnInitializeStates"); }
void AStatesTestGameState::OnStateDeactivate_Implementation(AStateBase* State)
{
    Record(this, "OnStateDeactivate", StatesTestName(State));
    // The exchange empties the member before the hook runs, so a hook that deactivates another
    // state does not start itself again, and it may set a new hook for the next time.
    if (std::function<void()> Hook = std::exchange(OnNextDeactivate, nullptr))
    {
        Hook();
    }
}

void AStatesTestGameState::OnCurrentStateChanged(AStateBase* NewCurrent, AStateBase* OldCurrent)
{
    // The stack size shows whether the change came before or after the stack moved.
    Record(this, "OnCurrentStateChanged",
           FString::Printf("%s<-%s @%d", *StatesTestName(NewCurrent), *StatesTestName(OldCurrent), ActiveStates.Num()));
    // The base class runs after the line is recorded, so whatever it sets off is logged later.
    AVerdanholmStates_GameState::OnCurrentStateChanged(NewCurrent, OldCurrent);
}

void AStatesTestGameState::OnStateAddedOrRemoved() { Record(this, "OnStateAddedOrRemoved"); }
void AStatesTestGameState::OnStatesRefreshed() { Record(this, "OnStatesRefreshed"); }

AStatesTestController::AStatesTestController()
{
    HostWidgetClass = UStatesTestHostWidget::StaticClass();
    MainMenuWidgetClass = UMainMenuWidget::StaticClass();
}

bool AStatesTestController::InitializePawn()
{
    Record(this, "InitializePawn");
    return !RefusePawn;
}

void AStatesTestController::StartGameSession()
{
    // Bound means the link holds both ways: the controller has a game state, and that game state
    // points back to this controller.
    const bool Bound = GameState.IsValid() && GameState->StatesController.Get() == this;
    Record(this, "StartGameSession", Bound ? "bound" : "unbound");
}

void AStatesTestController::OnInitialize_Implementation()
{
    Record(this, "OnInitialize", WasInitialized && !IsLoading ? "initialized" : "early");
}

void AStatesTestController::FinishGameLoad()
{
    // -1 tells a missing game state apart from an empty stack, which gives 0.
    Record(this, "FinishGameLoad", FString::Printf("%d", GameState.IsValid() ? GameState->GetActiveStatesCount() : -1));
}

void UStatesTestDragListener::Listen(UDragDropOperation* Operation)
{
    Operation->OnDrop.AddDynamic(this, &UStatesTestDragListener::HearDrop);
    Operation->OnDragCancelled.AddDynamic(this, &UStatesTestDragListener::HearCancel);
}

AStatesTestGameMode::AStatesTestGameMode()
{
    GameStateClass = AStatesTestGameState::StaticClass();
    PlayerControllerClass = AStatesTestController::StaticClass();
    DefaultPawnClass = APawn::StaticClass();
}
