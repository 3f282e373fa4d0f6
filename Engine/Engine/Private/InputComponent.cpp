/*
 * Keeps the lists of action and axis bindings that tie input names to handlers. Each bind call
 * appends an entry, sets its delegate either to a named function on an object or to a callable,
 * and returns a reference so the caller can adjust the entry. That reference points into an array,
 * so it is good only until the list next changes.
 */
#include "InputComponent.h"

DEFINE_LOG_CATEGORY(LogInput)

namespace
{
// Warns but does not refuse: the named-function binds go on to add their entry even when the
// object or function is missing.
void WarnIfMissing(UObject* Object, FName FunctionName, FName InputName)
{
    if (!IsValid(Object) || !Object->FindFunction(FunctionName))
    {
        UE_LOG(LogInput, Warning, "Input %s is bound to %s, which %s has no such function; it will not fire.", *InputName.ToString(),
               *FunctionName.ToString(), IsValid(Object) ? *Object->GetName() : "a missing object");
    }
}
} // namespace

FInputActionBinding& UInputComponent::AddActionBinding(FName ActionName, EInputEvent KeyEvent)
{
    FInputActionBinding& Binding = ActionBindings.AddDefaulted_GetRef();
    Binding.ActionName = ActionName;
    Binding.KeyEvent = KeyEvent;
    return Binding;
}

FInputAxisBinding& UInputComponent::AddAxisBinding(FName AxisName)
{
    FInputAxisBinding& Binding = AxisBindings.AddDefaulted_GetRef();
    Binding.AxisName = AxisName;
    return Binding;
}

FInputActionBinding& UInputComponent::BindAction(FName ActionName, EInputEvent KeyEvent, UObject* Object, FName FunctionName)
{
    WarnIfMissing(Object, FunctionName, ActionName);
    FInputActionBinding& Binding = AddActionBinding(ActionName, KeyEvent);
    Binding.ActionDelegate.BindFunctionName(Object, FunctionName);
    return Binding;
}

// Takes a callable, so there is no function name to look up and no warning.
FInputActionBinding& UInputComponent::BindAction(FName ActionName, EInputEvent KeyEvent, std::function<void()> Handler)
{
    FInputActionBinding& Binding = AddActionBinding(ActionName, KeyEvent);
    Binding.ActionDelegate.BindLambda(std::move(Handler));
    return Binding;
}

FInputAxisBinding& UInputComponent::BindAxis(FName AxisName, UObject* Object, FName FunctionName)
{
    WarnIfMissing(Object, FunctionName, AxisName);
    FInputAxisBinding& Binding = AddAxisBinding(AxisName);
    Binding.AxisDelegate.BindFunctionName(Object, FunctionName);
    return Binding;
}

FInputAxisBinding& UInputComponent::BindAxis(FName AxisName, std::function<void(float)> Handler)
{
    FInputAxisBinding& Binding = AddAxisBinding(AxisName);
    Binding.AxisDelegate.BindLambda(std::move(Handler));
    return Binding;
}

// Adds an entry with no handler, which still gives GetAxisValue something to find under this name.
FInputAxisBinding& UInputComponent::BindAxis(FName AxisName)
{
    return AddAxisBinding(AxisName);
}

float UInputComponent::GetAxisValue(FName AxisName) const
{
    // The first entry with this name wins if the axis is bound several times; an unbound axis
    // reads as 0.
    const FInputAxisBinding* Binding = AxisBindings.FindByPredicate([AxisName](const FInputAxisBinding& B) { return B.AxisName == AxisName; });
    return Binding ? Binding->AxisValue : 0.f;
}

void UInputComponent::RemoveActionBinding(int32 Index)
{
    // A bad index is ignored. Removal moves later entries down by one, so indices held by a caller
    // go stale.
    if (ActionBindings.IsValidIndex(Index))
    {
        ActionBindings.RemoveAt(Index);
    }
}
