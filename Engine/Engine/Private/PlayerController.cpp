#include "PlayerController.h"

#include "LocalPlayer.h"
#include "World.h"

APlayerController::APlayerController()
{
    PrimaryActorTick.bCanEverTick = true;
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
    SetupInputComponent();
}

bool APlayerController::IsLocalPlayerController() const
{
    return GetLocalPlayer() != nullptr;
}

void APlayerController::PlayerTick(float DeltaTime)
{
    const UWorld* World = GetWorld();
    const float Dilation = World ? World->GetTimeDilation() : 1.f;
    UpdateViewTargetBlend(Dilation > 0.f ? DeltaTime / Dilation : DeltaTime);
}

void APlayerController::SetupInputComponent() {}

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    const bool bPausedTick = TickType == LEVELTICK_PauseTick;
    if (IsLocalPlayerController() && (!bPausedTick || bShouldPerformFullTickWhenPaused))
    {
        PlayerTick(DeltaTime);
    }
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
    if (!IsValid(NewViewTarget))
    {
        NewViewTarget = this;
    }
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
    if (!GetPendingViewTarget())
    {
        PendingViewTarget = nullptr;
        BlendTimeToGo = 0.f;
        return;
    }
    BlendTimeToGo -= UndilatedDeltaTime;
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
}

void APlayerController::OnUnPossess()
{
    APawn* Previous = GetPawn();
    Super::OnUnPossess();
    if (Previous && ViewTarget == Previous)
    {
        SetViewTarget(this);
    }
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    ULocalPlayer* LocalPlayer = GetLocalPlayer();
    if (LocalPlayer && LocalPlayer->PlayerController == this)
    {
        LocalPlayer->PlayerController = nullptr;
    }
    Super::EndPlay(EndPlayReason);
}
