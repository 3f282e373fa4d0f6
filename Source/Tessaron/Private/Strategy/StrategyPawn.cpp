/*
 * Moves the strategy camera: input changes a target position and height, and Tick eases the pawn
 * and its spring arm towards them. The screen on top decides through GetFocusLocation,
 * CanDoAnyActions and CanZoom whether the player may steer or the camera is held at a location.
 * The arm length then sets the tilt, the size of the map icons and the zoom level sent to the map.
 * Several helpers called from Tick use the controller unchecked and depend on its
 * IsControllerReady test.
 */
#include "Strategy/StrategyPawn.h"

#include "CameraComponent.h"
#include "CurveFloat.h"
#include "InputComponent.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "SpringArmComponent.h"
#include "StaticMeshComponent.h"
#include "Strategy/BlendingCamera.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_StateBase.h"
#include "VerdanholmStates_GameState.h"
#include "World.h"

#include <cmath>

namespace
{
// Height and position settle within this distance, so a resting camera moves nothing.
constexpr float SettleDistance = 100.f;
// Icon scale changes up to this size are ignored, which avoids rescaling the map and closing
// tooltips for tiny steps.
constexpr float IconScaleStep = 0.01f;

// Current moved towards Goal by at most Step, never past it.
float MoveTowards(float Current, float Goal, float Step)
{
    if (Current < Goal)
    {
        return FMath::Min(Current + Step, Goal);
    }
    return FMath::Max(Current - Step, Goal);
}

// (Value - Low) / (High - Low) in [0, 1]; a step at High when the two are (nearly) equal.
float RatioBetween(float Value, float Low, float High)
{
    // Avoids dividing by zero when both heights are configured alike.
    if (FMath::Abs(High - Low) <= 1e-8f)
    {
        return Value >= High ? 1.f : 0.f;
    }
    const float Ratio = (Value - Low) / (High - Low);
    return std::isnan(Ratio) ? 0.f : FMath::Clamp(Ratio, 0.f, 1.f);
}
} // namespace

AStrategyPawn::AStrategyPawn()
{
    PrimaryActorTick.bCanEverTick = true;
    BaseEyeHeight = 0.f;

    MeshComponent = CreateDefaultSubobject<UStaticMeshComponent>("MeshComponent0");
    MeshComponent->bOwnerNoSee = true;
    MeshComponent->bCastDynamicShadow = true;
    MeshComponent->bVisibleInRayTracing = false;
    RootComponent = MeshComponent;

    SpringArmComponent = CreateDefaultSubobject<USpringArmComponent>("SpringArmComponent");
    SpringArmComponent->SetupAttachment(MeshComponent);

    CameraComponent = CreateDefaultSubobject<UCameraComponent>("CameraComponent");
    // At the end of the arm, so the view is the arm's length away from the point it looks at.
    CameraComponent->SetupAttachment(SpringArmComponent, USpringArmComponent::SocketName);
    CameraComponent->FieldOfView = 90.f;
    CameraComponent->AspectRatio = 1.7777778f;
    CameraComponent->bConstrainAspectRatio = false;
    CameraComponent->PostProcessBlendWeight = 1.f;

    // Without this the first ticks would pull the camera from its start towards some other target.
    TargetPosition = StartPosition;
}

void AStrategyPawn::OnInitialize_Implementation() {}
void AStrategyPawn::OnFullyLoaded_Implementation() {}
void AStrategyPawn::OnFullyInitialized_Implementation() {}

float AStrategyPawn::UndilatedDeltaSeconds(const UObject* WorldContext, float DeltaTime)
{
    const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    const float Dilation = World ? World->GetTimeDilation() : 1.f;
    // Camera speed should not follow the game speed: at dilation 2, a frame of 0.032 seconds
    // counts as 0.016. A dilation of 0 leaves the time as it is.
    return Dilation > 0.f ? DeltaTime / Dilation : DeltaTime;
}

void AStrategyPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    APawn::SetupPlayerInputComponent(PlayerInputComponent);
    if (!PlayerInputComponent || !bAddDefaultMovementBindings)
    {
        return;
    }
    PlayerInputComponent->BindAxis("MoveForward", this, &AStrategyPawn::MoveForward);
    PlayerInputComponent->BindAxis("MoveRight", this, &AStrategyPawn::MoveRight);
    PlayerInputComponent->BindAction("MoveUp", IE_Pressed, this, &AStrategyPawn::MoveUp);
    PlayerInputComponent->BindAction("MoveDown", IE_Pressed, this, &AStrategyPawn::MoveDown);
}

