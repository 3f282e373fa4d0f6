/*
 * Gives run-time bindings, stored as object plus function name, a typed C++ call interface. The
 * two base classes hold the bindings and take an untyped parameter block; the declaration macros
 * derive a class per delegate type that adds an FParms struct, a signature function and typed
 * calls. A call copies its arguments into FParms, hands that block to the base with the signature
 * describing it, then copies non-const reference parameters back to the caller. The binding macros
 * pass a member pointer, used for a compile-time signature check, and its source text, from which
 * the function name is taken.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

#include <type_traits>

// A dynamic delegate: a weak object and the name of one of its UFUNCTIONs. It survives saves
// (text form "Path.Function") and never keeps its object alive.
class FScriptDelegate
{
public:
    FScriptDelegate() = default;
    // Stores the pair without looking the function up, so it also serves to build a search key, as
    // FMulticastScriptDelegate::Remove does. Taking a const object lets code that only compares
    // bindings do so without a cast.
    FScriptDelegate(const UObject* InObject, FName InFunctionName) : Object(InObject), FunctionName(InFunctionName) {}

    // Replaces any earlier binding and checks nothing: a wrong name is accepted here and shows up
    // only later, in IsBound or as a fatal error on the call. Internal_BindDynamic validates the
    // name before it gets here.
    void BindUFunction(UObject* InObject, FName InFunctionName)
    {
        Object = InObject;
        FunctionName = InFunctionName;
    }
    void Unbind()
    {
        Object.Reset();
        // Both halves are reset together, since equality and hashing read both. A delegate without
        // a name also counts as compactable, whatever its object.
        FunctionName = NAME_None;
    }
    void Clear() { Unbind(); }

    // The object is alive and has the function.
    bool IsBound() const;
    // The null test comes first because an unset or stale weak pointer also yields null; without
    // it, asking about a null object would answer true for an empty delegate. The function name
    // plays no part, so this can be true while IsBound is false.
    bool IsBoundToObject(const UObject* InObject) const { return InObject && Object.Get(true) == InObject; }
    // Was bound, and the object is gone or pending kill.
    bool IsCompactable() const { return FunctionName.IsNone() || !Object.Get(); }
    // Resolves the weak pointer anew on each call and can return null, so test the result before
    // use and don't keep it in place of the delegate.
    UObject* GetUObject() const { return Object.Get(); }
    // Hands out the weak pointer unresolved, for callers that need the reference itself and not
    // the object's present state. The reference is valid only as long as this delegate.
    const FWeakObjectPtr& GetWeakObject() const { return Object; }
    FName GetFunctionName() const { return FunctionName; }

    // Calls the bound function with a block laid out as that function's parameters. A binding
    // whose object is gone or whose name does not resolve is a fatal error.
    void ProcessDelegate(void* Parms) const;
    // Calls with a block laid out as Signature's parameters, repacked for the bound function
    // after its shape (parameter types, out parameters, result) was checked against Signature.
    void ProcessDelegateWithSignature(const UFunction* Signature, void* SignatureParms) const;

    // Compares the stored pair, without finding out whether the function exists. Contains,
    // AddUnique and Remove on the multicast list all speak of the same object and function, which
    // is this notion of equality.
    bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }
    friend uint32 GetTypeHash(const FScriptDelegate& Delegate)
    {
        // Built from exactly the two fields that operator== compares. A field added to one has to
        // be added to the other, or equal delegates could land in different hash buckets.
        return HashCombine(GetTypeHash(Delegate.Object), GetTypeHash(Delegate.FunctionName));
    }

private:
    FWeakObjectPtr Object;
    // Kept as a name and not as a UFunction pointer, so it means something only together with
    // Object and has to be resolved before a call.
    FName FunctionName;

    // Yields two results, the function as return value and the object through OutObject, so a
    // caller has the matching pair from a single resolution of the weak pointer.
    UFunction* ResolveChecked(UObject*& OutObject) const;
};

// A list of dynamic bindings. Broadcast calls them in binding order over the list as it was
// when the broadcast began: handlers may add or remove bindings, which takes effect from the
// next broadcast; bindings whose object is gone (or pending kill) are skipped. Adding first
// drops the bindings whose object is gone.
class FMulticastScriptDelegate
{
public:
    // Duplicates allowed: a binding added twice is called twice.
    void Add(const FScriptDelegate& Delegate);
    // Adds only when the same object and function are not bound yet.
    void AddUnique(const FScriptDelegate& Delegate);
    // Searches with FScriptDelegate's operator==, so a binding whose object has died can still sit
    // in the list until RemoveDeadBindings or an Add drops it.
    bool Contains(const FScriptDelegate& Delegate) const { return InvocationList.Contains(Delegate); }
    bool Contains(const UObject* Object, FName FunctionName) const;
    // Removes every binding of that object and function.
    void Remove(const FScriptDelegate& Delegate);
    // Builds a temporary binding as the key and forwards, so both overloads remove by the same
    // equality and both take out duplicates.
    void Remove(const UObject* Object, FName FunctionName) { Remove(FScriptDelegate(Object, FunctionName)); }
    // Removes every binding of the object.
    void RemoveAll(const UObject* Object);
    void Clear() { InvocationList.Empty(); }
    // Drops the bindings whose object is gone or pending kill.
    void RemoveDeadBindings();

    // Some binding's object is alive.
    bool IsBound() const;
    // Refers to the live list, not a snapshot: adding or removing bindings while iterating over it
    // can invalidate the iteration. Copy it first if the loop runs code that may change the
    // bindings.
    const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }
    // Returns a new array by value, so unlike GetInvocationList the result is unaffected by later
    // changes to the bindings. The pointers in it are plain ones; don't hold them for long.
    TArray<UObject*> GetAllObjects() const;

    // Takes a single parameter block for the whole list, laid out as Signature describes. The two
    // arguments have to belong to the same delegate type, which the generated Broadcast ensures by
    // taking both from its own class.
    void ProcessMulticastDelegate(const UFunction* Signature, void* Parms) const;

    // Order and repetition count, as the arrays are compared element by element: bindings A, B
    // differ from B, A, and A differs from A, A, even where the same functions would run.
    bool operator==(const FMulticastScriptDelegate& Other) const { return InvocationList == Other.InvocationList; }

private:
    // Position in the array is the call order, and Add may put the same pair in more than once, so
    // code that changes the list has to keep the order and must not assume unique entries.
    TArray<FScriptDelegate> InvocationList;
};

namespace TessaronReflection
{
// The signature function of a DECLARE_DYNAMIC_* type, built on first use.
class FDelegateSignature
{
public:
    using FBuilder = void (*)(UFunction* Function);
    // InParmsSize and InParmsAlign are the sizeof and alignof of the delegate's FParms; with no
    // parameters the size is still 1, since C++ gives an empty struct a nonzero size. InBuilder is
    // a plain function pointer, so the lambda passed for it can't capture anything and works only
    // on the UFunction it receives.
    FDelegateSignature(const char* InName, bool bInMulticast, size_t InParmsSize, size_t InParmsAlign, FBuilder InBuilder);
    UFunction* Get() const { return Function; }

private:
    UFunction* Function;
};

// "&UFamily::OnDay" -> "OnDay": the name after the last "::".
FName FunctionNameFromText(const char* MemberText);
// Fatal unless Object has a UFUNCTION of that name; returns the name.
FName CheckedDynamicFunctionName(const UObject* Object, const char* MemberText);

// Writes one out parameter back after a call. Declared can't be deduced and has to be given
// explicitly, because the type of Destination alone no longer tells a by-value parameter from a
// reference. With int32& the value is copied; with int32, const FString& or an rvalue reference
// the body is empty.
template <typename Declared, typename Target, typename Value> void CopyOut(Target& Destination, const Value& Source)
{
    // The reference is stripped before the const test because is_const is false for any reference
    // type, const int32& included. The branch has to be if constexpr: for a const reference Target
    // is deduced as const, and the assignment would not compile.
    if constexpr (std::is_lvalue_reference_v<Declared> && !std::is_const_v<std::remove_reference_t<Declared>>)
    {
        Destination = Source;
    }
}

// Adds a trailing const to a function type, turning void(int32) into void(int32) const. The
// general template is left undefined, so using it with anything other than a plain function type
// fails to compile.
template <typename Signature> struct TConstSignature;
template <typename R, typename... A> struct TConstSignature<R(A...)>
{
    using Type = R(A...) const;
};
// Fallback for types that are not member pointers, such as a free function or a lambda. It has no
// FClass or FSignature, so bIsMethod has to be tested before either is named.
template <typename Method> struct TMethodTraits
{
    static constexpr bool bIsMethod = false;
};
// Splits a member pointer type: void (UFamily::*)(int32) gives Signature void(int32) and Class
// UFamily, and a const method keeps its const in Signature. A pointer to a data member matches
// this pattern too, and is turned down later by the signature comparison.
template <typename Signature, typename Class> struct TMethodTraits<Signature Class::*>
{
    static constexpr bool bIsMethod = true;
    using FClass = Class;
    using FSignature = Signature;
};
// A member function of UserClass (or of a base) with exactly the delegate's signature.
template <typename Method, typename UserClass, typename Signature> constexpr bool MatchesSignature()
{
    using FTraits = TMethodTraits<Method>;
    // Has to be decided at compile time: in an ordinary if, the other branch would still be
    // compiled and would name FClass and FSignature on traits that lack them.
    if constexpr (!FTraits::bIsMethod)
    {
        return false;
    }
    else
    {
        // The base test is needed because the address of an inherited method, even when written
        // through the derived class, has the base class in its type. The signature must match
        // exactly, with no conversions: a delegate taking int32 rejects a method taking const
        // int32& or int64. Const methods pass through the second comparison. A noexcept method
        // does not match, as noexcept is part of the function type.
        return std::is_base_of_v<typename FTraits::FClass, UserClass> &&
               (std::is_same_v<typename FTraits::FSignature, Signature> || std::is_same_v<typename FTraits::FSignature, typename TConstSignature<Signature>::Type>);
    }
}
} // namespace TessaronReflection

// Helper expansions for the declaration macros below: (Type1, Name1, Type2, Name2, ...).
#define TESSARON_DD_MEMBERS_0()
// Declares one FParms field per parameter, by value: const FString& becomes an FString field.
// References have to go because &FParms::P1 is taken later and C++ has no pointer to a reference
// member. The cost is that the bound function works on a copy, which is why the COPYOUT macros
// exist.
#define TESSARON_DD_MEMBERS_1(T1, P1) std::remove_cvref_t<T1> P1;
// Each larger version expands the one before it and appends its own field, so fields stand in
// declaration order. The brace initialisation in Execute and Broadcast relies on that order.
#define TESSARON_DD_MEMBERS_2(T1, P1, T2, P2) TESSARON_DD_MEMBERS_1(T1, P1) std::remove_cvref_t<T2> P2;
#define TESSARON_DD_MEMBERS_3(T1, P1, T2, P2, T3, P3) TESSARON_DD_MEMBERS_2(T1, P1, T2, P2) std::remove_cvref_t<T3> P3;
#define TESSARON_DD_MEMBERS_4(T1, P1, T2, P2, T3, P3, T4, P4) TESSARON_DD_MEMBERS_3(T1, P1, T2, P2, T3, P3) std::remove_cvref_t<T4> P4;
#define TESSARON_DD_MEMBERS_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) TESSARON_DD_MEMBERS_4(T1, P1, T2, P2, T3, P3, T4, P4) std::remove_cvref_t<T5> P5;
// Six pairs is the upper limit. A seventh parameter would need a _7 version in each of the
// MEMBERS, ADD, PARAMS, TYPES, NAMES and COPYOUT families, as the count is pasted onto the macro
// name.
#define TESSARON_DD_MEMBERS_6(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6) \
    TESSARON_DD_MEMBERS_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) std::remove_cvref_t<T6> P6;

#define TESSARON_DD_ADD_0()
// Registers one parameter on the signature function. T1 is passed as declared, with const and
// reference, since the field's own type has lost both; #P1 turns the parameter's name into text.
// The expansion expects Function and FParms to be in scope, as they are in the lambda of
// TESSARON_DD_SIGNATURE. AddParam itself needs to be declared only by the time a delegate type is
// declared.
#define TESSARON_DD_ADD_1(T1, P1) TessaronReflection::AddParam<T1>(Function, #P1, &FParms::P1);
#define TESSARON_DD_ADD_2(T1, P1, T2, P2) TESSARON_DD_ADD_1(T1, P1) TessaronReflection::AddParam<T2>(Function, #P2, &FParms::P2);
#define TESSARON_DD_ADD_3(T1, P1, T2, P2, T3, P3) TESSARON_DD_ADD_2(T1, P1, T2, P2) TessaronReflection::AddParam<T3>(Function, #P3, &FParms::P3);
#define TESSARON_DD_ADD_4(T1, P1, T2, P2, T3, P3, T4, P4) \
    TESSARON_DD_ADD_3(T1, P1, T2, P2, T3, P3) TessaronReflection::AddParam<T4>(Function, #P4, &FParms::P4);
#define TESSARON_DD_ADD_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) \
    TESSARON_DD_ADD_4(T1, P1, T2, P2, T3, P3, T4, P4) TessaronReflection::AddParam<T5>(Function, #P5, &FParms::P5);
#define TESSARON_DD_ADD_6(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6) \
    TESSARON_DD_ADD_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) TessaronReflection::AddParam<T6>(Function, #P6, &FParms::P6);

#define TESSARON_DD_PARAMS_0()
// Parameter list of the typed calls, with the types untouched. Keeping the references here lets
// the copy-out step reach the caller's own variables.
#define TESSARON_DD_PARAMS_1(T1, P1) T1 P1
#define TESSARON_DD_PARAMS_2(T1, P1, T2, P2) T1 P1, T2 P2
#define TESSARON_DD_PARAMS_3(T1, P1, T2, P2, T3, P3) T1 P1, T2 P2, T3 P3
#define TESSARON_DD_PARAMS_4(T1, P1, T2, P2, T3, P3, T4, P4) T1 P1, T2 P2, T3 P3, T4 P4
#define TESSARON_DD_PARAMS_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) T1 P1, T2 P2, T3 P3, T4 P4, T5 P5
#define TESSARON_DD_PARAMS_6(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6) T1 P1, T2 P2, T3 P3, T4 P4, T5 P5, T6 P6

#define TESSARON_DD_TYPES_0()
// Types alone, for spelling the function type in the static_assert: with int32, Day, bool, bLast
// and a void result it forms void(int32, bool).
#define TESSARON_DD_TYPES_1(T1, P1) T1
#define TESSARON_DD_TYPES_2(T1, P1, T2, P2) T1, T2
#define TESSARON_DD_TYPES_3(T1, P1, T2, P2, T3, P3) T1, T2, T3
#define TESSARON_DD_TYPES_4(T1, P1, T2, P2, T3, P3, T4, P4) T1, T2, T3, T4
#define TESSARON_DD_TYPES_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) T1, T2, T3, T4, T5
#define TESSARON_DD_TYPES_6(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6) T1, T2, T3, T4, T5, T6

#define TESSARON_DD_NAMES_0()
// Names alone, used both to fill FParms and to pass the arguments on from ExecuteIfBound to
// Execute. With no parameters the list is empty and the block is written as FParms Parms{}.
#define TESSARON_DD_NAMES_1(T1, P1) P1
#define TESSARON_DD_NAMES_2(T1, P1, T2, P2) P1, P2
#define TESSARON_DD_NAMES_3(T1, P1, T2, P2, T3, P3) P1, P2, P3
#define TESSARON_DD_NAMES_4(T1, P1, T2, P2, T3, P3, T4, P4) P1, P2, P3, P4
#define TESSARON_DD_NAMES_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) P1, P2, P3, P4, P5
#define TESSARON_DD_NAMES_6(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6) P1, P2, P3, P4, P5, P6

#define TESSARON_DD_COPYOUT_0()
// Expects a local variable called Parms and must run after the call, when the block holds what the
// bound function wrote. It expands for each parameter, and CopyOut drops those that are not
// non-const references.
#define TESSARON_DD_COPYOUT_1(T1, P1) TessaronReflection::CopyOut<T1>(P1, Parms.P1);
#define TESSARON_DD_COPYOUT_2(T1, P1, T2, P2) TESSARON_DD_COPYOUT_1(T1, P1) TessaronReflection::CopyOut<T2>(P2, Parms.P2);
#define TESSARON_DD_COPYOUT_3(T1, P1, T2, P2, T3, P3) TESSARON_DD_COPYOUT_2(T1, P1, T2, P2) TessaronReflection::CopyOut<T3>(P3, Parms.P3);
#define TESSARON_DD_COPYOUT_4(T1, P1, T2, P2, T3, P3, T4, P4) \
    TESSARON_DD_COPYOUT_3(T1, P1, T2, P2, T3, P3) TessaronReflection::CopyOut<T4>(P4, Parms.P4);
#define TESSARON_DD_COPYOUT_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) \
    TESSARON_DD_COPYOUT_4(T1, P1, T2, P2, T3, P3, T4, P4) TessaronReflection::CopyOut<T5>(P5, Parms.P5);
#define TESSARON_DD_COPYOUT_6(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5, T6, P6) \
    TESSARON_DD_COPYOUT_5(T1, P1, T2, P2, T3, P3, T4, P4, T5, P5) TessaronReflection::CopyOut<T6>(P6, Parms.P6);

// Defines the accessor for the type's signature function. The function-local static is constructed
// on the first call and once only, even with several threads calling, so all instances of a
// delegate type share one UFunction. AddReturn is a complete statement or nothing; it comes after
// the parameters, matching ReturnValue's place as the last field of FParms.
#define TESSARON_DD_SIGNATURE(Name, bMulticast, N, AddReturn, ...)                                                         \
    static UFunction* GetSignatureFunction()                                                                              \
    {                                                                                                                     \
        static const TessaronReflection::FDelegateSignature Signature(#Name, bMulticast, sizeof(FParms), alignof(FParms), \
                                                                      [](UFunction* Function) {                           \
                                                                          TESSARON_DD_ADD_##N(__VA_ARGS__) AddReturn      \
                                                                      });                                                 \
        return Signature.Get();                                                                                           \
    }

// Expands inside a member template and relies on its parameters being called Method and UserClass.
// It checks only the C++ type; whether the member is a UFUNCTION is found out at run time by
// CheckedDynamicFunctionName.
#define TESSARON_DD_CHECK_METHOD(RetType, N, ...)                                                                                        \
    static_assert(TessaronReflection::MatchesSignature<Method, UserClass, RetType(TESSARON_DD_TYPES_##N(__VA_ARGS__))>(),                \
                  "the bound function's parameters differ from the delegate's");

// A single-cast delegate type with a Parms block, Execute and BindDynamic.
#define TESSARON_DECLARE_DYNAMIC_DELEGATE(Name, N, ...)                                                                            \
    class Name : public FScriptDelegate                                                                                          \
    {                                                                                                                            \
    public:                                                                                                                      \
        struct FParms                                                                                                            \
        {                                                                                                                        \
            TESSARON_DD_MEMBERS_##N(__VA_ARGS__)                                                                                 \
        };                                                                                                                       \
        TESSARON_DD_SIGNATURE(Name, false, N, , __VA_ARGS__)                                                                     \
        void Execute(TESSARON_DD_PARAMS_##N(__VA_ARGS__)) const                                                                  \
        {                                                                                                                        \
            FParms Parms{TESSARON_DD_NAMES_##N(__VA_ARGS__)};                                                                    \
            ProcessDelegateWithSignature(GetSignatureFunction(), &Parms);                                                        \
            TESSARON_DD_COPYOUT_##N(__VA_ARGS__)                                                                                 \
        }                                                                                                                        \
        bool ExecuteIfBound(TESSARON_DD_PARAMS_##N(__VA_ARGS__)) const                                                           \
        {                                                                                                                        \
            if (!IsBound())                                                                                                      \
            {                                                                                                                    \
                return false;                                                                                                    \
            }                                                                                                                    \
            Execute(TESSARON_DD_NAMES_##N(__VA_ARGS__));                                                                         \
            return true;                                                                                                         \
        }                                                                                                                        \
        template <typename UserClass, typename Method> void Internal_BindDynamic(UserClass* Object, Method, const char* MemberText) \
        {                                                                                                                        \
            TESSARON_DD_CHECK_METHOD(void, N, __VA_ARGS__)                                                                       \
            BindUFunction(Object, TessaronReflection::CheckedDynamicFunctionName(Object, MemberText));                           \
        }                                                                                                                        \
    };

// The variant with a result. ReturnValue comes last and has its own initialiser, so the braces in
// Execute name only the parameters and the result starts out value-initialised. Execute copies the
// out parameters back before it returns the result. There is no ExecuteIfBound here, since an
// unbound call would have no result to give: test IsBound first, as Execute on an unbound delegate
// is fatal.
#define TESSARON_DECLARE_DYNAMIC_DELEGATE_RETVAL(RetType, Name, N, ...)                                                          \
    class Name : public FScriptDelegate                                                                                          \
    {                                                                                                                            \
    public:                                                                                                                      \
        struct FParms                                                                                                            \
        {                                                                                                                        \
            TESSARON_DD_MEMBERS_##N(__VA_ARGS__) std::remove_cvref_t<RetType> ReturnValue{};                                     \
        };                                                                                                                       \
        TESSARON_DD_SIGNATURE(Name, false, N, TessaronReflection::AddReturn(Function, &FParms::ReturnValue);, __VA_ARGS__)       \
        RetType Execute(TESSARON_DD_PARAMS_##N(__VA_ARGS__)) const                                                               \
        {                                                                                                                        \
            FParms Parms{TESSARON_DD_NAMES_##N(__VA_ARGS__)};                                                                    \
            ProcessDelegateWithSignature(GetSignatureFunction(), &Parms);                                                        \
            TESSARON_DD_COPYOUT_##N(__VA_ARGS__)                                                                                 \
            return Parms.ReturnValue;                                                                                            \
        }                                                                                                                        \
        template <typename UserClass, typename Method> void Internal_BindDynamic(UserClass* Object, Method, const char* MemberText) \
        {                                                                                                                        \
            TESSARON_DD_CHECK_METHOD(RetType, N, __VA_ARGS__)                                                                    \
            BindUFunction(Object, TessaronReflection::CheckedDynamicFunctionName(Object, MemberText));                           \
        }                                                                                                                        \
    };

// The list variant. Broadcast fills one FParms for all bindings and copies out parameters back
// once, after the whole list has run. Adding checks the signature at compile time and the function
// name at run time. Removing and querying do neither: they only compare the object and the name
// taken from the text, so asking for a binding that was never made does not go through the fatal
// name check.
#define TESSARON_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, N, ...)                                                                   \
    class Name : public FMulticastScriptDelegate                                                                                    \
    {                                                                                                                               \
    public:                                                                                                                         \
        struct FParms                                                                                                               \
        {                                                                                                                           \
            TESSARON_DD_MEMBERS_##N(__VA_ARGS__)                                                                                    \
        };                                                                                                                          \
        TESSARON_DD_SIGNATURE(Name, true, N, , __VA_ARGS__)                                                                         \
        void Broadcast(TESSARON_DD_PARAMS_##N(__VA_ARGS__)) const                                                                   \
        {                                                                                                                           \
            FParms Parms{TESSARON_DD_NAMES_##N(__VA_ARGS__)};                                                                       \
            ProcessMulticastDelegate(GetSignatureFunction(), &Parms);                                                               \
            TESSARON_DD_COPYOUT_##N(__VA_ARGS__)                                                                                    \
        }                                                                                                                           \
        template <typename UserClass, typename Method> void Internal_AddDynamic(UserClass* Object, Method, const char* MemberText)   \
        {                                                                                                                           \
            TESSARON_DD_CHECK_METHOD(void, N, __VA_ARGS__)                                                                          \
            Add(FScriptDelegate(Object, TessaronReflection::CheckedDynamicFunctionName(Object, MemberText)));                       \
        }                                                                                                                           \
        template <typename UserClass, typename Method> void Internal_AddUniqueDynamic(UserClass* Object, Method, const char* MemberText) \
        {                                                                                                                           \
            TESSARON_DD_CHECK_METHOD(void, N, __VA_ARGS__)                                                                          \
            AddUnique(FScriptDelegate(Object, TessaronReflection::CheckedDynamicFunctionName(Object, MemberText)));                 \
        }                                                                                                                           \
        template <typename UserClass, typename Method> void Internal_RemoveDynamic(UserClass* Object, Method, const char* MemberText) \
        {                                                                                                                           \
            Remove(Object, TessaronReflection::FunctionNameFromText(MemberText));                                                   \
        }                                                                                                                           \
        template <typename UserClass, typename Method> bool Internal_IsAlreadyBound(UserClass* Object, Method, const char* MemberText) const \
        {                                                                                                                           \
            return Contains(Object, TessaronReflection::FunctionNameFromText(MemberText));                                          \
        }                                                                                                                           \
    };

// Declarations of delegate types. Parameters are given as type and name pairs; types with
// commas need an alias. Out parameters (non-const references) are written back by Execute.
#define DECLARE_DYNAMIC_DELEGATE(Name) TESSARON_DECLARE_DYNAMIC_DELEGATE(Name, 0, )
// The word in the macro name fixes the count of type and name pairs. For example,
// DECLARE_DYNAMIC_DELEGATE_TwoParams(FOnDay, int32, Day, bool, bLast) passes 2 as N, which selects
// the _2 helpers and yields void Execute(int32 Day, bool bLast) const.
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE(Name, 1, __VA_ARGS__)
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE(Name, 2, __VA_ARGS__)
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE(Name, 3, __VA_ARGS__)
#define DECLARE_DYNAMIC_DELEGATE_FourParams(Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE(Name, 4, __VA_ARGS__)
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE(Name, 5, __VA_ARGS__)
#define DECLARE_DYNAMIC_DELEGATE_SixParams(Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE(Name, 6, __VA_ARGS__)
// The result type comes before the delegate's name, and the parameter pairs follow. The comma
// before the closing bracket passes an empty variable argument, which the _0 helpers accept as no
// parameters.
#define DECLARE_DYNAMIC_DELEGATE_RetVal(RetType, Name) TESSARON_DECLARE_DYNAMIC_DELEGATE_RETVAL(RetType, Name, 0, )
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(RetType, Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE_RETVAL(RetType, Name, 1, __VA_ARGS__)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(RetType, Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE_RETVAL(RetType, Name, 2, __VA_ARGS__)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_ThreeParams(RetType, Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE_RETVAL(RetType, Name, 3, __VA_ARGS__)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FourParams(RetType, Name, ...) TESSARON_DECLARE_DYNAMIC_DELEGATE_RETVAL(RetType, Name, 4, __VA_ARGS__)
// Multicast types have no result form: Broadcast returns void, and Internal_AddDynamic accepts
// only methods returning void.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) TESSARON_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, 0, )
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, ...) TESSARON_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, 1, __VA_ARGS__)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, ...) TESSARON_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, 2, __VA_ARGS__)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, ...) TESSARON_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, 3, __VA_ARGS__)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, ...) TESSARON_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, 4, __VA_ARGS__)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, ...) TESSARON_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, 5, __VA_ARGS__)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(Name, ...) TESSARON_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, 6, __VA_ARGS__)

// Binding by member pointer: the function name is the text after the last "::", and the
// member's signature is checked against the delegate's at compile time.
#define BindDynamic(UserObject, FuncName) Internal_BindDynamic(UserObject, FuncName, #FuncName)
// Write the function as &Class::Function at the call. AddDynamic(this, &UFamily::OnDay) passes the
// pointer, of which only the type is used, and the text "&UFamily::OnDay", which supplies the name
// OnDay. With a variable holding the pointer, the text would be the variable's name instead.
#define AddDynamic(UserObject, FuncName) Internal_AddDynamic(UserObject, FuncName, #FuncName)
// Unlike AddDynamic, repeating the call for the same object and function leaves a single binding,
// so it suits setup code that may run more than once.
#define AddUniqueDynamic(UserObject, FuncName) Internal_AddUniqueDynamic(UserObject, FuncName, #FuncName)
#define RemoveDynamic(UserObject, FuncName) Internal_RemoveDynamic(UserObject, FuncName, #FuncName)
// Like the other four, this is a function-like macro and ignores scope: any later use of the name
// followed by a bracket is replaced, so no other class can declare a method called IsAlreadyBound
// once this header is included.
#define IsAlreadyBound(UserObject, FuncName) Internal_IsAlreadyBound(UserObject, FuncName, #FuncName)

#include "UObject/PropertyFor.h"
