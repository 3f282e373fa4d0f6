#pragma once

#include "CameraTypes.h"
#include "Controller.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "InputModes.h"
#include "Math/Vector2D.h"
#include "MouseCursor.h"
#include "PlayerController.generated.h"

class APlayerCameraManager;
class ULocalPlayer;
class UInputComponent;
class UPlayerInput;

// The controller of the local player: possesses the player's pawn, owns the player's input
// and holds the view target.
//
// Input: key and axis events (from the launcher or tests) go through InputKey / InputAxis to
// the player input; every PlayerTick the input stack is processed: the possessed pawn's input
// component, then the controller's own, then the pushed ones, the last pushed on top.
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

    void SetShowMouseCursor(bool bShow) { bShowMouseCursor = bShow; }
    bool ShouldShowMouseCursor() const { return bShowMouseCursor; }

    // Who gets the player's input; game only until the first SetInputMode.
    void SetInputMode(const FInputModeDataBase& InData) { InputMode = InData; }
    const FInputModeDataBase& GetInputMode() const { return InputMode; }

    EMouseCursor::Type DefaultMouseCursor = EMouseCursor::Default;
    EMouseCursor::Type CurrentMouseCursor = EMouseCursor::Default;

    // Set by the camera code when it spawns a camera manager for this controller.
    UPROPERTY(Transient)
    APlayerCameraManager* PlayerCameraManager = nullptr;

    // Key state and mappings; made by InitInputSystem.
    UPROPERTY()
    UPlayerInput* PlayerInput = nullptr;

    ULocalPlayer* GetLocalPlayer() const;
    // Called by the game mode at login.
    void SetPlayer(ULocalPlayer* InPlayer);
    bool IsLocalPlayerController() const override;

    // Every frame from the actor tick, before Tick: the input stack is processed and the blend
    // clock of the view target moves.
    virtual void PlayerTick(float DeltaTime);
    // Makes the player input and the controller's input component, then SetupInputComponent.
    // Called when the controller gets its local player.
    virtual void InitInputSystem();
    // Binds the controller's own input; the input component exists when it is called.
    virtual void SetupInputComponent();
    // Every frame from the world tick of a local controller, after the actors and the timers
    // (also while paused) and before the interface frame, with the undilated frame time. The
    // base updates the camera manager; subclasses follow the camera from here.
    virtual void UpdateCameraManager(float DeltaSeconds);

    // Input events of the local player. False for an event the key cannot have.
    bool InputKey(const FKey& Key, EInputEvent EventType, float AmountDepressed = 1.f, bool bGamepad = false);
    bool InputAxis(const FKey& Key, float Delta, float DeltaTime = 0.f, int32 NumSamples = 1, bool bGamepad = false);
    bool IsInputKeyDown(const FKey& Key) const;
    bool WasInputKeyJustPressed(const FKey& Key) const;
    bool WasInputKeyJustReleased(const FKey& Key) const;
    float GetInputAnalogKeyState(const FKey& Key) const;
    // Input components of other actors, above the controller's own.
    void PushInputComponent(UInputComponent* Input);
    bool PopInputComponent(UInputComponent* Input);
    // Lowest priority first.
    virtual void BuildInputStack(TArray<UInputComponent*>& InputStack);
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

    // Through the player's view into the viewport (FDisplayDevice) in pixels; false for a
    // controller without a local player, or a point the view cannot take.
    bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation,
                                        FVector& WorldDirection) const;
    // The one local player's view fills the viewport, so relative and absolute positions agree.
    bool ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation,
                                      bool bPlayerViewportRelative = false) const;

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    // Runs a console line through the console registry and answers what it wrote, one line
    // each. Nothing runs without a local player. With bWriteToLog the line and the answer are
    // logged on "Cmd".
    FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);
    // Whether console commands flagged as cheats may run; never in the base controller.
    virtual bool AreCheatsAllowed() const { return false; }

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
    FInputModeDataBase InputMode = FInputModeGameOnly();

    TArray<TWeakObjectPtr<UInputComponent>> PushedInputComponents;

    UPROPERTY(Transient)
    ULocalPlayer* Player = nullptr;

    void UpdateViewTargetBlend(float UndilatedDeltaTime);
    void SetupPawnInput(APawn* InPawn);
};