bool AStrategyPawn::IsControllerReady() const
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    return Controller && !Controller->IsActorBeingDestroyed() && Controller->IsFullyInitialized();
}

ATessaron_StateBase* AStrategyPawn::GetTopState() const
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    return Controller ? Controller->GetTopTessaronState() : nullptr;
}

// Returns the location of the top screen that the camera must stay on, or null when the player is
// free to move. While it is not null, CanDoAnyActions refuses movement, zoom and panning.
ALocationBase* AStrategyPawn::GetFocusLocation() const
{
    const ATessaron_StateBase* Top = GetTopState();
    // A screen that keeps its camera yet lets the player zoom does not pin the camera.
    if (!Top || (Top->DisableCameraChange && Top->AllowMoveUpDown))
    {
        return nullptr;
    }
    ALocationBase* Location = Top->GetLocation();
    return IsValid(Location) ? Location : nullptr;
}

bool AStrategyPawn::CanDoAnyActions() const
{
    if (GetFocusLocation())
    {
        return false;
    }
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    // The readiness test comes first because it also rules out a null controller before GameState
    // is read.
    if (!IsControllerReady() || !Controller->GameState.IsValid())
    {
        return false;
    }
    const ATessaron_StateBase* Top = GetTopState();
    return Top && !Top->DisableMovingCamera;
}

// Limits X and Y but not Z. Keyboard movement and panning use it; MoveToLocation and
// SetTargetLocation set the target without limits.
void AStrategyPawn::ClampTargetToCameraBounds()
{
    TargetPosition.X = FMath::Clamp(TargetPosition.X, CameraMin.X, CameraMax.X);
    TargetPosition.Y = FMath::Clamp(TargetPosition.Y, CameraMin.Y, CameraMax.Y);
}

void AStrategyPawn::MoveForward(float Val)
{
    // Axis bindings fire each frame, also with 0, so an idle axis must not set IsAccelerating.
    if (Val == 0.f || !CanDoAnyActions())
    {
        return;
    }
    // Using yaw alone keeps the movement level, whatever the pitch of the view.
    const FRotator Yaw(0.f, GetControlRotation().Yaw, 0.f);
    float HeightFactor = MaxHeight != 0.f ? TargetHeight / MaxHeight : 1.f;
    // Movement slows down near the ground: at a quarter of MaxHeight the factor is 0.25, unless
    // MovementMinSpeedMultiplier is higher.
    HeightFactor = std::isnan(HeightFactor) ? MovementMinSpeedMultiplier : FMath::Clamp(HeightFactor, MovementMinSpeedMultiplier, 1.f);
    TargetPosition += Yaw.Vector() * (MovementSpeed * CurrentSpeedMultiplier * HeightFactor * Val);
    // Tick reads and clears this flag, so speed builds up only while movement calls keep coming.
    IsAccelerating = true;
    ClampTargetToCameraBounds();
}

void AStrategyPawn::MoveRight(float Val)
{
    if (Val == 0.f || !CanDoAnyActions())
    {
        return;
    }
    const FRotator Right(0.f, GetControlRotation().Yaw + 90.f, 0.f);
    float HeightFactor = MaxHeight != 0.f ? TargetHeight / MaxHeight : 1.f;
    HeightFactor = std::isnan(HeightFactor) ? MovementMinSpeedMultiplier : FMath::Clamp(HeightFactor, MovementMinSpeedMultiplier, 1.f);
    TargetPosition += Right.Vector() * (MovementSpeed * CurrentSpeedMultiplier * HeightFactor * Val);
    IsAccelerating = true;
    ClampTargetToCameraBounds();
}

bool AStrategyPawn::CanZoom() const
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    const ATessaron_StateBase* Top = GetTopState();
    return CanDoAnyActions() && !GetFocusLocation() && Controller && Controller->GameState.IsValid() && Top && Top->AllowMoveUpDown &&
           !Controller->MainMenuWidget;
}

void AStrategyPawn::MoveUp()
{
    if (CanZoom())
    {
        // Scales the target, not the current arm length, so quick presses add up before the camera
        // catches up: with a multiplier of 1.2, 1000 becomes 1200 and then 1440.
        SetTargetHeight(HeightUpMultiplier * TargetHeight);
    }
}

