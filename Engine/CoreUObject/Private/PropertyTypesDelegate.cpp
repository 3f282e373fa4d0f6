/*
 * Converts delegate properties to and from text, where a binding is an object path and a function
 * name joined by a dot. The single and the multicast property share ExportBinding and
 * ImportBinding, and the multicast one puts a parenthesised list around them. Import finds the
 * object, then the function on it, then compares the function with the property's
 * SignatureFunction, and binds only if all of this succeeds.
 */
#include "ObjectInternals.h"

#include "UObject/FunctionCall.h"
#include "UObject/PropertyText.h"

#include <cstring>

namespace
{
void ExportBinding(FString& Out, const FScriptDelegate& Delegate, UObject* Parent, uint32 PortFlags)
{
    const UObject* Object = Delegate.GetUObject();
    // A binding that lacks its object or its function name is written as unbound.
    if (!Object || Delegate.GetFunctionName().IsNone())
    {
        Out += "None";
        return;
    }
    Out += FObjectPropertyBase::GetExportPath(Object, Parent, PortFlags) + "." + Delegate.GetFunctionName().ToString();
}

// "Path.Function": the object by path (as object references resolve), a function of that
// name on it, with the signature's shape.
const TCHAR* ImportBinding(const TCHAR* Buffer, FScriptDelegate& OutDelegate, const UFunction* Signature, UObject* Owner, FString& OutError)
{
    FString Text;
    // A bare path ends at a comma or parenthesis, so the same reader serves a single binding and
    // one inside a list.
    const TCHAR* End = FPropertyText::ReadPath(Buffer, Text, OutError);
    if (!End)
    {
        return nullptr;
    }
    if (Text == "None")
    {
        OutDelegate.Unbind();
        return End;
    }
    FString Path, FunctionName;
    // Split at the last dot, since the object path may hold dots itself: /Game/Map.Map.OnHit gives
    // the path /Game/Map.Map and the function OnHit.
    if (!Text.Split(".", &Path, &FunctionName, ESearchCase::CaseSensitive, ESearchDir::FromEnd) || Path.IsEmpty() || FunctionName.IsEmpty())
    {
        OutError = FString::Printf("'%s' is not Path.Function", *Text);
        return nullptr;
    }
    UObject* Object = FObjectPropertyBase::FindImportedObject(Path, UObject::StaticClass(), Owner);
    if (!Object)
    {
        OutError = FString::Printf("no object '%s'", *Path);
        return nullptr;
    }
    const FName Name = FName::Find(*FunctionName);
    // A name that comes back as None from the lookup is reported as a missing function without
    // asking the object.
    const UFunction* Function = Name.IsNone() ? nullptr : Object->FindFunction(Name);
    if (!Function)
    {
        OutError = FString::Printf("%s has no function %s", *Object->GetFullName(), *FunctionName);
        return nullptr;
    }
    FString Reason;
    // Without a signature, any function with that name is accepted.
    if (Signature && !IsSignatureCompatible(Signature, Function, &Reason))
    {
        OutError = FString::Printf("%s cannot be bound to %s: %s", *Function->GetPathName(), *Signature->GetName(), *Reason);
        return nullptr;
    }
    OutDelegate.BindUFunction(Object, Name);
    return End;
}
} // namespace

FDelegateProperty::FDelegateProperty(const FPropertyParams& Params, const FValueOps& InOps, UFunction* InSignature)
    : FProperty(Params, InOps), SignatureFunction(InSignature)
{
    CastFlags |= ClassCastFlag;
}

FString FDelegateProperty::GetCPPType() const
{
    // The signature function OnHit__DelegateSignature gives the type name FOnHit.
    return "F" + SignatureFunction->GetName().Replace("__DelegateSignature", "");
}

void FDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    ExportBinding(ValueStr, *static_cast<const FScriptDelegate*>(PropertyValue), Parent, PortFlags);
}

const TCHAR* FDelegateProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    return ImportBinding(Buffer, *static_cast<FScriptDelegate*>(PropertyValue), SignatureFunction, Owner, OutError);
}

FMulticastDelegateProperty::FMulticastDelegateProperty(const FPropertyParams& Params, const FValueOps& InOps, UFunction* InSignature)
    : FProperty(Params, InOps), SignatureFunction(InSignature)
{
    CastFlags |= ClassCastFlag;
}

FString FMulticastDelegateProperty::GetCPPType() const
{
    return "F" + SignatureFunction->GetName().Replace("__DelegateSignature", "");
}

void FMulticastDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    ValueStr += '(';
    bool bFirst = true;
    for (const FScriptDelegate& Delegate : static_cast<const FMulticastScriptDelegate*>(PropertyValue)->GetInvocationList())
    {
        // Bindings without an object are left out of the list. The comma therefore depends on
        // bFirst and not on the position in the list.
        if (!Delegate.GetUObject())
        {
            continue;
        }
        if (!bFirst)
        {
            ValueStr += ',';
        }
        bFirst = false;
        ExportBinding(ValueStr, Delegate, Parent, PortFlags);
    }
    ValueStr += ')';
}

const TCHAR* FMulticastDelegateProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    FMulticastScriptDelegate& Multicast = *static_cast<FMulticastScriptDelegate*>(PropertyValue);
    // Cleared before parsing, so a failure further on leaves only the bindings read up to that
    // point; FProperty::ImportText shields its caller by passing a staged copy.
    Multicast.Clear();
    Buffer = FPropertyText::SkipBlanks(Buffer);
    if (*Buffer != '(')
    {
        OutError = "a multicast delegate is written (Path.Function,...)";
        return nullptr;
    }
    Buffer = FPropertyText::SkipBlanks(Buffer + 1);
    if (*Buffer == ')')
    {
        return Buffer + 1;
    }
    for (;;)
    {
        FScriptDelegate Delegate;
        // The signature is checked for each entry, and one bad entry fails the whole list.
        Buffer = ImportBinding(Buffer, Delegate, SignatureFunction, Owner, OutError);
        if (!Buffer)
        {
            return nullptr;
        }
        // An entry written as None is valid text but adds no binding.
        if (Delegate.GetUObject())
        {
            Multicast.Add(Delegate);
        }
        Buffer = FPropertyText::SkipBlanks(Buffer);
        if (*Buffer == ')')
        {
            return Buffer + 1;
        }
        if (*Buffer != ',')
        {
            OutError = "expected ',' or ')'";
            return nullptr;
        }
        // The next pass needs a binding, so a trailing comma is an error: ReadPath finds no path
        // character at the closing parenthesis.
        Buffer = FPropertyText::SkipBlanks(Buffer + 1);
    }
}
