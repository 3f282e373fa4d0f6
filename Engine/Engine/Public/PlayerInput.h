#pragma once

#include "CoreMinimal.h"
#include "InputMappings.h"
#include "UObject/Object.h"
#include "PlayerInput.generated.h"

class UInputComponent;

// The key state and the mappings of one local player, owned by its player controller.
//
// Key events come from outside (the launcher's window or headless driver, tests) through the
// controller, which forwards them here: InputKey for presses and releases, InputAxis for analog
// values. Once a frame the controller calls ProcessInputStack with its input components, lowest
// priority first (the pawn's, then the controller's own); the stack is walked from the top:
//  - an action binding fires for each frame in which one of its action's keys had the bound event
//    (at most once a frame per binding), with the mapping's modifier keys held; the actions fire
//    in the order their key events came;
//  - then every axis binding gets the sum of its axis' key values times their scales (negated
//    when the axis is in InvertedAxis), every frame, zero included;
//  - a binding with bConsumeInput hides its keys from the components below; a component with
//    bBlockInput hides everything below it;
//  - while the game is paused only bindings with bExecuteWhenPaused fire.
//
// Key values: a digital key is 1 while down and 0 otherwise; an analog key has the value last
// reported (mouse movement and the wheel: the sum reported during the last frame), shaped by
// the key's AxisConfig entry when it has one. An analog key counts as pressed while its raw
// value is not 0.
UCLASS(transient)
class UPlayerInput : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<FInputAxisConfigEntry> AxisConfig;

    UPROPERTY()
    TArray<FInputActionKeyMapping> ActionMappings;

    UPROPERTY()
    TArray<FInputAxisKeyMapping> AxisMappings;

    UPROPERTY()
    TArray<FName> InvertedAxis;

    // With bRestoreDefaults the mappings and axis config become the project's again
    // (UInputSettings); InvertedAxis is kept either way.
    void ForceRebuildingKeyMaps(bool bRestoreDefaults = false);
    void AddActionMapping(const FInputActionKeyMapping& KeyMapping);
    void RemoveActionMapping(const FInputActionKeyMapping& KeyMapping);
    void AddAxisMapping(const FInputAxisKeyMapping& KeyMapping);
    void RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping);
    TArray<FInputActionKeyMapping> GetKeysForAction(FName ActionName) const;
    TArray<FInputAxisKeyMapping> GetKeysForAxis(FName AxisName) const;

    // Key events. False for an event that cannot happen to the key (a press of an axis key).
    bool InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed = 1.f, bool bGamepad = false);
    bool InputAxis(const FKey& Key, float Delta, float DeltaTime = 0.f, int32 NumSamples = 1, bool bGamepad = false);
    // Releases every key that is down.
    void FlushPressedKeys();

    // AnyKey: whether any key is down.
    bool IsPressed(const FKey& Key) const;
    bool WasJustPressed(const FKey& Key) const;
    bool WasJustReleased(const FKey& Key) const;
    float GetRawKeyValue(const FKey& Key) const;
    float GetKeyValue(const FKey& Key) const;
    // The summed value an axis name has from its mappings now.
    float GetAxisValueFromMappings(FName AxisName) const;

    void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime, bool bGamePaused);

    void PostInitProperties() override;

private:
    struct FKeyState
    {
        bool bDown = false;
        float RawValue = 0.f;
        // Mouse movement and the wheel add up during a frame.
        float RawValueAccumulator = 0.f;
        bool bJustPressed = false;
        bool bJustReleased = false;
    };
    struct FKeyEvent
    {
        FKey Key;
        EInputEvent Event;
    };

    TMap<FKey, FKeyState> KeyStates;
    // Events since the last ProcessInputStack, in the order they came.
    TArray<FKeyEvent> PendingEvents;

    const FKeyState* FindState(const FKey& Key) const { return KeyStates.Find(Key); }
    bool AreModifiersHeld(const FInputActionKeyMapping& Mapping) const;
    float ShapeAxisValue(const FKey& Key, float RawValue) const;
};
