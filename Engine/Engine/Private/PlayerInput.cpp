/*
 * Turns raw key and axis reports into action and axis handler calls. Reports arriving between
 * frames update the key states and queue events; ProcessInputStack then settles the states,
 * matches events and values against the mappings, and walks the components from the top of the
 * stack down. A key consumed by one component is hidden from those below it. Handlers are gathered
 * during the walk and run only after it, so they can change bindings or report new keys without
 * disturbing the pass.
 */
#include "PlayerInput.h"

#include "InputComponent.h"
#include "InputSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
// Keys whose reports are movements during a frame rather than positions.
bool IsAccumulatingKey(const FKey& Key)
{
    return Key == EKeys::MouseX || Key == EKeys::MouseY || Key == EKeys::MouseWheelAxis;
}

// A matched action waiting to run. The three indices are its sort keys, and the handler is held by
// value so it does not depend on the binding array.
struct FFiredAction
{
    int32 EventIndex;
    int32 StackDepth;
    int32 BindingIndex;
    FInputActionHandler Handler;
};

struct FFiredAxis
{
    float Value;
    FInputAxisHandler Handler;
};
} // namespace

void UPlayerInput::PostInitProperties()
{
    Super::PostInitProperties();
    // The class default object does not load the settings; each real instance takes its own copy,
    // which can be remapped separately.
    if (!HasAnyFlags(RF_ClassDefaultObject))
    {
        ForceRebuildingKeyMaps(true);
    }
}

void UPlayerInput::ForceRebuildingKeyMaps(bool bRestoreDefaults)
{
    // With false the current mappings are left as they are.
    if (bRestoreDefaults)
    {
        const UInputSettings* Settings = UInputSettings::GetInputSettings();
        AxisConfig = Settings->AxisConfig;
        ActionMappings = Settings->ActionMappings;
        AxisMappings = Settings->AxisMappings;
    }
}

void UPlayerInput::AddActionMapping(const FInputActionKeyMapping& KeyMapping)
{
    ActionMappings.AddUnique(KeyMapping);
}

void UPlayerInput::RemoveActionMapping(const FInputActionKeyMapping& KeyMapping)
{
    ActionMappings.Remove(KeyMapping);
}

void UPlayerInput::AddAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
    // A duplicate is not stored, since each axis mapping adds to the sum and a second copy would
    // double the key's effect.
    AxisMappings.AddUnique(KeyMapping);
}

void UPlayerInput::RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
    AxisMappings.Remove(KeyMapping);
}

TArray<FInputActionKeyMapping> UPlayerInput::GetKeysForAction(FName ActionName) const
{
    return ActionMappings.FilterByPredicate([ActionName](const FInputActionKeyMapping& M) { return M.ActionName == ActionName; });
}

TArray<FInputAxisKeyMapping> UPlayerInput::GetKeysForAxis(FName AxisName) const
{
    return AxisMappings.FilterByPredicate([AxisName](const FInputAxisKeyMapping& M) { return M.AxisName == AxisName; });
}

bool UPlayerInput::InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed, bool bGamepad)
{
    // Analog keys belong to InputAxis, which in turn refuses the others, so a key is reported
    // through one of the two.
    if (Key.GetFName().IsNone() || Key.IsAnalog() || Event == IE_Axis || Event >= IE_MAX)
    {
        return false;
    }
    FKeyState& State = KeyStates.FindOrAdd(Key);
    switch (Event)
    {
    case IE_Pressed:
    case IE_DoubleClick:
        State.bDown = true;
        // A NaN pressure is stored as zero, yet the key still counts as down.
        State.RawValue = std::isnan(AmountDepressed) ? 0.f : AmountDepressed;
        break;
    case IE_Released:
        State.bDown = false;
        State.RawValue = 0.f;
        break;
    // Other events leave the state untouched but are still queued, so bindings for them can match.
    default:
        break;
    }
    PendingEvents.Add(FKeyEvent{Key, Event});
    return true;
}

bool UPlayerInput::InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
    if (!Key.IsAnalog())
    {
        return false;
    }
    const float Value = std::isfinite(Delta) ? Delta : 0.f;
    FKeyState& State = KeyStates.FindOrAdd(Key);
    if (IsAccumulatingKey(Key))
    {
        // Movements add up until the next ProcessInputStack: reports of 3 and -1 give 2. Other
        // analog keys hold a position, so the latest report replaces the earlier one.
        State.RawValueAccumulator += Value;
    }
    else
    {
        State.RawValue = Value;
        State.bDown = Value != 0.f;
    }
    return true;
}

void UPlayerInput::FlushPressedKeys()
{
    for (auto& Pair : KeyStates)
    {
        if (Pair.Value.bDown && Pair.Key.IsDigital())
        {
            Pair.Value.bDown = false;
            Pair.Value.RawValue = 0.f;
            // The queued release lets release bindings fire on the next pass, just as if the key
            // had been let go.
            PendingEvents.Add(FKeyEvent{Pair.Key, IE_Released});
        }
    }
}

