/*
 * Connects a local player to a pawn: it feeds key and axis reports into the player input object,
 * chooses which components get them, and tracks the actor the camera looks from. SetPlayer must
 * store the player before input is set up, because pawn input is built only for a local
 * controller. Each player tick first processes the input stack and then advances the view target
 * blend. Possession and release create and destroy the pawn's input component and move the view
 * along with it.
 */
#include "PlayerController.h"

#include "DisplayDevice.h"
#include "HAL/ConsoleManager.h"
#include "InputComponent.h"
#include "LocalPlayer.h"
#include "PlayerCameraManager.h"
#include "PlayerInput.h"
#include "UObject/UObjectGlobals.h"
#include "World.h"

APlayerController::APlayerController()
{
    PrimaryActorTick.bCanEverTick = true;
    // A paused world still reaches TickActor, which then decides by
    // bShouldPerformFullTickWhenPaused whether PlayerTick runs.
    PrimaryActorTick.bTickEvenWhenPaused = true;
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
    return IsValid(Player) ? Player : nullptr;
}

void APlayerController::SetPlayer(ULocalPlayer* InPlayer)
{
    Player = InPlayer;
    if (InPlayer)
    {
        InPlayer->PlayerController = this;
    }
    InitInputSystem();
}

void APlayerController::InitInputSystem()
{
    // Both objects are created only when absent, so a later SetPlayer keeps the existing bindings
    // and key state.
    if (!PlayerInput)
    {
        PlayerInput = NewObject<UPlayerInput>(this, UPlayerInput::StaticClass(), FName("PlayerInput"), RF_Transient);
    }
    if (!InputComponent)
    {
        InputComponent =
            NewObject<UInputComponent>(this, UInputComponent::StaticClass(), FName("PC_InputComponent0"), RF_Transient);
        InputComponent->RegisterComponent();
        // Runs once per created component, after it is stored, so an override can bind to
        // InputComponent.
        SetupInputComponent();
    }
    // OnPossess skips input setup while PlayerInput is missing, so a pawn possessed that early
    // gets its component here.
    if (APawn* Possessed = GetPawn())
    {
        SetupPawnInput(Possessed);
    }
}

void APlayerController::SetupPawnInput(APawn* InPawn)
{
    // A pawn that already has an input component keeps it, so calling this from both
    // InitInputSystem and OnPossess does not bind twice.
    if (!IsLocalPlayerController() || InPawn->InputComponent)
    {
        return;
    }
    UInputComponent* PawnInput =
        NewObject<UInputComponent>(InPawn, UInputComponent::StaticClass(), FName("PawnInputComponent0"), RF_Transient);
    PawnInput->RegisterComponent();
    InPawn->InputComponent = PawnInput;
    InPawn->SetupPlayerInputComponent(PawnInput);
}

bool APlayerController::InputKey(const FKey& Key, EInputEvent EventType, float AmountDepressed, bool bGamepad)
{
    // Until InitInputSystem has run, key reports are refused here and the queries below answer
    // false or zero.
    return PlayerInput && PlayerInput->InputKey(Key, EventType, AmountDepressed, bGamepad);
}

bool APlayerController::InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
    return PlayerInput && PlayerInput->InputAxis(Key, Delta, DeltaTime, NumSamples, bGamepad);
}

bool APlayerController::IsInputKeyDown(const FKey& Key) const
{
    return PlayerInput && PlayerInput->IsPressed(Key);
}

bool APlayerController::WasInputKeyJustPressed(const FKey& Key) const
{
    return PlayerInput && PlayerInput->WasJustPressed(Key);
}

bool APlayerController::WasInputKeyJustReleased(const FKey& Key) const
{
    return PlayerInput && PlayerInput->WasJustReleased(Key);
}

float APlayerController::GetInputAnalogKeyState(const FKey& Key) const
{
    return PlayerInput ? PlayerInput->GetKeyValue(Key) : 0.f;
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
    if (!Input)
    {
        return;
    }
    // Removing first moves a component that was already pushed to the top instead of listing it
    // twice.
    PopInputComponent(Input);
    PushedInputComponents.Add(Input);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
    return PushedInputComponents.RemoveAll([Input](const TWeakObjectPtr<UInputComponent>& Entry)
                                           { return Entry.Get() == Input; }) > 0;
}

