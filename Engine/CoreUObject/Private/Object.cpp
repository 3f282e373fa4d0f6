/*
 * Implements the parts of UObject that depend on its outer chain, its name and its class. Walks up
 * the outers yield path names, the topmost object and containment tests, so they rely on the chain
 * ending in null. Rename is the only method here that changes that chain, and it keeps the global
 * (outer, name) hash in step with the object's fields. ProcessEvent checks that a function fits
 * the object before invoking it.
 */
#include "ObjectInternals.h"

namespace
{
void AppendPathName(const UObject* Object, const UObject* StopOuter, FString& Out)
{
    const UObject* Outer = Object->GetOuter();
    if (Outer && Outer != StopOuter)
    {
        AppendPathName(Outer, StopOuter, Out);
        // ':' follows an object whose outer is a package; '.' follows packages and deeper objects.
        const UClass* PackageClass = UPackage::StaticClass();
        // For Deep inside Sub inside Obj inside package /P, the recursion writes /P first, then
        // ".Obj" (outer is a package), ":Sub" (outer's outer is a package) and ".Deep", giving
        // /P.Obj:Sub.Deep. With StopOuter set to Obj the result is Sub.Deep, with no leading
        // separator.
        const bool bSubobject = Outer->GetClass() != PackageClass && Outer->GetOuter() && Outer->GetOuter()->GetClass() == PackageClass;
        Out += bSubobject ? ':' : '.';
    }
    Out += Object->GetName();
}
} // namespace

UObject* UObject::GetOutermostObject() const
{
    const UObject* Top = this;
    while (Top->GetOuter())
    {
        Top = Top->GetOuter();
    }
    return const_cast<UObject*>(Top);
}

UPackage* UObject::GetOutermost() const
{
    return Cast<UPackage>(GetOutermostObject());
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
    if (this == StopOuter)
    {
        return FString("None");
    }
    FString Result;
    AppendPathName(this, StopOuter, Result);
    return Result;
}

FString UObject::GetFullName() const
{
    return (ClassPrivate ? ClassPrivate->GetName() : FString("None")) + " " + GetPathName();
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (Outer->IsA(Target))
        {
            return Outer;
        }
    }
    return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
    for (const UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (Outer == SomeOuter)
        {
            return true;
        }
    }
    return false;
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter)
{
    // A null NewOuter means "stay where you are", so this call cannot move an object to the top
    // level.
    UObject* Outer = NewOuter ? NewOuter : OuterPrivate;
    // A cycle of outers would make every walk up the chain endless, so it is refused before
    // anything changes.
    if (Outer == this || (Outer && Outer->IsIn(this)))
    {
        UE_LOG(LogUObject, Warning, "Rename: %s cannot be inside itself", *GetFullName());
        return false;
    }
    FUObjectArray& Array = FUObjectArray::Get();
    FName Name;
    if (NewName)
    {
        FString Reason;
        if (!IsValidObjectName(NewName, Outer == nullptr, &Reason))
        {
            UE_LOG(LogUObject, Warning, "Rename of %s to '%s': %s", *GetFullName(), NewName, *Reason);
            return false;
        }
        Name = FName(NewName);
    }
    else
    {
        // With no name given the object keeps its own, and gets a generated one only if another
        // object already holds that name in the new outer.
        Name = NamePrivate;
        const UObject* Holder = Array.HashFind(Outer, Name);
        if (Holder && Holder != this)
        {
            Name = MakeUniqueObjectName(Outer, ClassPrivate);
        }
    }
    // Catches a requested name that another object holds. Finding this object itself is fine, as
    // when it is renamed to its current name.
    const UObject* Holder = Array.HashFind(Outer, Name);
    if (Holder && Holder != this)
    {
        return false;
    }
    // HashRemove gets only the object, so the old name and outer must still be in its fields.
    // Changing them first would leave the old entry behind.
    Array.HashRemove(this);
    NamePrivate = Name;
    OuterPrivate = Outer;
    Array.HashAdd(this);
    return true;
}

void UObject::MarkPendingKill()
{
    // Only flags change here: the object stays in the hash under its name until it is renamed or
    // destroyed.
    bPendingKill = true;
    bRooted = false;
}

bool UObject::IsA(const UClass* SomeBase) const
{
    return ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

UFunction* UObject::FindFunction(FName Name) const
{
    return ClassPrivate ? ClassPrivate->FindFunctionByName(Name) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName Name) const
{
    UFunction* Function = FindFunction(Name);
    if (!Function)
    {
        LowLevelFatalError("Failed to find function %s in %s", *Name.ToString(), *GetFullName());
    }
    return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    if (!Function)
    {
        LowLevelFatalError("ProcessEvent on %s without a function", *GetFullName());
    }
    const UClass* Owner = Function->GetOwnerClass();
    const bool bStatic = Function->HasAnyFunctionFlags(FUNC_Static);
    // An interface is not a base class of its implementers, so IsA would reject its functions;
    // ImplementsInterface answers for that case.
    const bool bOwnerFits = Owner && (Owner->HasAnyClassFlags(CLASS_Interface) ? ClassPrivate->ImplementsInterface(Owner) : IsA(Owner));
    if (!Function->Func || (!bStatic && !bOwnerFits))
    {
        LowLevelFatalError("ProcessEvent: %s cannot be called on %s", *Function->GetPathName(), *GetFullName());
    }
    if (Function->GetParmsSize() > 0 && !Parms)
    {
        LowLevelFatalError("ProcessEvent of %s on %s without its parameter block", *Function->GetName(), *GetFullName());
    }
    Function->Invoke(this, Parms);
}
