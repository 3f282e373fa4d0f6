/*
 * Calls reflected functions whose signature is known only at run time, provided it matches one of
 * a few simple shapes. FShapedCallBlock owns a parameter block built from the function's
 * properties; the Call helpers check the slot count and types, fill the inputs, call and read the
 * result. A shape that does not fit returns false without calling. Resolve finds the function by
 * name and keeps it in a cache the caller supplies.
 */
#include "UObject/ShapedFunctionCall.h"

#include <algorithm>
#include <cstring>
#include <new>

// The return value counts as a slot, so a function with one parameter and a return value has two.
// A parameter size of 0 allocates nothing.
FShapedCallBlock::FShapedCallBlock(UFunction* InFunction)
    : Function(InFunction), NumSlots(InFunction->NumParms() + (InFunction->GetReturnProperty() ? 1 : 0))
{
    const size_t Size = static_cast<size_t>(Function->GetParmsSize());
    if (Size == 0)
    {
        return;
    }
    // The inline buffer serves blocks that fit it and need no more than max_align_t. If that is
    // 16, a function with alignment 4 is rounded up to 16 and may stay inline, while one with 32
    // goes to the heap.
    bHeapMemory = Size > InlineBytes || GetAlignment() > alignof(std::max_align_t);
    Memory = bHeapMemory ? ::operator new(Size, std::align_val_t(GetAlignment())) : InlineMemory;
    std::memset(Memory, 0, Size);
    for (const FProperty* Property : Function->GetOwnProperties())
    {
        Property->InitializeValue(Property->ContainerPtrToValuePtr(Memory));
    }
}

FShapedCallBlock::~FShapedCallBlock()
{
    if (!Memory)
    {
        return;
    }
    for (const FProperty* Property : Function->GetOwnProperties())
    {
        Property->DestroyValue(Property->ContainerPtrToValuePtr(Memory));
    }
    // Aligned new needs a delete with the same alignment. That is worked out again from Function,
    // so the function has to outlive the block unchanged.
    if (bHeapMemory)
    {
        ::operator delete(Memory, std::align_val_t(GetAlignment()));
    }
}

size_t FShapedCallBlock::GetAlignment() const
{
    return std::max(static_cast<size_t>(Function->GetMinAlignment()), alignof(std::max_align_t));
}

// The cast result is used without a test, so callers check IsObject(Slot) first. SetObject needs
// the same.
UObject* FShapedCallBlock::GetObject(int32 Slot)
{
    const FProperty* Property = GetSlot(Slot);
    return CastField<FObjectProperty>(Property)->GetObjectPropertyValue(Property->ContainerPtrToValuePtr(Memory));
}

// Null is accepted whatever the property's class. An object of the wrong class leaves the slot as
// it was.
bool FShapedCallBlock::SetObject(int32 Slot, UObject* Value)
{
    const FObjectProperty* Property = CastField<FObjectProperty>(GetSlot(Slot));
    if (Value && !Value->IsA(Property->GetPropertyClass()))
    {
        return false;
    }
    Property->SetObjectPropertyValue(Property->ContainerPtrToValuePtr(Memory), Value);
    return true;
}

namespace
{
bool CanCall(UObject* Object, UFunction* Function)
{
    return IsValid(Object) && Function;
}

// Getters take (FName, result) or (result); the result slot starts at 0.
template <typename T> bool CallGetter(UObject* Object, UFunction* Function, FName Name, T& OutValue)
{
    // Cleared first, so every failure path leaves a zero or false result.
    OutValue = T();
    if (!CanCall(Object, Function))
    {
        return false;
    }
    FShapedCallBlock Block(Function);
    if (Block.Num() == 2 && Block.Is<FName>(0) && Block.Is<T>(1))
    {
        Block.At<FName>(0) = Name;
        Block.Call(Object);
        OutValue = Block.At<T>(1);
        return true;
    }
    // A function with just a result has no place for Name, which is ignored.
    if (Block.Num() == 1 && Block.Is<T>(0))
    {
        Block.Call(Object);
        OutValue = Block.At<T>(0);
        return true;
    }
    return false;
}

template <typename T> bool CallSetter(UObject* Object, UFunction* Function, FName Name, T Value)
{
    if (!CanCall(Object, Function))
    {
        return false;
    }
    FShapedCallBlock Block(Function);
    if (Block.Num() == 1 && Block.Is<T>(0))
    {
        Block.At<T>(0) = Value;
    }
    else if (Block.Num() == 2 && Block.Is<FName>(0) && Block.Is<T>(1))
    {
        Block.At<FName>(0) = Name;
        Block.At<T>(1) = Value;
    }
    else
    {
        return false;
    }
    Block.Call(Object);
    return true;
}

template <typename T> bool CallResult(UObject* Object, UFunction* Function, T& OutValue)
{
    OutValue = T();
    if (!CanCall(Object, Function))
    {
        return false;
    }
    FShapedCallBlock Block(Function);
    if (Block.Num() != 1 || !Block.Is<T>(0))
    {
        return false;
    }
    Block.Call(Object);
    OutValue = Block.At<T>(0);
    return true;
}

template <typename T> bool CallWithObject(UObject* Object, UFunction* Function, UObject* Argument, T& OutValue)
{
    OutValue = T();
    if (!CanCall(Object, Function))
    {
        return false;
    }
    FShapedCallBlock Block(Function);
    // The order matters: SetObject writes to the block and relies on slot 0 being an object slot,
    // so it comes last, after the tests that short-circuit.
    if (Block.Num() != 2 || !Block.IsObject(0) || !Block.Is<T>(1) || !Block.SetObject(0, Argument))
    {
        return false;
    }
    Block.Call(Object);
    OutValue = Block.At<T>(1);
    return true;
}
} // namespace

