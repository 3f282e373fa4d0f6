#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/FunctionCall.h"
#include "UObject/WeakObjectPtr.h"
#include "InputComponent.generated.h"

#include <functional>
#include <utility>

DECLARE_LOG_CATEGORY_EXTERN(LogInput, Log, All)

// A handler of an input binding: a native function of an object (called only while the object
// is alive), a reflected function of an object by name, or a lambda.
template <typename... ParamTypes> class TInputHandler
{
public:
    bool IsBound() const;
    void Execute(ParamTypes... Params) const;

    void BindLambda(std::function<void(ParamTypes...)> InFunction)
    {
        Object.Reset();
        bHasObject = false;
        FunctionName = NAME_None;
        Function = std::move(InFunction);
    }
    void BindObject(UObject* InObject, std::function<void(ParamTypes...)> InFunction)
    {
        BindLambda(std::move(InFunction));
        Object = InObject;
        bHasObject = true;
    }
    void BindFunctionName(UObject* InObject, FName InFunctionName)
    {
        BindObject(InObject, nullptr);
        FunctionName = InFunctionName;
    }
    void Unbind() { *this = TInputHandler(); }
    UObject* GetObject() const { return Object.Get(); }
    FName GetFunctionName() const { return FunctionName; }

private:
    FWeakObjectPtr Object;
    bool bHasObject = false;
    FName FunctionName;
    std::function<void(ParamTypes...)> Function;
};

using FInputActionHandler = TInputHandler<>;
using FInputAxisHandler = TInputHandler<float>;

struct FInputActionBinding
{
    FName ActionName;
    EInputEvent KeyEvent = IE_Pressed;
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
    FInputActionHandler ActionDelegate;

    FName GetActionName() const { return ActionName; }
};

struct FInputAxisBinding
{
    FName AxisName;
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
    FInputAxisHandler AxisDelegate;
    // The value of the last processed frame.
    float AxisValue = 0.f;
};

// The bindings of input actions and axes to handlers, for one actor (see UPlayerInput for how a
// frame's key events reach them).
//   InputComponent->BindAction("Back", IE_Pressed, this, &AMyController::OnBackPressed);
//   InputComponent->BindAction("TimePause", IE_Pressed, this, &AMyController::OnTimeKey, ETimeMode::Paused);
//   InputComponent->BindAxis("MoveForward", this, &AMyPawn::MoveForward);
//   InputComponent->BindAction("Confirm", IE_Pressed, this, FName("OnConfirm"));   // a UFUNCTION by name
// Bindings fire in the order they were made.
UCLASS()
class UInputComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    // Hides every key from the components below this one on the input stack.
    bool bBlockInput = false;
    int32 Priority = 0;

    TArray<FInputActionBinding> ActionBindings;
    TArray<FInputAxisBinding> AxisBindings;

    template <class UserClass, typename... VarTypes, typename... PayloadTypes>
    FInputActionBinding& BindAction(FName ActionName, EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Function)(VarTypes...),
                                    PayloadTypes&&... Payload)
    {
        static_assert(sizeof...(VarTypes) == sizeof...(PayloadTypes), "give one payload value per parameter of the handler");
        FInputActionBinding& Binding = AddActionBinding(ActionName, KeyEvent);
        Binding.ActionDelegate.BindObject(Object, [Object, Function, ... Values = std::decay_t<PayloadTypes>(std::forward<PayloadTypes>(Payload))]
                                          { (Object->*Function)(Values...); });
        return Binding;
    }
    // A reflected function without parameters, looked up when the action fires.
    FInputActionBinding& BindAction(FName ActionName, EInputEvent KeyEvent, UObject* Object, FName FunctionName);
    FInputActionBinding& BindAction(FName ActionName, EInputEvent KeyEvent, std::function<void()> Handler);

    template <class UserClass> FInputAxisBinding& BindAxis(FName AxisName, UserClass* Object, void (UserClass::*Function)(float))
    {
        FInputAxisBinding& Binding = AddAxisBinding(AxisName);
        Binding.AxisDelegate.BindObject(Object, [Object, Function](float Value) { (Object->*Function)(Value); });
        return Binding;
    }
    // A reflected function taking one float, looked up when the axis is processed.
    FInputAxisBinding& BindAxis(FName AxisName, UObject* Object, FName FunctionName);
    FInputAxisBinding& BindAxis(FName AxisName, std::function<void(float)> Handler);
    // A binding without a handler: its value is read with GetAxisValue.
    FInputAxisBinding& BindAxis(FName AxisName);

    float GetAxisValue(FName AxisName) const;
    int32 GetNumActionBindings() const { return ActionBindings.Num(); }
    FInputActionBinding& GetActionBinding(int32 Index) { return ActionBindings[Index]; }
    void RemoveActionBinding(int32 Index);
    void ClearActionBindings() { ActionBindings.Empty(); }
    void ClearAxisBindings() { AxisBindings.Empty(); }
    bool HasBindings() const { return !ActionBindings.IsEmpty() || !AxisBindings.IsEmpty(); }

private:
    FInputActionBinding& AddActionBinding(FName ActionName, EInputEvent KeyEvent);
    FInputAxisBinding& AddAxisBinding(FName AxisName);
};

template <typename... ParamTypes> bool TInputHandler<ParamTypes...>::IsBound() const
{
    if (bHasObject && !Object.IsValid())
    {
        return false;
    }
    if (!FunctionName.IsNone())
    {
        UObject* Target = Object.Get();
        return Target && Target->FindFunction(FunctionName);
    }
    return static_cast<bool>(Function);
}

template <typename... ParamTypes> void TInputHandler<ParamTypes...>::Execute(ParamTypes... Params) const
{
    if (!IsBound())
    {
        return;
    }
    if (FunctionName.IsNone())
    {
        Function(Params...);
        return;
    }
    FString Error;
    if (!CallFunctionByName(Object.Get(), FunctionName, &Error, Params...))
    {
        UE_LOG(LogInput, Warning, "Input handler %s of %s not called: %s", *FunctionName.ToString(), *Object.Get()->GetName(), *Error);
    }
}