// Orders components from lowest to highest priority: pawn, controller, then pushed ones by age.
// PlayerInput walks the array from its end, so the component pushed last sees a key first and can
// consume it.
void APlayerController::BuildInputStack(TArray<UInputComponent*>& InputStack)
{
    InputStack.Reset();
    if (APawn* Possessed = GetPawn())
    {
        if (IsValid(Possessed->InputComponent))
        {
            InputStack.Add(Possessed->InputComponent);
        }
    }
    if (IsValid(InputComponent))
    {
        InputStack.Add(InputComponent);
    }
    // Entries are weak, so a component may be gone by now; dropping those first keeps null out of
    // the stack.
    PushedInputComponents.RemoveAll([](const TWeakObjectPtr<UInputComponent>& Entry) { return !Entry.IsValid(); });
    for (const TWeakObjectPtr<UInputComponent>& Entry : PushedInputComponents)
    {
        // A pushed component that is also the pawn's or the controller's own keeps its lower
        // place.
        InputStack.AddUnique(Entry.Get());
    }
}

bool APlayerController::IsLocalPlayerController() const
{
    return GetLocalPlayer() != nullptr;
}

void APlayerController::PlayerTick(float DeltaTime)
{
    const UWorld* World = GetWorld();
    if (PlayerInput)
    {
        TArray<UInputComponent*> InputStack;
        BuildInputStack(InputStack);
        PlayerInput->ProcessInputStack(InputStack, DeltaTime, World && World->IsPaused());
    }
    // Undoes time dilation so that view blends run in real time: a delta of 0.01 at dilation 0.5
    // counts as 0.02. A dilation of zero leaves the delta undivided.
    const float Dilation = World ? World->GetTimeDilation() : 1.f;
    UpdateViewTargetBlend(Dilation > 0.f ? DeltaTime / Dilation : DeltaTime);
}

void APlayerController::SetupInputComponent() {}

void APlayerController::UpdateCameraManager(float DeltaSeconds)
{
    if (IsValid(PlayerCameraManager))
    {
        PlayerCameraManager->UpdateCamera(DeltaSeconds);
    }
}

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    const bool bPausedTick = TickType == LEVELTICK_PauseTick;
    if (IsLocalPlayerController() && (!bPausedTick || bShouldPerformFullTickWhenPaused))
    {
        PlayerTick(DeltaTime);
    }
    // An input handler run by PlayerTick may have destroyed this controller, so the base tick is
    // skipped in that case.
    if (IsPendingKillPending())
    {
        return;
    }
    Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

AActor* APlayerController::GetViewTarget() const
{
    if (IsValid(ViewTarget) && !ViewTarget->IsActorBeingDestroyed())
    {
        return ViewTarget;
    }
    // A view target that went away leaves the view on the pawn, or on the controller.
    APawn* Possessed = GetPawn();
    return Possessed ? static_cast<AActor*>(Possessed) : const_cast<APlayerController*>(this);
}

AActor* APlayerController::GetPendingViewTarget() const
{
    return IsValid(PendingViewTarget) && !PendingViewTarget->IsActorBeingDestroyed() ? PendingViewTarget : nullptr;
}

void APlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
    // Null is accepted and means that the controller itself becomes the view target.
    if (!IsValid(NewViewTarget))
    {
        NewViewTarget = this;
    }
    // A timed change leaves ViewTarget as the outgoing side until UpdateViewTargetBlend promotes
    // the pending one. With no blend time, or when the target is already in view, the change is
    // immediate and cancels any running blend.
    if (TransitionParams.BlendTime > 0.f && NewViewTarget != GetViewTarget())
    {
        PendingViewTarget = NewViewTarget;
        BlendParams = TransitionParams;
        BlendTimeToGo = TransitionParams.BlendTime;
        return;
    }
    ViewTarget = NewViewTarget;
    PendingViewTarget = nullptr;
    BlendParams = TransitionParams;
    BlendTimeToGo = 0.f;
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime,
                                               EViewTargetBlendFunction BlendFunc, float BlendExp, bool bLockOutgoing)
{
    FViewTargetTransitionParams Params;
    Params.BlendTime = BlendTime;
    Params.BlendFunction = BlendFunc;
    Params.BlendExp = BlendExp;
    Params.bLockOutgoing = bLockOutgoing;
    SetViewTarget(NewViewTarget, Params);
}

