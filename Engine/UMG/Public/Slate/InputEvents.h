/*
 * Describes input to widgets as small values: pointer, key, character and focus events, filled at
 * construction and then read through getters. Pointer and key events embed the same modifier
 * snapshot, so a handler sees the keys as recorded in the event instead of polling the keyboard.
 * The event payloads are private and have no setters, so a different payload means building
 * another event. User and pointer indices stay at zero throughout.
 */
#pragma once

#include "CoreMinimal.h"
#include "Containers/Set.h"
#include "InputCoreTypes.h"
#include "UObject/ObjectMacros.h"
#include "InputEvents.generated.h"

// The modifier keys held during an input event.
struct FModifierKeysState
{
    bool bIsShiftDown = false;
    bool bIsControlDown = false;
    bool bIsAltDown = false;

    bool IsShiftDown() const { return bIsShiftDown; }
    bool IsControlDown() const { return bIsControlDown; }
    bool IsAltDown() const { return bIsAltDown; }
};

// A mouse event: where the pointer is (absolute window pixels), where it was, which button
// changed and which are held, the wheel movement.
USTRUCT(BlueprintType)
struct FPointerEvent
{
    GENERATED_BODY()

    FPointerEvent() = default;
    // UserIndex and PointerIndex are not parameters and keep their zero defaults. Omitting the
    // modifiers means none is held.
    FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
                  const TSet<FKey>& InPressedButtons, const FKey& InEffectingButton, float InWheelDelta,
                  const FModifierKeysState& InModifierKeys = FModifierKeysState())
        : ScreenSpacePosition(InScreenSpacePosition), LastScreenSpacePosition(InLastScreenSpacePosition),
          PressedButtons(InPressedButtons), EffectingButton(InEffectingButton), WheelDelta(InWheelDelta),
          ModifierKeys(InModifierKeys)
    {
    }

    const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
    const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
    // Current minus last position: moving from (100, 50) to (112, 45) gives (12, -5).
    FVector2D GetCursorDelta() const { return ScreenSpacePosition - LastScreenSpacePosition; }
    const FKey& GetEffectingButton() const { return EffectingButton; }
    // Tests the held set only; EffectingButton is stored separately, and nothing here adds it to
    // the set or removes it.
    bool IsMouseButtonDown(const FKey& Button) const { return PressedButtons.Contains(Button); }
    const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
    float GetWheelDelta() const { return WheelDelta; }
    int32 GetUserIndex() const { return UserIndex; }
    uint32 GetPointerIndex() const { return PointerIndex; }
    // Constant, so code that branches on it always takes the non-touch path.
    bool IsTouchEvent() const { return false; }
    const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
    bool IsShiftDown() const { return ModifierKeys.bIsShiftDown; }
    bool IsControlDown() const { return ModifierKeys.bIsControlDown; }
    bool IsAltDown() const { return ModifierKeys.bIsAltDown; }

private:
    FVector2D ScreenSpacePosition = FVector2D(0.f, 0.f);
    FVector2D LastScreenSpacePosition = FVector2D(0.f, 0.f);
    TSet<FKey> PressedButtons;
    FKey EffectingButton;
    float WheelDelta = 0.f;
    int32 UserIndex = 0;
    uint32 PointerIndex = 0;
    FModifierKeysState ModifierKeys;
};

USTRUCT(BlueprintType)
struct FKeyEvent
{
    GENERATED_BODY()

    FKeyEvent() = default;
    // Not explicit, so a bare FKey converts to a non-repeat event with no modifiers.
    FKeyEvent(const FKey& InKey, const FModifierKeysState& InModifierKeys = FModifierKeysState(), bool bInIsRepeat = false)
        : Key(InKey), ModifierKeys(InModifierKeys), bIsRepeat(bInIsRepeat)
    {
    }

    const FKey& GetKey() const { return Key; }
    bool IsRepeat() const { return bIsRepeat; }
    int32 GetUserIndex() const { return 0; }
    const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
    bool IsShiftDown() const { return ModifierKeys.bIsShiftDown; }
    // Alt has no shortcut on key events; read it through GetModifierKeys.
    bool IsControlDown() const { return ModifierKeys.bIsControlDown; }

private:
    FKey Key;
    FModifierKeysState ModifierKeys;
    bool bIsRepeat = false;
};

// One typed character, as a UTF-8 string of one code point.
USTRUCT(BlueprintType)
struct FCharacterEvent
{
    GENERATED_BODY()

    FCharacterEvent() = default;
    // Stores the string as passed; supplying a single code point is up to the caller.
    explicit FCharacterEvent(const FString& InCharacter) : Character(InCharacter) {}

    const FString& GetCharacter() const { return Character; }

private:
    FString Character;
};

// Why the focus changed, as carried by FFocusEvent.
enum class EFocusCause : uint8
{
    Mouse,
    Navigation,
    SetDirectly,
    Cleared,
};

USTRUCT(BlueprintType)
struct FFocusEvent
{
    GENERATED_BODY()

    FFocusEvent() = default;
    explicit FFocusEvent(EFocusCause InCause) : Cause(InCause) {}
    EFocusCause GetCause() const { return Cause; }
    int32 GetUser() const { return 0; }

private:
    // A default-constructed event reports SetDirectly, not the zero-valued Mouse.
    EFocusCause Cause = EFocusCause::SetDirectly;
};
