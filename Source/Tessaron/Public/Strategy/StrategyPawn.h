#pragma once

#include "CoreMinimal.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Pawn.h"
#include "UObject/WeakObjectPtr.h"
#include "StrategyPawn.generated.h"

class ALocationBase;
class AStrategyPlayerController;
class ATessaron_StateBase;
class UCameraComponent;
class UCurveFloat;
class USpringArmComponent;
class UStaticMeshComponent;

// The camera pawn that watches the campaign map. It keeps a target position on the map and a
// target height, and every frame eases its actor and its spring arm towards them, tilts the
// camera with the height, scales the map icons and reports zoom-level changes. All of it runs
// on the undilated frame time, so the camera feels the same at every clock speed.
UCLASS(config = Game)
class AStrategyPawn : public APawn
{
    GENERATED_BODY()

public:
    AStrategyPawn();

    UPROPERTY(EditDefaultsOnly)
    float MaxHeight = 100000.f;

    UPROPERTY(EditDefaultsOnly)
    float MinHeight = 1000.f;

    UPROPERTY(EditDefaultsOnly)
    float LocationHeight = 5000.f;

    // Bounds of TargetPosition on the map (X and Y only).
    UPROPERTY(EditDefaultsOnly)
    FVector2D CameraMax = FVector2D(0.f, 0.f);

    UPROPERTY(EditDefaultsOnly)
    FVector2D CameraMin = FVector2D(0.f, 0.f);

    UPROPERTY(EditDefaultsOnly)
    float VerticalMax = 1000.f;

    UPROPERTY(EditDefaultsOnly)
    float HeightUpMultiplier = 1.3f;

    UPROPERTY(EditDefaultsOnly)
    float HeightDownMultiplier = 0.7f;

    UPROPERTY(EditDefaultsOnly)
    float InterpolateSpeed = 3.f;

    // Pitch in degrees at the greatest tilt factor (straight down) and at tilt factor 0.
    UPROPERTY(EditDefaultsOnly)
    float MinAngle = 270.f;

    UPROPERTY(EditDefaultsOnly)
    float MaxAngle = 359.f;

    UPROPERTY(EditDefaultsOnly)
    float MovementSpeed = 1000.f;

    // A movement axis was used since the last tick.
    UPROPERTY(BlueprintReadWrite)
    bool IsAccelerating = false;

    UPROPERTY(BlueprintReadWrite)
    float CurrentSpeedMultiplier = 1.f;

    UPROPERTY(EditDefaultsOnly)
    float MaxSpeedMultiplier = 2.f;

    UPROPERTY(EditDefaultsOnly)
    float Acceleration = 1.f;

    UPROPERTY(EditDefaultsOnly)
    float Deacceleration = 1.f;

    // Lowest share of the movement speed, reached near the ground.
    UPROPERTY(EditDefaultsOnly)
    float MovementMinSpeedMultiplier = 0.2f;

    UPROPERTY(SaveGame, BlueprintReadWrite)
    float TargetHeight = 20000.f;

    UPROPERTY(EditDefaultsOnly)
    float DefaultTargetHeight = 20000.f;

    // Tilt factor per unit of height ratio when there is no curve.
    UPROPERTY(EditDefaultsOnly)
    float CameraRotationSpeed = 5.f;

    // Tilt factor by the ratio of arm length to MaxHeight.
    UPROPERTY(EditDefaultsOnly)
    UCurveFloat* CameraCurve = nullptr;

    UPROPERTY(BlueprintReadWrite)
    bool IsPanning = false;

    // Apply height and tilt on the next tick even when the arm is close to its target.
    UPROPERTY(BlueprintReadWrite)
    bool ForceTargetHeightAndRotation = false;

    UPROPERTY()
    FVector LastPanningPosition = FVector::ZeroVector;

    // Negative: the map follows the mouse.
    UPROPERTY(EditDefaultsOnly)
    float PanningSpeed = -1.f;

    UPROPERTY(EditDefaultsOnly)
    int32 ZoomLevels = 3;

    // Map icon scale at the greatest and at the smallest height.
    UPROPERTY(EditDefaultsOnly)
    float IconScaleMin = 0.f;

    UPROPERTY(EditDefaultsOnly)
    float IconScaleMax = 0.f;