bool UPlayerInput::IsPressed(const FKey& Key) const
{
    // This key stands for all the others, so the states are searched for one that is down; moved
    // analog keys count too.
    if (Key == EKeys::AnyKey)
    {
        for (const auto& Pair : KeyStates)
        {
            if (Pair.Value.bDown)
            {
                return true;
            }
        }
        return false;
    }
    const FKeyState* State = FindState(Key);
    return State && State->bDown;
}

bool UPlayerInput::WasJustPressed(const FKey& Key) const
{
    const FKeyState* State = FindState(Key);
    return State && State->bJustPressed;
}

bool UPlayerInput::WasJustReleased(const FKey& Key) const
{
    const FKeyState* State = FindState(Key);
    return State && State->bJustReleased;
}

float UPlayerInput::GetRawKeyValue(const FKey& Key) const
{
    const FKeyState* State = FindState(Key);
    return State ? State->RawValue : 0.f;
}

float UPlayerInput::GetKeyValue(const FKey& Key) const
{
    const FKeyState* State = FindState(Key);
    if (!State)
    {
        return 0.f;
    }
    if (Key.IsDigital())
    {
        return State->bDown ? State->RawValue : 0.f;
    }
    return ShapeAxisValue(Key, State->RawValue);
}

// Applies dead zone, exponent, sensitivity and inversion, in that order. Keys without an entry
// pass through unchanged, and a result that is not finite becomes zero.
float UPlayerInput::ShapeAxisValue(const FKey& Key, float RawValue) const
{
    const FInputAxisConfigEntry* Entry =
        AxisConfig.FindByPredicate([&Key](const FInputAxisConfigEntry& E) { return E.AxisKeyName == Key.GetFName(); });
    if (!Entry || !std::isfinite(RawValue))
    {
        return std::isfinite(RawValue) ? RawValue : 0.f;
    }
    const FInputAxisProperties& Properties = Entry->AxisProperties;
    const float Sign = RawValue < 0.f ? -1.f : 1.f;
    float Magnitude = std::fabs(RawValue);
    // The cap below 1 keeps the divisor in the rescaling above zero.
    const float DeadZone = std::isfinite(Properties.DeadZone) ? std::clamp(Properties.DeadZone, 0.f, 0.999f) : 0.f;
    if (DeadZone > 0.f)
    {
        // Rescales what lies beyond the dead zone so that output rises from zero at its edge: with
        // a zone of 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5.
        Magnitude = Magnitude <= DeadZone ? 0.f : (Magnitude - DeadZone) / (1.f - DeadZone);
    }
    if (Properties.Exponent != 1.f && std::isfinite(Properties.Exponent))
    {
        // The sign was split off beforehand because a negative base with a fractional exponent
        // gives NaN. An exponent of 2 turns 0.5 into 0.25.
        Magnitude = std::pow(Magnitude, Properties.Exponent);
    }
    float Value = Sign * Magnitude * Properties.Sensitivity;
    if (Properties.bInvert)
    {
        Value = -Value;
    }
    return std::isfinite(Value) ? Value : 0.f;
}

bool UPlayerInput::AreModifiersHeld(const FInputActionKeyMapping& Mapping) const
{
    auto Either = [this](const FKey& A, const FKey& B) { return IsPressed(A) || IsPressed(B); };
    // Either side's key satisfies a required modifier. Modifiers that are not required are
    // ignored, so a plain mapping still matches while Shift is held.
    return (!Mapping.bShift || Either(EKeys::LeftShift, EKeys::RightShift)) && (!Mapping.bCtrl || Either(EKeys::LeftControl, EKeys::RightControl)) &&
           (!Mapping.bAlt || Either(EKeys::LeftAlt, EKeys::RightAlt)) && (!Mapping.bCmd || Either(EKeys::LeftCommand, EKeys::RightCommand));
}

float UPlayerInput::GetAxisValueFromMappings(FName AxisName) const
{
    float Value = 0.f;
    for (const FInputAxisKeyMapping& Mapping : AxisMappings)
    {
        if (Mapping.AxisName == AxisName)
        {
            // Contributions are summed, so two held keys with scales 1 and -1 cancel out.
            Value += GetKeyValue(Mapping.Key) * Mapping.Scale;
        }
    }
    return InvertedAxis.Contains(AxisName) ? -Value : Value;
}

