#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "InputCoreTypes.generated.h"

// What happened to a key in one input event.
enum EInputEvent : uint8
{
    IE_Pressed = 0,
    IE_Released = 1,
    IE_Repeat = 2,
    IE_DoubleClick = 3,
    IE_Axis = 4,
    IE_MAX = 5,
};

// A keyboard, mouse or gamepad key, named as in the input config ("Escape", "SpaceBar",
// "LeftMouseButton", "Gamepad_LeftX"). Keys compare by name (without regard to case). A name
// the engine does not know makes a key that is not valid; "None" is the empty key.
// Text form: the bare name ("Key=Escape" inside a struct).
USTRUCT(BlueprintType)
struct FKey
{
    GENERATED_BODY()

    FKey() = default;
    FKey(FName InKeyName) : KeyName(InKeyName) {}
    FKey(const char* InKeyName) : KeyName(InKeyName) {}

    // A key the engine knows.
    bool IsValid() const;
    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }

    bool IsGamepadKey() const;
    bool IsMouseButton() const;
    bool IsModifierKey() const;
    // Axis keys report a value rather than a press: one-dimensional (a stick axis, a trigger,
    // mouse movement along one direction, the wheel) or two-dimensional (a whole stick).
    bool IsAxis1D() const;
    bool IsAxis2D() const;
    bool IsAxis3D() const;
    bool IsAnalog() const { return IsAxis1D() || IsAxis2D() || IsAxis3D(); }
    bool IsDigital() const { return !IsAnalog(); }
    // The long display name ("Space Bar", "Gamepad Face Button Bottom") or the short one.
    FText GetDisplayName(bool bLongDisplayName = true) const;

    bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
    bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }

    bool ExportTextItem(FString& ValueStr, uint32 PortFlags) const;
    bool ImportTextItem(const TCHAR*& Buffer, uint32 PortFlags, FString* OutError);

private:
    UPROPERTY()
    FName KeyName;
};

inline uint32 GetTypeHash(const FKey& Key)
{
    return GetTypeHash(Key.GetFName());
}

namespace EKeyFlags
{
enum Type : uint32
{
    None = 0,
    GamepadKey = 1 << 0,
    MouseButton = 1 << 1,
    ModifierKey = 1 << 2,
    Axis1D = 1 << 3,
    Axis2D = 1 << 4,
    Axis3D = 1 << 5,
};
}

struct FKeyDetails
{
    FKey Key;
    uint32 KeyFlags = EKeyFlags::None;
    FText LongDisplayName;
    FText ShortDisplayName;
};

// The keys the engine knows, in the engine's order: AnyKey, the mouse, the keyboard, the gamepad.
struct EKeys
{
    static const FKey AnyKey;

    static const FKey MouseX;
    static const FKey MouseY;
    static const FKey Mouse2D;
    static const FKey MouseScrollUp;
    static const FKey MouseScrollDown;
    static const FKey MouseWheelAxis;
    static const FKey LeftMouseButton;
    static const FKey RightMouseButton;
    static const FKey MiddleMouseButton;
    static const FKey ThumbMouseButton;
    static const FKey ThumbMouseButton2;

    static const FKey Tab;
    static const FKey Enter;
    static const FKey Pause;
    static const FKey CapsLock;
    static const FKey Escape;
    static const FKey SpaceBar;
    static const FKey PageUp;
    static const FKey PageDown;
    static const FKey End;
    static const FKey Home;
    static const FKey Left;
    static const FKey Up;
    static const FKey Right;
    static const FKey Down;
    static const FKey Insert;
    static const FKey BackSpace;
    static const FKey Delete;
    static const FKey Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine;
    static const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
    static const FKey NumPadZero, NumPadOne, NumPadTwo, NumPadThree, NumPadFour, NumPadFive, NumPadSix, NumPadSeven, NumPadEight,
        NumPadNine;
    static const FKey Multiply, Add, Subtract, Decimal, Divide;
    static const FKey F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12;
    static const FKey NumLock, ScrollLock;
    static const FKey LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand;
    static const FKey Semicolon, Equals, Comma, Underscore, Hyphen, Period, Slash, Tilde, LeftBracket, Backslash, RightBracket,
        Apostrophe;

    static const FKey Gamepad_Left2D, Gamepad_LeftX, Gamepad_LeftY, Gamepad_Right2D, Gamepad_RightX, Gamepad_RightY;
    static const FKey Gamepad_LeftTriggerAxis, Gamepad_RightTriggerAxis;
    static const FKey Gamepad_LeftThumbstick, Gamepad_RightThumbstick, Gamepad_Special_Left, Gamepad_Special_Right;
    static const FKey Gamepad_FaceButton_Bottom, Gamepad_FaceButton_Right, Gamepad_FaceButton_Left, Gamepad_FaceButton_Top;
    static const FKey Gamepad_LeftShoulder, Gamepad_RightShoulder, Gamepad_LeftTrigger, Gamepad_RightTrigger;
    static const FKey Gamepad_DPad_Up, Gamepad_DPad_Down, Gamepad_DPad_Right, Gamepad_DPad_Left;
    static const FKey Gamepad_LeftStick_Up, Gamepad_LeftStick_Down, Gamepad_LeftStick_Right, Gamepad_LeftStick_Left;
    static const FKey Gamepad_RightStick_Up, Gamepad_RightStick_Down, Gamepad_RightStick_Right, Gamepad_RightStick_Left;

    static void GetAllKeys(TArray<FKey>& OutKeys);
    // Null for a key the engine does not know.
    static const FKeyDetails* GetKeyDetails(const FKey& Key);
};
