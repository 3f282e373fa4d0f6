/*
 * Calls reflected functions with arguments whose types are checked at run time. FindForCall
 * resolves a name on a valid object; Call then compares the argument count, types and result,
 * copies the arguments into an FFunctionParms block, runs ProcessEvent, and copies out parameters
 * and the result back. FFunctionParms owns that block and the lifetime of the values in it.
 * IsSignatureCompatible makes the same kind of comparison between two functions. Failures come
 * back as false or null, with a message if the caller gave a place for one.
 */
#include "ObjectInternals.h"

#include "UObject/FunctionCall.h"

#include <cstring>
#include <cxxabi.h>
#include <memory>

namespace
{
size_t ParmsAlignment(const UFunction* Function)
{
    // The floor is alignof(std::max_align_t), 16 on common 64-bit platforms: a function that needs
    // 4 still gets 16, and one that needs 32 gets 32. Constructor and destructor both ask here
    // because an aligned delete must be given the same alignment as its new.
    return static_cast<size_t>(std::max(Function->GetMinAlignment(), static_cast<int32>(alignof(std::max_align_t))));
}

FString TypeName(const std::type_info& Type)
{
    int Status = 0;
    // __cxa_demangle allocates the name with malloc, so it is released with std::free. If
    // demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status), std::free);
    return Status == 0 && Name ? FString(Name.get()) : FString(Type.name());
}

bool Fail(FString* OutError, const FString& Message)
{
    if (OutError)
    {
        *OutError = Message;
    }
    return false;
}
} // namespace

FFunctionParms::FFunctionParms(const UFunction* InFunction) : Function(InFunction), Memory(nullptr)
{
    const size_t Size = static_cast<size_t>(Function->GetParmsSize());
    // A size of zero leaves Memory null; the destructor and both pointer getters test for that.
    if (Size == 0)
    {
        return;
    }
    Memory = ::operator new(Size, std::align_val_t(ParmsAlignment(Function)));
    // Zeroing must come before InitializeValue, or it would wipe the values just set up.
    std::memset(Memory, 0, Size);
    for (const FProperty* Property : Function->GetOwnProperties())
    {
        Property->InitializeValue(Property->ContainerPtrToValuePtr(Memory));
    }
}

FFunctionParms::~FFunctionParms()
{
    if (!Memory)
    {
        return;
    }
    // Walks the same property list as the constructor, so each value set up there is destroyed
    // once before the memory goes.
    for (const FProperty* Property : Function->GetOwnProperties())
    {
        Property->DestroyValue(Property->ContainerPtrToValuePtr(Memory));
    }
    ::operator delete(Memory, std::align_val_t(ParmsAlignment(Function)));
}

void* FFunctionParms::GetParamPtr(int32 Index) const
{
    const FProperty* Param = Function->GetParam(Index);
    return Param && Memory ? Param->ContainerPtrToValuePtr(Memory) : nullptr;
}

void* FFunctionParms::GetReturnValuePtr() const
{
    const FProperty* Return = Function->GetReturnProperty();
    return Return && Memory ? Return->ContainerPtrToValuePtr(Memory) : nullptr;
}