// Meant to run once per frame, since the just-pressed and just-released flags last from one call
// to the next.
void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime, bool bGamePaused)
{
    // Settle this frame's key state.
    for (auto& Pair : KeyStates)
    {
        FKeyState& State = Pair.Value;
        State.bJustPressed = false;
        State.bJustReleased = false;
        if (IsAccumulatingKey(Pair.Key))
        {
            // The gathered movement becomes this frame's value and the sum restarts, so a mouse at
            // rest reads zero and not down.
            State.RawValue = State.RawValueAccumulator;
            State.RawValueAccumulator = 0.f;
            State.bDown = State.RawValue != 0.f;
        }
    }
    // Taking the queue away first means that keys reported by a handler wait for the next call.
    TArray<FKeyEvent> Events = std::move(PendingEvents);
    PendingEvents.Reset();
    for (const FKeyEvent& Event : Events)
    {
        FKeyState& State = KeyStates.FindOrAdd(Event.Key);
        // Combined with OR because a quick tap can put both a press and a release of one key in
        // the same frame.
        State.bJustPressed |= Event.Event == IE_Pressed;
        State.bJustReleased |= Event.Event == IE_Released;
    }

    // Walk the stack from the top; handlers are copied so that they may change the bindings.
    TArray<FFiredAction> FiredActions;
    TArray<FFiredAxis> FiredAxes;
    TSet<FKey> ConsumedKeys;
    int32 Depth = 0;
    for (int32 StackIndex = InputComponentStack.Num() - 1; StackIndex >= 0; --StackIndex, ++Depth)
    {
        UInputComponent* Component = InputComponentStack[StackIndex];
        if (!IsValid(Component))
        {
            continue;
        }
        // Held back until the whole component is done, so its own bindings can share a key that
        // lower components no longer see.
        TArray<FKey> KeysToConsume;
        for (int32 BindingIndex = 0; BindingIndex < Component->ActionBindings.Num(); ++BindingIndex)
        {
            const FInputActionBinding& Binding = Component->ActionBindings[BindingIndex];
            for (int32 EventIndex = 0; EventIndex < Events.Num(); ++EventIndex)
            {
                const FKeyEvent& Event = Events[EventIndex];
                if (Event.Event != Binding.KeyEvent || ConsumedKeys.Contains(Event.Key))
                {
                    continue;
                }
                const bool bMapped = ActionMappings.ContainsByPredicate([&](const FInputActionKeyMapping& Mapping)
                                                                        { return Mapping.ActionName == Binding.ActionName && Mapping.Key == Event.Key && AreModifiersHeld(Mapping); });
                if (!bMapped)
                {
                    continue;
                }
                if (!bGamePaused || Binding.bExecuteWhenPaused)
                {
                    FiredActions.Add(FFiredAction{EventIndex, Depth, BindingIndex, Binding.ActionDelegate});
                }
                // Consumption does not depend on the pause: a binding that is silent while paused
                // still hides its key from lower components.
                if (Binding.bConsumeInput)
                {
                    KeysToConsume.Add(Event.Key);
                }
                // A binding fires at most once per call, on the first event that matches it.
                break;
            }
        }
        for (FInputAxisBinding& Binding : Component->AxisBindings)
        {
            float Value = 0.f;
            for (const FInputAxisKeyMapping& Mapping : AxisMappings)
            {
                if (Mapping.AxisName != Binding.AxisName || ConsumedKeys.Contains(Mapping.Key))
                {
                    continue;
                }
                const float KeyValue = GetKeyValue(Mapping.Key);
                Value += KeyValue * Mapping.Scale;
                // A key at rest is not consumed, so it stays available to lower components.
                if (Binding.bConsumeInput && KeyValue != 0.f)
                {
                    KeysToConsume.Add(Mapping.Key);
                }
            }
            // Stored even when the pause keeps the handler from running, so code that reads
            // AxisValue sees this frame's input.
            Binding.AxisValue = InvertedAxis.Contains(Binding.AxisName) ? -Value : Value;
            if (!bGamePaused || Binding.bExecuteWhenPaused)
            {
                FiredAxes.Add(FFiredAxis{Binding.AxisValue, Binding.AxisDelegate});
            }
        }
        for (const FKey& Key : KeysToConsume)
        {
            ConsumedKeys.Add(Key);
        }
        // The blocking component itself has been handled; the ones below get no events and keep
        // their earlier axis values.
        if (Component->bBlockInput)
        {
            break;
        }
    }

    // Event order comes first, then stack depth, then binding order: a handler for event 0 at
    // depth 1 runs before one for event 1 at depth 0.
    std::stable_sort(FiredActions.begin(), FiredActions.end(), [](const FFiredAction& A, const FFiredAction& B)
                     { return A.EventIndex != B.EventIndex ? A.EventIndex < B.EventIndex
                                                           : A.StackDepth != B.StackDepth ? A.StackDepth < B.StackDepth : A.BindingIndex < B.BindingIndex; });
    for (const FFiredAction& Fired : FiredActions)
    {
        Fired.Handler.Execute();
    }
    // Axis handlers run after all actions and also receive zero values, using numbers computed
    // before any handler ran.
    for (const FFiredAxis& Fired : FiredAxes)
    {
        Fired.Handler.Execute(Fired.Value);
    }
}