void AStrategyPawn::MoveDown()
{
    if (CanZoom())
    {
        SetTargetHeight(HeightDownMultiplier * TargetHeight);
    }
}

void AStrategyPawn::PanPressed()
{
    FVector Ground;
    if (!CanDoAnyActions() || !GetMouseGroundPosition(Ground))
    {
        return;
    }
    LastPanningPosition = Ground;
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    // A drag and drop in progress keeps the mouse to itself, so no panning starts.
    IsPanning = !(Controller && Controller->FakeDragAndDrop);
}

void AStrategyPawn::PanReleased()
{
    IsPanning = false;
}

// Takes the distance as given, without the height limits of SetTargetHeight.
void AStrategyPawn::MoveToLocation(FVector Location, float Distance)
{
    TargetPosition = Location;
    TargetHeight = Distance;
}

void AStrategyPawn::ResetToStart()
{
    // Jumps at once instead of easing. The target is set as well, or the next ticks would move the
    // camera back; the target height is left alone.
    SetActorLocationAndRotation(StartPosition, StartRotation);
    TargetPosition = StartPosition;
}

void AStrategyPawn::SetTargetHeight(float InHeight)
{
    TargetHeight = FMath::Clamp(InHeight, MinHeight, MaxHeight);
}

void AStrategyPawn::SetTargetLocation(FVector InLocation)
{
    TargetPosition = InLocation;
}

bool AStrategyPawn::GetMouseGroundPosition(FVector& OutPosition) const
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    FVector Origin, Direction;
    if (!Controller || !Controller->GetMouseWorldPosition(Origin, Direction) || !(Direction.Z < 0.f))
    {
        return false;
    }
    OutPosition = Origin + Direction * (-Origin.Z / Direction.Z);
    OutPosition.Z = 0.f;
    return true;
}

int32 AStrategyPawn::ComputeZoomLevel(float ArmLength) const
{
    const float Range = MaxHeight - MinHeight;
    if (ZoomLevels < 1 || FMath::Abs(Range) <= 1e-8f)
    {
        return 0;
    }
    // Splits the height range into equal bands: from 1000 to 5000 with 4 levels, a length of 3500
    // gives 2.5, so level 2. The full 5000 gives 4 and is clamped to the last level, 3.
    const float Level = (ArmLength - MinHeight) * static_cast<float>(ZoomLevels) / Range;
    if (std::isnan(Level))
    {
        return 0;
    }
    // Clamped before the conversion, so no height can overflow it.
    return FMath::TruncToInt(FMath::Clamp(Level, 0.f, static_cast<float>(ZoomLevels - 1)));
}

float AStrategyPawn::ComputeIconScale(float ArmLength) const
{
    const float Share = RatioBetween(ArmLength, MinHeight, MaxHeight);
    // Icons have IconScaleMax at the lowest height and approach IconScaleMin as the camera rises.
    return IconScaleMax + (IconScaleMin - IconScaleMax) * Share;
}

float AStrategyPawn::ComputeTiltFactor(float ArmLength) const
{
    const float HeightRatio = MaxHeight != 0.f ? ArmLength / MaxHeight : 0.f;
    // A valid curve decides the tilt by share of MaxHeight; otherwise the tilt grows linearly with
    // CameraRotationSpeed.
    const float Factor = IsValid(CameraCurve) ? CameraCurve->GetFloatValue(HeightRatio) : HeightRatio * CameraRotationSpeed;
    return std::isnan(Factor) ? 0.f : FMath::Clamp(Factor, 0.f, 1.f);
}

// The pawn moves when it has a focus, when the blending camera has no target, or when it is itself
// the one being viewed. This keeps it still while another camera is in use.
bool AStrategyPawn::ShouldMoveCamera(const AActor* FocusLocation) const
{
    if (FocusLocation)
    {
        return true;
    }
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    const ABlendingCamera* Blend = Controller->BlendingCamera.Get();
    if (Blend && !Blend->Target.IsValid())
    {
        return true;
    }
    const AActor* ViewTarget = Blend ? Blend->Target.Get() : Controller->GetViewTarget();
    return ViewTarget == this;
}