namespace ShapedCall
{
UFunction* Resolve(UObject* Object, FName Name, TWeakObjectPtr<UFunction>& Cache)
{
    if (!IsValid(Object) || Name.IsNone())
    {
        return nullptr;
    }
    // The weak cache reads as empty once the function is destroyed. A cached function is reused
    // only if its name matches and the object's class derives from or implements its owner; for an
    // object of an unrelated class the lookup runs again.
    if (UFunction* Cached = Cache.Get())
    {
        const UClass* Owner = Cached->GetOwnerClass();
        if (Cached->GetFName() == Name && Owner && (Object->IsA(Owner) || Object->GetClass()->ImplementsInterface(Owner)))
        {
            return Cached;
        }
    }
    UFunction* Found = Object->FindFunction(Name);
    // A miss stores null, so the next call searches again.
    Cache = Found;
    return Found;
}

bool CallFloatGetter(UObject* Object, UFunction* Function, FName Name, float& OutValue)
{
    return CallGetter<float>(Object, Function, Name, OutValue);
}

bool CallBooleanGetter(UObject* Object, UFunction* Function, FName Name, bool& OutValue)
{
    return CallGetter<bool>(Object, Function, Name, OutValue);
}

bool CallFloatSetter(UObject* Object, UFunction* Function, FName Name, float Value)
{
    return CallSetter<float>(Object, Function, Name, Value);
}

bool CallBooleanSetter(UObject* Object, UFunction* Function, FName Name, bool Value)
{
    return CallSetter<bool>(Object, Function, Name, Value);
}

bool CallFloatResult(UObject* Object, UFunction* Function, float& OutValue)
{
    return CallResult<float>(Object, Function, OutValue);
}

bool CallBooleanResult(UObject* Object, UFunction* Function, bool& OutValue)
{
    return CallResult<bool>(Object, Function, OutValue);
}

// Object slots are tested with IsObject and read through GetObject, so this does not go through
// the CallResult template.
bool CallObjectResult(UObject* Object, UFunction* Function, UObject*& OutValue)
{
    OutValue = nullptr;
    if (!CanCall(Object, Function))
    {
        return false;
    }
    FShapedCallBlock Block(Function);
    if (Block.Num() != 1 || !Block.IsObject(0))
    {
        return false;
    }
    Block.Call(Object);
    OutValue = Block.GetObject(0);
    return true;
}

// Stricter than CallFloatGetter: a function that returns a float but takes no name is refused.
bool CallNamedFloat(UObject* Object, UFunction* Function, FName Name, float& OutValue)
{
    OutValue = 0.f;
    if (!CanCall(Object, Function))
    {
        return false;
    }
    FShapedCallBlock Block(Function);
    if (Block.Num() != 2 || !Block.Is<FName>(0) || !Block.Is<float>(1))
    {
        return false;
    }
    Block.At<FName>(0) = Name;
    Block.Call(Object);
    OutValue = Block.At<float>(1);
    return true;
}

bool CallWithObjectForFloat(UObject* Object, UFunction* Function, UObject* Argument, float& OutValue)
{
    return CallWithObject<float>(Object, Function, Argument, OutValue);
}

bool CallWithObjectForBoolean(UObject* Object, UFunction* Function, UObject* Argument, bool& OutValue)
{
    return CallWithObject<bool>(Object, Function, Argument, OutValue);
}
} // namespace ShapedCall