bool IsSignatureCompatible(const UFunction* Signature, const UFunction* Target, FString* OutReason)
{
    if (Signature->NumParms() != Target->NumParms())
    {
        return Fail(OutReason, FString::Printf("it takes %d parameters, not %d", Target->NumParms(), Signature->NumParms()));
    }
    for (int32 i = 0; i < Signature->NumParms(); ++i)
    {
        const FProperty* Expected = Signature->GetParam(i);
        const FProperty* Actual = Target->GetParam(i);
        if (Expected->GetCppType() != Actual->GetCppType())
        {
            return Fail(OutReason, FString::Printf("parameter %d (%s) is %s, not %s", i, *Actual->GetName(), *Actual->GetCPPType(), *Expected->GetCPPType()));
        }
        // Call copies back only out parameters, so two functions that differ here would differ in
        // whether the caller sees a change, even with equal types.
        if (Expected->HasAnyPropertyFlags(CPF_OutParm) != Actual->HasAnyPropertyFlags(CPF_OutParm))
        {
            return Fail(OutReason, FString::Printf("parameter %d (%s) differs in being an out parameter", i, *Actual->GetName()));
        }
    }
    const FProperty* ExpectedReturn = Signature->GetReturnProperty();
    const FProperty* ActualReturn = Target->GetReturnProperty();
    // The first test rejects a pair where only one side returns a value. After it, a non-null
    // ExpectedReturn means ActualReturn can be dereferenced too.
    if ((ExpectedReturn == nullptr) != (ActualReturn == nullptr) || (ExpectedReturn && ExpectedReturn->GetCppType() != ActualReturn->GetCppType()))
    {
        return Fail(OutReason, FString::Printf("it returns %s, not %s", ActualReturn ? *ActualReturn->GetCPPType() : "nothing",
                                               ExpectedReturn ? *ExpectedReturn->GetCPPType() : "nothing"));
    }
    return true;
}

namespace TessaronCall
{
UFunction* FindForCall(UObject* Object, FName FunctionName, FString* OutError)
{
    if (!IsValid(Object))
    {
        Fail(OutError, FString::Printf("cannot call %s on a null or pending-kill object", *FunctionName.ToString()));
        return nullptr;
    }
    UFunction* Function = Object->FindFunction(FunctionName);
    if (!Function)
    {
        Fail(OutError, FString::Printf("%s has no function %s", *Object->GetFullName(), *FunctionName.ToString()));
    }
    return Function;
}

// Object and Function must not be null; the first line already reads both.
bool Call(UObject* Object, UFunction* Function, FArgument* Arguments, int32 NumArguments, const std::type_info* ResultType, void* Result, FString* OutError)
{
    const FString Where = Function->GetName() + " of " + Object->GetName();
    if (NumArguments != Function->NumParms())
    {
        return Fail(OutError, FString::Printf("%s takes %d parameters, %d given", *Where, Function->NumParms(), NumArguments));
    }
    // Every argument is checked before the block is built, so a rejected call runs nothing and
    // leaves the caller's variables alone. Types must match exactly: an int32 is not widened for
    // an int64 parameter.
    for (int32 i = 0; i < NumArguments; ++i)
    {
        const FProperty* Param = Function->GetParam(i);
        if (Param->GetCppType() != *Arguments[i].Type)
        {
            return Fail(OutError, FString::Printf("%s: parameter %s is %s, given %s", *Where, *Param->GetName(), *Param->GetCPPType(), *TypeName(*Arguments[i].Type)));
        }
        if (Param->HasAnyPropertyFlags(CPF_OutParm) && !Arguments[i].bWritable)
        {
            return Fail(OutError, FString::Printf("%s: out parameter %s needs a variable", *Where, *Param->GetName()));
        }
    }
    const FProperty* Return = Function->GetReturnProperty();
    // A null ResultType means the caller ignores the result, which is allowed even if the function
    // returns one.
    if (ResultType && (!Return || Return->GetCppType() != *ResultType))
    {
        return Fail(OutError, FString::Printf("%s returns %s, not %s", *Where, Return ? *Return->GetCPPType() : "nothing", *TypeName(*ResultType)));
    }
    FFunctionParms Parms(Function);
    for (int32 i = 0; i < NumArguments; ++i)
    {
        // Out parameters are copied in as well, so the function starts from the caller's current
        // value.
        Function->GetParam(i)->CopySingleValue(Parms.GetParamPtr(i), Arguments[i].Address);
    }
    Object->ProcessEvent(Function, Parms.Get());
    for (int32 i = 0; i < NumArguments; ++i)
    {
        const FProperty* Param = Function->GetParam(i);
        if (Param->HasAnyPropertyFlags(CPF_OutParm))
        {
            Param->CopySingleValue(Arguments[i].Address, Parms.GetParamPtr(i));
        }
    }
    if (ResultType)
    {
        Return->CopySingleValue(Result, Parms.GetReturnValuePtr());
    }
    return true;
}
} // namespace TessaronCall
