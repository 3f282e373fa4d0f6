#include "Blueprint/WidgetLayoutLibrary.h"
#include "InputComponent.h"
#include "Strategy/BlendingCamera.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "VerdanholmStates_GameState.h"
#include "World.h"

namespace
{
// A blending camera stays this long after its end, while the view hands over to the target.
constexpr float BlendingCameraLingerTime = 0.1f;
} // namespace

ATessaron_GameState* AStrategyPlayerController::GetCampaignGameState() const
{
    ATessaron_GameState* Campaign = Cast<ATessaron_GameState>(GameState.Get());
    return Campaign && !Campaign->IsActorBeingDestroyed() ? Campaign : nullptr;
}

void AStrategyPlayerController::UpdateCampaignStateWidgets()
{
    if (ATessaron_GameState* Campaign = GetCampaignGameState())
    {
        Campaign->UpdateStateWidget();
    }
}

bool AStrategyPlayerController::IsReadyForKeys() const
{
    return IsFullyInitialized() && !BindingKeysWidget.IsValid();
}

ATessaron_StateBase* AStrategyPlayerController::GetTopTessaronState() const
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    if (!States || States->ActiveStates.Num() == 0)
    {
        return nullptr;
    }
    return Cast<ATessaron_StateBase>(AVerdanholmStates_GameState::LiveState(States->ActiveStates.Last()));
}

bool AStrategyPlayerController::GetMouseWorldPosition(FVector& OutOrigin, FVector& OutDirection) const
{
    return UWidgetLayoutLibrary::DeprojectMousePositionToWorld(const_cast<AStrategyPlayerController*>(this), OutOrigin,
                                                               OutDirection);
}

void AStrategyPlayerController::SetupInputComponent()
{
    AVerdanholmStates_PlayerController::SetupInputComponent();
    InputComponent->BindAction("MouseRight", IE_Pressed, this, &AStrategyPlayerController::OnMouseRightPressed);
    InputComponent->BindAction("MouseRight", IE_Released, this, &AStrategyPlayerController::OnMouseRightReleased);
    InputComponent->BindAction("MouseLeft", IE_Pressed, this, &AStrategyPlayerController::OnMouseLeftPressed);
    InputComponent->BindAction("MouseLeft", IE_Released, this, &AStrategyPlayerController::OnMouseLeftReleased);
    InputComponent->BindAction("MouseMiddle", IE_Pressed, this, &AStrategyPlayerController::OnMouseMiddlePressed);
    InputComponent->BindAction("MouseMiddle", IE_Released, this, &AStrategyPlayerController::OnMouseMiddleReleased);
    InputComponent->BindAction("Cheat", IE_Pressed, this, &AStrategyPlayerController::OnCheat);
    InputComponent->BindAction("ToggleHUD", IE_Pressed, this, &AStrategyPlayerController::ToggleHud);
    InputComponent->BindAction("Space", IE_Pressed, this, &AStrategyPlayerController::OnSpace);
    // TODO(pawnin): the four time keys, once the clock's time modes are on main.
    InputComponent->BindAction("Confirm", IE_Pressed, this, &AStrategyPlayerController::OnConfirm);
}

void AStrategyPlayerController::PlayerTick(float DeltaTime)
{
    AVerdanholmStates_PlayerController::PlayerTick(DeltaTime);
    const float UndilatedTime = AStrategyPawn::UndilatedDeltaSeconds(this, DeltaTime);
    // TODO(pawnin): road and province hover, map visibility and location streaming.
    if (ABlendingCamera* Blend = BlendingCamera.Get(); Blend && Blend->UpdateBlend(UndilatedTime))
    {
        Blend->SetLifeSpan(BlendingCameraLingerTime);
        BlendingCamera = nullptr;
    }
}

void AStrategyPlayerController::ToggleHud()
{
    if (AllowCheats)
    {
        AVerdanholmStates_PlayerController::ToggleHud();
    }
}

