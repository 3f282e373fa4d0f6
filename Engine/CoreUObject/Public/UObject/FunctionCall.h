#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

#include <type_traits>
#include <typeinfo>

// A parameter block of a function, its parameters constructed (default values) for the
// block's lifetime.
class FFunctionParms
{
public:
    explicit FFunctionParms(const UFunction* InFunction);
    ~FFunctionParms();
    FFunctionParms(const FFunctionParms&) = delete;
    FFunctionParms& operator=(const FFunctionParms&) = delete;

    void* Get() const { return Memory; }
    void* GetParamPtr(int32 Index) const;
    void* GetReturnValuePtr() const;

private:
    const UFunction* Function;
    void* Memory;
};

namespace TessaronCall
{
struct FArgument
{
    const std::type_info* Type;
    void* Address;
    // A non-const lvalue: out parameters are written back to it.
    bool bWritable;
};
// Checks the arguments against the function's parameters (count, C++ types, out parameters
// given writable arguments) and the result type; calls and copies back when they match.
bool Call(UObject* Object, UFunction* Function, FArgument* Arguments, int32 NumArguments, const std::type_info* ResultType, void* Result,
          FString* OutError);
UFunction* FindForCall(UObject* Object, FName FunctionName, FString* OutError);

template <typename A> FArgument MakeArgument(A&& Argument)
{
    using FPlain = std::remove_cvref_t<A>;
    constexpr bool bWritable = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
    return FArgument{&typeid(FPlain), const_cast<FPlain*>(&Argument), bWritable};
}
} // namespace TessaronCall

// Calls a UFUNCTION by name with C++ arguments, which must match the parameters exactly in
// number and type (an out parameter needs a non-const variable, which receives the output).
// A missing function or a mismatch returns false with the reason; nothing is called then.
template <typename... ArgTypes> bool CallFunctionByName(UObject* Object, FName FunctionName, FString* OutError, ArgTypes&&... Args)
{
    UFunction* Function = TessaronCall::FindForCall(Object, FunctionName, OutError);
    TessaronCall::FArgument Arguments[] = {TessaronCall::MakeArgument(std::forward<ArgTypes>(Args))..., TessaronCall::FArgument{}};
    return Function && TessaronCall::Call(Object, Function, Arguments, sizeof...(ArgTypes), nullptr, nullptr, OutError);
}

// The same, for a function whose result has type R.
template <typename R, typename... ArgTypes>
bool CallFunctionByNameWithResult(UObject* Object, FName FunctionName, R& OutResult, FString* OutError, ArgTypes&&... Args)
{
    UFunction* Function = TessaronCall::FindForCall(Object, FunctionName, OutError);
    TessaronCall::FArgument Arguments[] = {TessaronCall::MakeArgument(std::forward<ArgTypes>(Args))..., TessaronCall::FArgument{}};
    return Function && TessaronCall::Call(Object, Function, Arguments, sizeof...(ArgTypes), &typeid(R), &OutResult, OutError);
}

// Whether a function's shape is exactly these parameter types (an empty name list means
// any parameter names) and result (void for none).
template <typename R, typename... ParamTypes> bool HasFunctionSignature(const UFunction* Function)
{
    if (!Function || Function->NumParms() != static_cast<int32>(sizeof...(ParamTypes)))
    {
        return false;
    }
    const std::type_info* Types[] = {&typeid(std::remove_cvref_t<ParamTypes>)..., nullptr};
    for (int32 i = 0; i < Function->NumParms(); ++i)
    {
        if (Function->GetParam(i)->GetCppType() != *Types[i])
        {
            return false;
        }
    }
    const FProperty* Return = Function->GetReturnProperty();
    if constexpr (std::is_void_v<R>)
    {
        return Return == nullptr;
    }
    else
    {
        return Return && Return->GetCppType() == typeid(R);
    }
}

// Whether Target can be called with a parameter block made for Signature: the same
// parameter types and out parameters in order, and the same result.
bool IsSignatureCompatible(const UFunction* Signature, const UFunction* Target, FString* OutReason = nullptr);