void APlayerController::UpdateViewTargetBlend(float UndilatedDeltaTime)
{
    if (!PendingViewTarget)
    {
        return;
    }
    // The raw pointer above says that a blend was started; this getter says whether its target is
    // still usable. If not, the blend is dropped and the view stays on the current target.
    if (!GetPendingViewTarget())
    {
        PendingViewTarget = nullptr;
        BlendTimeToGo = 0.f;
        return;
    }
    BlendTimeToGo -= UndilatedDeltaTime;
    // With 0.01 left and a delta of 0.016 the timer falls to -0.006, so the pending target takes
    // over and the timer is set back to zero.
    if (BlendTimeToGo <= 0.f)
    {
        ViewTarget = PendingViewTarget;
        PendingViewTarget = nullptr;
        BlendTimeToGo = 0.f;
    }
}

void APlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    SetViewTarget(InPawn);
    if (PlayerInput)
    {
        SetupPawnInput(InPawn);
    }
}

void APlayerController::OnUnPossess()
{
    // Kept in a local because it is needed again after the base class has handled the release.
    APawn* Previous = GetPawn();
    if (Previous && IsValid(Previous->InputComponent) && IsLocalPlayerController())
    {
        // The pawn's bindings were made for this player; the next possessor binds its own.
        Previous->InputComponent->DestroyComponent();
        Previous->InputComponent = nullptr;
    }
    Super::OnUnPossess();
    // A view that was placed on some other actor is left alone.
    if (Previous && ViewTarget == Previous)
    {
        SetViewTarget(this);
    }
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    ULocalPlayer* LocalPlayer = GetLocalPlayer();
    // The player may already have been given to another controller, whose link must survive this
    // one's end.
    if (LocalPlayer && LocalPlayer->PlayerController == this)
    {
        LocalPlayer->PlayerController = nullptr;
    }
    Super::EndPlay(EndPlayReason);
}

bool APlayerController::DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation,
                                                       FVector& WorldDirection) const
{
    // Cleared first so that callers get zero vectors when there is no local player.
    WorldLocation = FVector::ZeroVector;
    WorldDirection = FVector::ZeroVector;
    if (!GetLocalPlayer())
    {
        return false;
    }
    return APlayerCameraManager::DeprojectScreenPositionToWorld(this, FDisplayDevice::Get().GetViewportSize(), ScreenX,
                                                                ScreenY, WorldLocation, WorldDirection);
}

bool APlayerController::ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation,
                                                     bool bPlayerViewportRelative) const
{
    if (!GetLocalPlayer())
    {
        return false;
    }
    return APlayerCameraManager::ProjectWorldLocationToScreen(this, FDisplayDevice::Get().GetViewportSize(),
                                                              WorldLocation, ScreenLocation);
}

namespace
{
// Collects what a console line answers.
class FConsoleAnswer final : public FOutputDevice
{
public:
    FString Text;
    void Serialize(const FString& Message, ELogVerbosity, FName) override
    {
        // The separator goes between messages only: "a" and "b" become two lines with no trailing
        // break.
        if (!Text.IsEmpty())
        {
            Text += "\n";
        }
        Text += Message;
    }
};
} // namespace

FString APlayerController::ConsoleCommand(const FString& Command, bool bWriteToLog)
{
    if (!Player)
    {
        return FString();
    }
    FConsoleAnswer Answer;
    // The cheat permission goes along with the line, and the answer is collected whether or not it
    // is logged.
    const EConsoleLineResult Result = IConsoleManager::Get().ProcessConsoleLine(*Command, AreCheatsAllowed(), Answer);
    if (bWriteToLog)
    {
        // A refused line may hold control characters: it is not echoed.
        if (Result != EConsoleLineResult::Refused)
        {
            UE_LOG(LogCmd, Log, "%s", *Command);
        }
        if (!Answer.Text.IsEmpty())
        {
            UE_LOG(LogCmd, Log, "%s", *Answer.Text);
        }
    }
    return Answer.Text;
}
