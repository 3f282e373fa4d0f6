#pragma once

#include "Controller.h"
#include "CoreMinimal.h"
#include "MouseCursor.h"
#include "CameraTypes.h"
#include "PlayerController.generated.h"

class APlayerCameraManager;
class ULocalPlayer;

// The controller of the local player: possesses the player's pawn, owns the player's input
// component and holds the view target.
//
// View targets: SetViewTarget switches at once without a blend time; with one the new target
// becomes pending and takes over when the blend time (counted in undilated seconds) has run
// out. GetViewTarget answers the current target, which is the outgoing one during a blend.
// The camera code reads the blend state to compute the blended view.
UCLASS()
class APlayerController : public AController
{
    GENERATED_BODY()

public:
    APlayerController();

    UPROPERTY()
    bool bShowMouseCursor = false;

    UPROPERTY()
    bool bEnableClickEvents = false;

    UPROPERTY()
    bool bEnableMouseOverEvents = false;

    // PlayerTick runs while the game is paused too. Player controllers always tick while paused.
    UPROPERTY()
    bool bShouldPerformFullTickWhenPaused = false;

    EMouseCursor::Type DefaultMouseCursor = EMouseCursor::Default;
    EMouseCursor::Type CurrentMouseCursor = EMouseCursor::Default;

    // Set by the camera code when it spawns a camera manager for this controller.
    APlayerCameraManager* PlayerCameraManager = nullptr;

    ULocalPlayer* GetLocalPlayer() const;
    // Called by the game mode at login.
    void SetPlayer(ULocalPlayer* InPlayer);
    bool IsLocalPlayerController() const override;

    // Every frame from the actor tick, before Tick; the blend clock of the view target moves here.
    virtual void PlayerTick(float DeltaTime);
    // Binds the controller's own input; called once the input component exists.
    virtual void SetupInputComponent();
    void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;

    // View target.
    AActor* GetViewTarget() const;
    virtual void SetViewTarget(AActor* NewViewTarget,
                               FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
    void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0.f,
                                EViewTargetBlendFunction BlendFunc = VTBlend_Linear, float BlendExp = 0.f,
                                bool bLockOutgoing = false);
    // During a blend: the incoming target, the blend parameters and the seconds still to go.
    AActor* GetPendingViewTarget() const;
    const FViewTargetTransitionParams& GetViewTargetBlendParams() const { return BlendParams; }
    float GetViewTargetBlendTimeToGo() const { return BlendTimeToGo; }
    bool IsBlendingViewTarget() const { return GetPendingViewTarget() != nullptr; }

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;

private:
    UPROPERTY()
    AActor* ViewTarget = nullptr;

    UPROPERTY()
    AActor* PendingViewTarget = nullptr;

    FViewTargetTransitionParams BlendParams;
    float BlendTimeToGo = 0.f;

    ULocalPlayer* Player = nullptr;

    void UpdateViewTargetBlend(float UndilatedDeltaTime);
};
