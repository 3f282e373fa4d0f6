/*
 * Looks up and changes the player's key mappings, captures a key for a new binding, tracks whether
 * a gamepad is in use and moves the cursor from axis input. EKeys::AnyKey stands for "no key"
 * throughout, both for an unbound action and for a cancelled capture. A capture starts with
 * SetBindingKeys, which notes the keys already held; GetFirstPressedAction or GetFirstPressedAxis
 * then reports the first new press, and ClearBindingKeys ends it. Changed bindings and a changed
 * input device both lead to RefreshKeyHints, so the hints follow.
 */
#include "InputController.h"

#include "Blueprint/GameViewportClient.h"
#include "Blueprint/UserWidget.h"
#include "PlayerInput.h"
#include "Slate/SlateApplication.h"
#include "World.h"

#include <cmath>

namespace
{
// One- and three-dimensional axes; the two-dimensional sticks do not count.
bool IsAnalogAxisKey(const FKey& Key)
{
    return Key.IsAxis1D() || Key.IsAxis3D();
}

// Compares only the sign of the scales, with a mapping scale of 0 counted as negative: -1 matches
// -0.5 and 0, but not 0.5. A wanted Scale of 0 asks for an analog key, whatever its mapping scale.
bool AxisScaleMatches(float Scale, float MappingScale, const FKey& Key)
{
    if (Scale > 0.f)
    {
        return MappingScale > 0.f;
    }
    if (Scale < 0.f)
    {
        return MappingScale <= 0.f;
    }
    return IsAnalogAxisKey(Key);
}

// The mouse wheel as a scroll key when it turned far enough.
bool WheelScrollKey(const UPlayerInput& Input, const FKey& Key, FKey& OutKey)
{
    if (!(Key == EKeys::MouseWheelAxis))
    {
        return false;
    }
    const float Value = Input.GetRawKeyValue(Key);
    // Less than half a step in either direction gives no key and leaves OutKey alone: 0.4 is
    // passed over, while 0.5 and -1 count.
    if (!(Value >= 0.5f || Value <= -0.5f))
    {
        return false;
    }
    OutKey = Value > 0.f ? EKeys::MouseScrollDown : EKeys::MouseScrollUp;
    return true;
}
} // namespace

// The first mapping of the wanted device wins; AnyKey means that the action has no key there.
FKey AInputController::FindActionKey(FName ActionName, bool GamepadKey) const
{
    if (PlayerInput)
    {
        for (const FInputActionKeyMapping& Mapping : PlayerInput->ActionMappings)
        {
            if (Mapping.ActionName == ActionName && Mapping.Key.IsGamepadKey() == GamepadKey)
            {
                return Mapping.Key;
            }
        }
    }
    return EKeys::AnyKey;
}

FKey AInputController::FindAxisKey(FName AxisName, float Scale, bool GamepadKey) const
{
    FKey Found = EKeys::AnyKey;
    if (PlayerInput)
    {
        for (const FInputAxisKeyMapping& Mapping : PlayerInput->AxisMappings)
        {
            if (Mapping.AxisName == AxisName && Mapping.Key.IsGamepadKey() == GamepadKey && AxisScaleMatches(Scale, Mapping.Scale, Mapping.Key))
            {
                // No early return, so the last matching mapping wins, whereas FindActionKey takes
                // the first.
                Found = Mapping.Key;
            }
        }
    }
    return Found;
}

// Takes the key away from every action and axis that uses it. Hints are not refreshed here, so the
// callers do that once at their end.
void AInputController::UnbindKey(const FKey& Key)
{
    if (!PlayerInput)
    {
        return;
    }
    for (int32 Index = PlayerInput->ActionMappings.Num() - 1; Index >= 0; --Index)
    {
        if (PlayerInput->ActionMappings[Index].Key == Key)
        {
            PlayerInput->ActionMappings.RemoveAt(Index);
        }
    }
    for (int32 Index = PlayerInput->AxisMappings.Num() - 1; Index >= 0; --Index)
    {
        if (PlayerInput->AxisMappings[Index].Key == Key)
        {
            PlayerInput->AxisMappings.RemoveAt(Index);
        }
    }
}