    // Last icon scale sent to the map manager.
    UPROPERTY()
    float MapIconScale = -1.f;

    UPROPERTY(EditDefaultsOnly)
    FVector StartPosition = FVector::ZeroVector;

    UPROPERTY(EditDefaultsOnly)
    FRotator StartRotation = FRotator::ZeroRotator;

    UPROPERTY(VisibleAnywhere)
    UStaticMeshComponent* MeshComponent = nullptr;

    UPROPERTY(VisibleAnywhere)
    USpringArmComponent* SpringArmComponent = nullptr;

    UPROPERTY(VisibleAnywhere)
    UCameraComponent* CameraComponent = nullptr;

    UPROPERTY(SaveGame, BlueprintReadWrite)
    FVector TargetPosition = FVector::ZeroVector;

    // Last spring-arm rotation set.
    UPROPERTY(SaveGame, BlueprintReadWrite)
    FRotator TargetRotation = FRotator::ZeroRotator;

    UPROPERTY()
    FVector NewPosition = FVector::ZeroVector;

    UPROPERTY(EditDefaultsOnly)
    bool bAddDefaultMovementBindings = true;

    // Last zoom level reported; -1 until the first tick.
    UPROPERTY()
    int32 PreviousZoomLevel = -1;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStrategyPlayerController> StrategyPlayerController;

    UFUNCTION(BlueprintCallable)
    virtual void MoveForward(float Val);
    UFUNCTION(BlueprintCallable)
    virtual void MoveRight(float Val);
    UFUNCTION(BlueprintCallable)
    virtual void MoveUp();
    UFUNCTION(BlueprintCallable)
    virtual void MoveDown();
    UFUNCTION(BlueprintCallable)
    virtual void PanPressed();
    UFUNCTION(BlueprintCallable)
    virtual void PanReleased();
    // Not clamped: a state may take the camera beyond the player's range.
    UFUNCTION(BlueprintCallable)
    virtual void MoveToLocation(FVector Location, float Distance);
    virtual void ResetToStart();

    UFUNCTION(BlueprintNativeEvent)
    void OnInitialize();
    UFUNCTION(BlueprintNativeEvent)
    void OnFullyLoaded();
    UFUNCTION(BlueprintNativeEvent)
    void OnFullyInitialized();

    UFUNCTION(BlueprintPure)
    bool CanDoAnyActions() const;
    UFUNCTION(BlueprintPure)
    int32 GetZoomLevel() const { return PreviousZoomLevel; }
    UFUNCTION(BlueprintCallable)
    void SetTargetHeight(float InHeight);
    UFUNCTION(BlueprintCallable)
    void SetTargetLocation(FVector InLocation);

    // Where the controller's mouse ray meets the ground plane Z = 0; false without a ray or
    // when the ray does not point down.
    bool GetMouseGroundPosition(FVector& OutPosition) const;
    // The location the top state pins the camera to, or none.
    ALocationBase* GetFocusLocation() const;

    // The zoom level of an arm length: ZoomLevels equal bands between the two heights; 0 when
    // there are no bands or the heights are equal.
    int32 ComputeZoomLevel(float ArmLength) const;
    // The map icon scale of an arm length, from IconScaleMax near the ground to IconScaleMin.
    float ComputeIconScale(float ArmLength) const;
    // The tilt factor of an arm length, 0 (level) to 1 (straight down).
    float ComputeTiltFactor(float ArmLength) const;
    // Frame time without the global time dilation, so the camera ignores the clock's speed.
    static float UndilatedDeltaSeconds(const UObject* WorldContext, float DeltaTime);

    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
    void Tick(float DeltaSeconds) override;

private:
    // The top state of the controller's game state when it is a live game screen.
    ATessaron_StateBase* GetTopState() const;
    bool IsControllerReady() const;
    // MoveUp and MoveDown need a free camera, a screen that allows zooming and no main menu.
    bool CanZoom() const;
    void ClampTargetToCameraBounds();
    void UpdateHeightAndTilt(float DeltaTime);
    void UpdateIconScale(float ArmLength);
    void UpdateZoomLevel(float ArmLength);
    // Whether the camera follows the pawn this frame (the view is the pawn's, or a state pins it).
    bool ShouldMoveCamera(const AActor* FocusLocation) const;
};