void AStrategyPawn::UpdateHeightAndTilt(float DeltaTime)
{
    const float ArmLength = SpringArmComponent->TargetArmLength;
    // ForceTargetHeightAndRotation lets one update through even when the height has settled, and
    // is cleared at the end.
    if (FMath::Abs(ArmLength - TargetHeight) <= SettleDistance && !ForceTargetHeightAndRotation)
    {
        return;
    }
    const float NewLength = FMath::FInterpTo(ArmLength, TargetHeight, DeltaTime, InterpolateSpeed);
    SpringArmComponent->SetTargetArmLength(NewLength);
    const float Tilt = ComputeTiltFactor(NewLength);
    // The tilt follows the eased length, so angle and height change together. With MinAngle -80
    // and MaxAngle -40, a tilt of 0.25 gives a pitch of -50, and a tilt of 1 gives -80.
    TargetRotation = FRotator(MinAngle + (MaxAngle - MinAngle) * (1.f - Tilt), 0.f, 0.f);
    SpringArmComponent->SetRelativeRotation(TargetRotation);
    ForceTargetHeightAndRotation = false;
}

void AStrategyPawn::UpdateIconScale(float ArmLength)
{
    const float Scale = ComputeIconScale(ArmLength);
    if (FMath::Abs(Scale - MapIconScale) <= IconScaleStep)
    {
        return;
    }
    AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    AMapManager* Map = Controller->MapManager.Get();
    // Returns before MapIconScale is stored, so the change is tried again on later ticks until a
    // map exists.
    if (!Map)
    {
        return;
    }
    MapIconScale = Scale;
    // Open tooltips would stay at the old scale.
    Controller->DestroyAllTooltips();
    Map->MapWidgetScale = Scale;
    Map->UpdateVisualizersScale(Scale);
}

void AStrategyPawn::UpdateZoomLevel(float ArmLength)
{
    const int32 Level = ComputeZoomLevel(ArmLength);
    if (Level == PreviousZoomLevel)
    {
        return;
    }
    // Remembering the level makes the refresh below happen once per change and not on each tick.
    PreviousZoomLevel = Level;
    AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    Controller->RefreshAllWidgets();
    if (AMapManager* Map = Controller->MapManager.Get())
    {
        Map->OnZoomLevelChanged(Level);
    }
}

void AStrategyPawn::Tick(float DeltaSeconds)
{
    APawn::Tick(DeltaSeconds);
    if (!CameraComponent || !SpringArmComponent || !IsControllerReady())
    {
        return;
    }
    const float DeltaTime = UndilatedDeltaSeconds(this, DeltaSeconds);

    if (IsAccelerating)
    {
        IsAccelerating = false;
        CurrentSpeedMultiplier = MoveTowards(CurrentSpeedMultiplier, MaxSpeedMultiplier, DeltaTime * Acceleration);
    }
    else
    {
        CurrentSpeedMultiplier = MoveTowards(CurrentSpeedMultiplier, 1.f, DeltaTime * Deacceleration);
    }

    const AActor* Focus = GetFocusLocation();
    FVector Ground;
    // A focus location takes priority over panning and is followed without the camera bounds.
    if (Focus)
    {
        TargetPosition = Focus->GetActorLocation();
    }
    else if (IsPanning && GetMouseGroundPosition(Ground))
    {
        // Adds just the mouse travel since the last tick, which is why LastPanningPosition moves
        // on right after.
        TargetPosition += (Ground - LastPanningPosition) * PanningSpeed;
        LastPanningPosition = Ground;
        ClampTargetToCameraBounds();
    }

    if (ShouldMoveCamera(Focus))
    {
        UpdateHeightAndTilt(DeltaTime);
        const FVector Location = GetActorLocation();
        // Being off by more than SettleDistance on one axis is enough to move on both. With
        // offsets of 90 and 40 the pawn stays where it is.
        if (FMath::Abs(Location.X - TargetPosition.X) > SettleDistance || FMath::Abs(Location.Y - TargetPosition.Y) > SettleDistance)
        {
            NewPosition = FMath::VInterpTo(Location, TargetPosition, DeltaTime, InterpolateSpeed);
            SetActorLocation(NewPosition);
        }
    }

    // Read after the height update so that icons and zoom level match this frame's length. Both
    // updates run even when the pawn itself was not moved.
    const float ArmLength = SpringArmComponent->TargetArmLength;
    UpdateIconScale(ArmLength);
    UpdateZoomLevel(ArmLength);
}