// Replaces the action's key on one device and takes the new key away from whatever else used it.
// With Jump on Space and Fire on F, setting Jump to F leaves Jump on F and Fire without a key.
// Passing AnyKey only clears the old key.
void AInputController::SetActionKey(FName ActionName, FKey Key, bool GamepadKey)
{
    const FKey Old = FindActionKey(ActionName, GamepadKey);
    if (!(Old == EKeys::AnyKey))
    {
        UnbindKey(Old);
    }
    UnbindKey(Key);
    if (!(Key == EKeys::AnyKey) && PlayerInput)
    {
        PlayerInput->AddActionMapping(FInputActionKeyMapping(ActionName, Key));
    }
    // Unbinding changes what the hints show as much as binding does.
    RefreshKeyHints();
}

// Binds only if the key is free and the action has no key on that device, so existing bindings are
// never displaced.
void AInputController::SetActionKeyIfNotBound(FName ActionName, FKey Key, bool GamepadKey)
{
    if (!IsKeyboundToActionOrAxis(Key) && FindActionKey(ActionName, GamepadKey) == EKeys::AnyKey)
    {
        SetActionKey(ActionName, Key, GamepadKey);
    }
}

void AInputController::SetAxisKey(FName AxisName, FKey Key, float Scale, bool GamepadKey)
{
    // An analog key drives both directions, so it replaces both.
    const TArray<float> Directions = IsAnalogAxisKey(Key) ? TArray<float>{-1.f, 1.f} : TArray<float>{Scale};
    // With W at 1 and S at -1, binding a stick axis removes both keys. Binding E at 1 instead
    // looks up direction 1 alone, so W goes and S stays.
    for (float Direction : Directions)
    {
        const FKey Old = FindAxisKey(AxisName, Direction, GamepadKey);
        if (!(Old == EKeys::AnyKey))
        {
            UnbindKey(Old);
        }
    }
    UnbindKey(Key);
    if (!(Key == EKeys::AnyKey) && PlayerInput)
    {
        PlayerInput->AddAxisMapping(FInputAxisKeyMapping(AxisName, Key, Scale));
    }
    RefreshKeyHints();
}

// The axis counts as unbound per direction: a key at scale 1 does not stop another from being
// added at -1.
void AInputController::SetAxisKeyIfNotBound(FName ActionName, FKey Key, float Scale, bool GamepadKey)
{
    if (!IsKeyboundToActionOrAxis(Key) && FindAxisKey(ActionName, Scale, GamepadKey) == EKeys::AnyKey)
    {
        SetAxisKey(ActionName, Key, Scale, GamepadKey);
    }
}

bool AInputController::IsKeyboundToActionOrAxis(FKey Key) const
{
    if (!PlayerInput)
    {
        return false;
    }
    for (const FInputActionKeyMapping& Mapping : PlayerInput->ActionMappings)
    {
        if (Mapping.Key == Key)
        {
            return true;
        }
    }
    for (const FInputAxisKeyMapping& Mapping : PlayerInput->AxisMappings)
    {
        if (Mapping.Key == Key)
        {
            return true;
        }
    }
    return false;
}

bool AInputController::IsPressingKeyForAction(FName ActionName) const
{
    // An empty name means that no key is required, so it counts as pressed even without a
    // PlayerInput.
    if (ActionName.IsNone())
    {
        return true;
    }
    if (!PlayerInput)
    {
        return false;
    }
    for (const FInputActionKeyMapping& Mapping : PlayerInput->ActionMappings)
    {
        if (Mapping.ActionName == ActionName && PlayerInput->IsPressed(Mapping.Key))
        {
            return true;
        }
    }
    return false;
}

void AInputController::SetBindingKeys(UUserWidget* Widget, bool Gamepad)
{
    BindingKeysWidget = Widget;
    IgnoredKeys.Empty();
    // Keys held at this moment, such as the one that started the capture, must not be taken as the
    // new binding. TakeFirstPressedKey passes them over until they are released.
    GetAllPressed(IgnoredKeys, Gamepad);
}

void AInputController::ClearBindingKeys()
{
    BindingKeysWidget.Reset();
    IgnoredKeys.Empty();
}

bool AInputController::IsBindingKeys() const
{
    return BindingKeysWidget.IsValid();
}

// Fills Keys with all known keys and then strikes out those of the other device and those not
// pressed. Without a PlayerInput it returns false and does not touch Keys.
bool AInputController::GetAllPressed(TArray<FKey>& Keys, bool Gamepad) const
{
    if (!PlayerInput)
    {
        return false;
    }
    EKeys::GetAllKeys(Keys);
    for (int32 Index = Keys.Num() - 1; Index >= 0; --Index)
    {
        if (Keys[Index].IsGamepadKey() != Gamepad || !PlayerInput->IsPressed(Keys[Index]))
        {
            Keys.RemoveAt(Index);
        }
    }
    return !Keys.IsEmpty();
}

