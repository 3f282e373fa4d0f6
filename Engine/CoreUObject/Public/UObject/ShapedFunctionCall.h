#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/PropertyTypes.h"
#include "UObject/WeakObjectPtr.h"

#include <cstddef>

// Calls of content functions found by name. Content names the functions, so every call checks
// the function's parameter shape first: a function of another shape is treated as missing
// instead of being handed a parameter block it does not expect.

// A parameter block seen as slots: the parameters in order, then the return value. Small
// blocks live inside the object, so a call by shape allocates nothing.
class FShapedCallBlock
{
public:
    explicit FShapedCallBlock(UFunction* InFunction);
    ~FShapedCallBlock();
    FShapedCallBlock(const FShapedCallBlock&) = delete;
    FShapedCallBlock& operator=(const FShapedCallBlock&) = delete;

    int32 Num() const { return NumSlots; }
    bool HasReturnValue() const { return Function->GetReturnProperty() != nullptr; }
    template <typename T> bool Is(int32 Slot) const { return IsValidSlot(Slot) && GetSlot(Slot)->IsCppType<T>(); }
    bool IsObject(int32 Slot) const { return IsValidSlot(Slot) && CastField<FObjectProperty>(GetSlot(Slot)) != nullptr; }
    // An out parameter or the return value: a slot the function writes.
    bool IsOutput(int32 Slot) const { return IsValidSlot(Slot) && GetSlot(Slot)->HasAnyPropertyFlags(CPF_OutParm); }
    template <typename T> T& At(int32 Slot) { return *GetSlot(Slot)->ContainerPtrToValuePtr<T>(Memory); }
    UObject* GetObject(int32 Slot);
    // An argument the parameter's class does not accept is refused.
    bool SetObject(int32 Slot, UObject* Value);
    void Call(UObject* Object) { Object->ProcessEvent(Function, Memory); }

private:
    static constexpr size_t InlineBytes = 96;

    UFunction* Function;
    int32 NumSlots = 0;
    bool bHeapMemory = false;
    void* Memory = nullptr;
    alignas(std::max_align_t) unsigned char InlineMemory[InlineBytes];

    bool IsValidSlot(int32 Slot) const { return Slot >= 0 && Slot < NumSlots; }
    FProperty* GetSlot(int32 Slot) const
    {
        return Slot < Function->NumParms() ? Function->GetParam(Slot) : Function->GetReturnProperty();
    }
    size_t GetAlignment() const;
};

namespace ShapedCall
{
// The function of that name on Object's class. The cache is used while it is alive and
// belongs to a class Object is an instance of; otherwise the function is looked up again.
UFunction* Resolve(UObject* Object, FName Name, TWeakObjectPtr<UFunction>& Cache);

// Getter of a named float: (FName, float) or (float).
bool CallFloatGetter(UObject* Object, UFunction* Function, FName Name, float& OutValue);
// Getter of a named boolean: (bool) or (FName, bool).
bool CallBooleanGetter(UObject* Object, UFunction* Function, FName Name, bool& OutValue);
// Setters: (value) or (FName, value).
bool CallFloatSetter(UObject* Object, UFunction* Function, FName Name, float Value);
bool CallBooleanSetter(UObject* Object, UFunction* Function, FName Name, bool Value);
// No parameters, the result only.
bool CallFloatResult(UObject* Object, UFunction* Function, float& OutValue);
bool CallBooleanResult(UObject* Object, UFunction* Function, bool& OutValue);
// No parameters, an object result.
bool CallObjectResult(UObject* Object, UFunction* Function, UObject*& OutValue);
// (FName, float).
bool CallNamedFloat(UObject* Object, UFunction* Function, FName Name, float& OutValue);
// One object parameter and a float or bool result.
bool CallWithObjectForFloat(UObject* Object, UFunction* Function, UObject* Argument, float& OutValue);
bool CallWithObjectForBoolean(UObject* Object, UFunction* Function, UObject* Argument, bool& OutValue);
} // namespace ShapedCall
