/*
 * Runs script delegates, which pair a weakly held object with a function name that is looked up at
 * each call. A single delegate treats a missing object or function as fatal; a multicast one walks
 * a copy of its list and passes over entries whose object is gone. Calls through a signature are
 * checked for compatibility, repacked into the target function's own parameter block and copied
 * back afterwards. The helpers at the end turn the member text of a binding into a function name
 * and check it at bind time.
 */
#include "ObjectInternals.h"

#include "UObject/FunctionCall.h"

#include <cstring>

bool FScriptDelegate::IsBound() const
{
    const UObject* Bound = Object.Get();
    return Bound && !FunctionName.IsNone() && Bound->FindFunction(FunctionName) != nullptr;
}

UFunction* FScriptDelegate::ResolveChecked(UObject*& OutObject) const
{
    OutObject = Object.Get();
    if (!OutObject)
    {
        LowLevelFatalError("Delegate call of %s: the bound object is gone", *FunctionName.ToString());
    }
    UFunction* Function = OutObject->FindFunction(FunctionName);
    if (!Function)
    {
        LowLevelFatalError("Delegate call: %s has no function %s", *OutObject->GetFullName(), *FunctionName.ToString());
    }
    return Function;
}

// Parms must already be laid out as the bound function expects; nothing is checked or repacked
// here, unlike in the signature version.
void FScriptDelegate::ProcessDelegate(void* Parms) const
{
    UObject* Bound = nullptr;
    UFunction* Function = ResolveChecked(Bound);
    Bound->ProcessEvent(Function, Parms);
}

void FScriptDelegate::ProcessDelegateWithSignature(const UFunction* Signature, void* SignatureParms) const
{
    UObject* Bound = nullptr;
    UFunction* Function = ResolveChecked(Bound);
    FString Reason;
    if (!IsSignatureCompatible(Signature, Function, &Reason))
    {
        LowLevelFatalError("Delegate %s bound to %s.%s: %s", *Signature->GetName(), *Bound->GetPathName(), *FunctionName.ToString(), *Reason);
    }
    // Same types in the same order give the same layout in practice, but the blocks are
    // repacked by property so that no layout is assumed.
    FFunctionParms Parms(Function);
    // Parameters pair up by index, which relies on the compatibility check above.
    for (int32 i = 0; i < Signature->NumParms(); ++i)
    {
        const FProperty* From = Signature->GetParam(i);
        From->CopySingleValue(Parms.GetParamPtr(i), From->ContainerPtrToValuePtr(SignatureParms));
    }
    Bound->ProcessEvent(Function, Parms.Get());
    for (int32 i = 0; i < Signature->NumParms(); ++i)
    {
        const FProperty* From = Signature->GetParam(i);
        // Only parameters flagged as out go back. With two parameters of which the second is
        // flagged, both are copied in above and just i = 1 is copied back, followed by the return
        // value.
        if (From->HasAnyPropertyFlags(CPF_OutParm))
        {
            From->CopySingleValue(From->ContainerPtrToValuePtr(SignatureParms), Parms.GetParamPtr(i));
        }
    }
    if (const FProperty* Return = Signature->GetReturnProperty())
    {
        Return->CopySingleValue(Return->ContainerPtrToValuePtr(SignatureParms), Parms.GetReturnValuePtr());
    }
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& Delegate)
{
    // Compacting on each add keeps entries of dead objects from piling up. The same delegate may
    // be added twice and is then called twice; AddUnique prevents that.
    RemoveDeadBindings();
    InvocationList.Add(Delegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& Delegate)
{
    RemoveDeadBindings();
    if (!InvocationList.Contains(Delegate))
    {
        InvocationList.Add(Delegate);
    }
}

bool FMulticastScriptDelegate::Contains(const UObject* Object, FName FunctionName) const
{
    return InvocationList.Contains(FScriptDelegate(Object, FunctionName));
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& Delegate)
{
    InvocationList.Remove(Delegate);
}

void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
    InvocationList.RemoveAll([Object](const FScriptDelegate& Delegate) { return Delegate.IsBoundToObject(Object); });
}

void FMulticastScriptDelegate::RemoveDeadBindings()
{
    InvocationList.RemoveAll([](const FScriptDelegate& Delegate) { return Delegate.IsCompactable(); });
}

// Applies the test RemoveDeadBindings uses, so a list of nothing but removable entries counts as
// unbound even before it is compacted.
bool FMulticastScriptDelegate::IsBound() const
{
    return InvocationList.ContainsByPredicate([](const FScriptDelegate& Delegate) { return !Delegate.IsCompactable(); });
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
    TArray<UObject*> Objects;
    for (const FScriptDelegate& Delegate : InvocationList)
    {
        if (UObject* Object = Delegate.GetUObject())
        {
            Objects.AddUnique(Object);
        }
    }
    return Objects;
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(const UFunction* Signature, void* Parms) const
{
    // The list as it is now: handlers may change the live list (or destroy its owner).
    const TArray<FScriptDelegate> Snapshot = InvocationList;
    for (const FScriptDelegate& Delegate : Snapshot)
    {
        // Checked just before each call, since an earlier handler may have destroyed this object
        // and ResolveChecked would then be fatal. The handlers share Parms: an out value written
        // by one is the next one's input, and the last return value stays.
        if (Delegate.GetUObject())
        {
            Delegate.ProcessDelegateWithSignature(Signature, Parms);
        }
    }
}

namespace TessaronReflection
{
// Keeps what follows the last "::", then trims blanks, ampersands in front and closing brackets
// behind. "&UDoor::OnOpen" gives "OnOpen"; text without "::" is used whole after the same
// trimming.
FName FunctionNameFromText(const char* MemberText)
{
    const char* Name = MemberText;
    for (const char* Cursor = MemberText; *Cursor; ++Cursor)
    {
        if (Cursor[0] == ':' && Cursor[1] == ':')
        {
            Name = Cursor + 2;
        }
    }
    while (*Name == ' ' || *Name == '&')
    {
        ++Name;
    }
    size_t Length = std::strlen(Name);
    while (Length > 0 && (Name[Length - 1] == ' ' || Name[Length - 1] == ')'))
    {
        --Length;
    }
    return FName(FString(Name, static_cast<int32>(Length)));
}

FName CheckedDynamicFunctionName(const UObject* Object, const char* MemberText)
{
    const FName Name = FunctionNameFromText(MemberText);
    if (!Object)
    {
        LowLevelFatalError("Binding %s to a null object", MemberText);
    }
    if (!Object->FindFunction(Name))
    {
        LowLevelFatalError("Binding %s: %s has no UFUNCTION %s", MemberText, *Object->GetFullName(), *Name.ToString());
    }
    return Name;
}
} // namespace TessaronReflection