// Offers pressed keys to Take in the order of the key list, not in the order they were pressed,
// until Take accepts one. PlayerInput is used unchecked here, so callers must test it first.
bool AInputController::TakeFirstPressedKey(bool Gamepad, const std::function<bool(const FKey&)>& Take)
{
    TArray<FKey> AllKeys;
    EKeys::GetAllKeys(AllKeys);
    for (const FKey& Key : AllKeys)
    {
        // AnyKey would read as "no key" to the caller, so it can never be a captured key.
        if (Key == EKeys::AnyKey)
        {
            continue;
        }
        if (IgnoredKeys.Contains(Key))
        {
            if (!PlayerInput->IsPressed(Key))
            {
                // The key is forgotten once it is seen released, and a later call can take it when
                // it is pressed again.
                IgnoredKeys.Remove(Key);
            }
            continue;
        }
        if (Key.IsGamepadKey() == Gamepad && PlayerInput->IsPressed(Key) && Take(Key))
        {
            return true;
        }
    }
    return false;
}

bool AInputController::GetFirstPressedAction(FKey& Key, bool Gamepad, bool AllowAxis)
{
    if (!PlayerInput)
    {
        return false;
    }
    // Back cancels the capture: no key.
    if (IsPressingKeyForAction("Back"))
    {
        Key = EKeys::AnyKey;
        return true;
    }
    return TakeFirstPressedKey(Gamepad, [&](const FKey& Pressed) {
        if (AllowAxis || !IsAnalogAxisKey(Pressed))
        {
            Key = Pressed;
            return true;
        }
        // With axes not allowed, an analog key is refused and the search goes on, except for the
        // mouse wheel, which can stand in as a scroll key.
        return WheelScrollKey(*PlayerInput, Pressed, Key);
    });
}

bool AInputController::GetFirstPressedAxis(FKey& Key, float& Axis, bool Gamepad, bool SecondaryKey)
{
    if (!PlayerInput)
    {
        return false;
    }
    if (IsPressingKeyForAction("Back"))
    {
        // As in GetFirstPressedAction, Back ends the capture with no key; Axis keeps the value the
        // caller gave it.
        Key = EKeys::AnyKey;
        return true;
    }
    return TakeFirstPressedKey(Gamepad, [&](const FKey& Pressed) {
        if (!SecondaryKey)
        {
            // The left stick reports its directions as separate keys; they are turned into the
            // stick's axis and a sign, so that pushing it down yields Gamepad_LeftY with -1.
            const TPair<FKey, TPair<FKey, float>> StickDirections[] = {
                {EKeys::Gamepad_LeftStick_Up, {EKeys::Gamepad_LeftY, 1.f}},
                {EKeys::Gamepad_LeftStick_Down, {EKeys::Gamepad_LeftY, -1.f}},
                {EKeys::Gamepad_LeftStick_Right, {EKeys::Gamepad_LeftX, 1.f}},
                {EKeys::Gamepad_LeftStick_Left, {EKeys::Gamepad_LeftX, -1.f}},
            };
            // The pressed key with Axis 0 is the default, which the loop overwrites only for a
            // stick direction.
            Key = Pressed;
            Axis = 0.f;
            for (const auto& [Direction, StickAxis] : StickDirections)
            {
                if (Pressed == Direction)
                {
                    Key = StickAxis.Key;
                    Axis = StickAxis.Value;
                }
            }
            return true;
        }
        // A secondary key takes plain keys as they are; of the analog ones only the wheel can
        // pass, as a scroll key.
        if (!IsAnalogAxisKey(Pressed))
        {
            Key = Pressed;
            Axis = 0.f;
            return true;
        }
        return WheelScrollKey(*PlayerInput, Pressed, Key);
    });
}

FText AInputController::GetKeyDisplayName(FKey Key)
{
    // An unbound action shows as a blank instead of the name of the AnyKey key.
    if (Key == EKeys::AnyKey)
    {
        return FText::FromString(" ");
    }
    return Key.GetDisplayName(true);
}