void AStrategyPlayerController::OnMouseRight_Implementation(bool Pressed) {}
void AStrategyPlayerController::OnMouseMiddle_Implementation(bool Pressed) {}

void AStrategyPlayerController::OnMouseLeftPressed()
{
    // TODO(pawnin): road, location and province clicks of the current state.
}

void AStrategyPlayerController::OnMouseLeftReleased()
{
    // TODO(pawnin): the current state's release hook before the pan ends.
}

void AStrategyPlayerController::OnMouseRightPressed()
{
    if (!IsReadyForKeys())
    {
        return;
    }
    if (FakeDragAndDrop)
    {
        DestroyFakeDragDrop(false);
        return;
    }
    // TODO(pawnin): the top state's MouseRightPressed hook may consume the press.
    OnMouseRight(true);
}

void AStrategyPlayerController::OnMouseRightReleased()
{
    if (!IsReadyForKeys())
    {
        return;
    }
    // TODO(pawnin): the top state's MouseRightReleased hook may consume the release.
    OnMouseRight(false);
}

void AStrategyPlayerController::OnMouseMiddlePressed()
{
    if (IsReadyForKeys())
    {
        OnMouseMiddle(true);
    }
}

void AStrategyPlayerController::OnMouseMiddleReleased()
{
    if (IsReadyForKeys())
    {
        OnMouseMiddle(false);
    }
}

void AStrategyPlayerController::OnSpace()
{
    // TODO(pawnin): the top state's SpacePressed.
}

void AStrategyPlayerController::OnConfirm()
{
    // TODO(pawnin): the top state's ConfirmPressed.
}

void AStrategyPlayerController::OnCheat()
{
    if (AllowCheats)
    {
        if (!ShowHud)
        {
            ToggleHud();
        }
        ShowCheatMenu = !ShowCheatMenu;
        UpdateCampaignStateWidgets();
    }
    if (EventDebugging)
    {
        if (!ShowHud)
        {
            ToggleHud();
        }
        ShowEventDebuggingOnly = !ShowEventDebuggingOnly;
        UpdateCampaignStateWidgets();
    }
}

void AStrategyPlayerController::GetActorViewPoint(const AActor* Actor, FVector& OutLocation, FQuat& OutRotation) const
{
    ABlendingCamera::GetActorViewPoint(Actor, OutLocation, OutRotation);
}

void AStrategyPlayerController::StartBlending(AActor* InTarget, float InTime, bool MoveToPositionFirst)
{
    if (InTarget == GetViewTarget())
    {
        return;
    }
    if (ABlendingCamera* Running = BlendingCamera.Get())
    {
        if (InTarget != Running->Target.Get())
        {
            Running->SetupBlend(this, InTarget, Running->GetActorLocation(), Running->GetActorQuat(), InTime, false);
        }
        return;
    }
    AActor* From = GetViewTarget() ? GetViewTarget() : GetPawn();
    FVector Location;
    FQuat Rotation;
    GetActorViewPoint(From, Location, Rotation);
    UWorld* World = GetWorld();
    ABlendingCamera* Camera = World ? World->SpawnActor<ABlendingCamera>(Location, Rotation.Rotator()) : nullptr;
    if (!Camera)
    {
        return;
    }
    BlendingCamera = Camera;
    Camera->BlendingCameraRotation = BlendingCameraRotation;
    Camera->UseBlendingCameraRotationBezier = UseBlendingCameraRotationBezier;
    Camera->BlendingCameraPosition = BlendingCameraPosition;
    Camera->UseBlendingCameraPositionBezier = UseBlendingCameraPositionBezier;
    Camera->CameraBlendDistance = CameraBlendDistance;
    Camera->SetupBlend(this, InTarget, Location, Rotation, InTime, MoveToPositionFirst);
}

void AStrategyPlayerController::DestroyBlendingCamera()
{
    if (ABlendingCamera* Camera = BlendingCamera.Get())
    {
        Camera->Destroy();
    }
    BlendingCamera = nullptr;
}