// True if a pressed gamepad key is mapped to the name, either as an action or as an axis. Gamepad
// keys pressed for something else do not count, and an empty name is always true.
bool AInputController::IsPressingGamepadKey(FName ActionName) const
{
    if (ActionName.IsNone())
    {
        return true;
    }
    if (!PlayerInput)
    {
        return false;
    }
    TArray<FKey> Pressed;
    EKeys::GetAllKeys(Pressed);
    Pressed.RemoveAll([this](const FKey& Key) { return !Key.IsGamepadKey() || !PlayerInput->IsPressed(Key); });
    if (Pressed.IsEmpty())
    {
        return false;
    }
    for (const FInputActionKeyMapping& Mapping : PlayerInput->ActionMappings)
    {
        if (Mapping.ActionName == ActionName && Pressed.Contains(Mapping.Key))
        {
            return true;
        }
    }
    for (const FInputAxisKeyMapping& Mapping : PlayerInput->AxisMappings)
    {
        if (Mapping.AxisName == ActionName && Pressed.Contains(Mapping.Key))
        {
            return true;
        }
    }
    return false;
}

void AInputController::UpdatePressingGamepadKey(FName ActionName)
{
    SetUsingGamepad(IsPressingGamepadKey(ActionName), ActionName);
}

void AInputController::SetUsingGamepad(bool UseGamepad, FName ActionName)
{
    // Acts only on a change, because MoveMouseByAxis calls this on each nonzero axis value and
    // refreshing the hints walks all of them.
    if (UseGamepad != UsingGamepad)
    {
        UsingGamepad = UseGamepad;
        OnGamepadChanged();
        RefreshKeyHints();
    }
}

void AInputController::OnGamepadChanged_Implementation() {}

void AInputController::OnMoveMouseX(float Value)
{
    MoveMouseByAxis("MoveMouseX", Value, FVector2D(1.f, 0.f));
}

void AInputController::OnMoveMouseY(float Value)
{
    MoveMouseByAxis("MoveMouseY", Value, FVector2D(0.f, 1.f));
}

void AInputController::MoveMouseByAxis(FName AxisName, float Value, FVector2D Direction)
{
    // An idle axis returns before the device check; otherwise a resting stick would keep switching
    // UsingGamepad off.
    if (Value == 0.f || std::isnan(Value))
    {
        return;
    }
    // Comes before the checks below, so a change of device is noticed even while a key capture
    // keeps the cursor still.
    SetUsingGamepad(IsPressingGamepadKey(AxisName), AxisName);
    if (IsBindingKeys() || !GetLocalPlayer() || !UGameViewportClient::Get() || !FSlateApplication::IsInitialized())
    {
        return;
    }
    FVector2D ViewportSize;
    UGameViewportClient::Get()->GetViewportSize(ViewportSize);
    if (!(ViewportSize.X > 1.f && ViewportSize.Y > 1.f))
    {
        return;
    }
    // The frame time enters twice, so the cursor speeds up with the frame time.
    const float FrameTime = GetWorld() ? GetWorld()->GetDeltaSeconds() : 0.f;
    // Scales with the viewport height. With a MouseControlSpeed of 50 and a height of 1000, a
    // frame of 0.02 s gives 0.02 * 1000 * 50 * 0.02 = 20 pixels at full deflection, and one of
    // 0.01 s gives 5.
    const float Step = FrameTime * ViewportSize.Y * MouseControlSpeed * FrameTime;
    const FVector2D Mouse = FSlateApplication::Get().GetCursorPos();
    FVector2D Target(Mouse.X + MouseOffset.X + Direction.X * Value * Step, Mouse.Y + MouseOffset.Y + Direction.Y * Value * Step);
    AdjustMouseMove(Target, ViewportSize, Step);
    // What the pixel grid and the viewport's edges hold back is carried into the next step.
    const auto ToPixel = [](float Coordinate, float Size) {
        // Limits the coordinate to the range from 0 to Size and drops the fraction; NaN becomes 0.
        return std::isnan(Coordinate) || Coordinate < 0.f ? 0.f : std::trunc(Coordinate > Size ? Size : Coordinate);
    };
    const FVector2D Pixel(ToPixel(Target.X, ViewportSize.X), ToPixel(Target.Y, ViewportSize.Y));
    // A target of 100.7 moves the cursor to 100 and keeps 0.7, so slow movement adds up instead of
    // being lost to rounding.
    MouseOffset = FVector2D(Target.X - Pixel.X, Target.Y - Pixel.Y);
    FSlateApplication::Get().ProcessMouseMove(Pixel);
}
