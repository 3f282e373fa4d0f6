#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/PrimaryAssetId.h"

#include <type_traits>
#include <typeinfo>

class FReferenceCollector;
class UWorld;

// The base of every reflected object: a class, a name unique within its outer, an outer and
// flags. Objects are made by NewObject and owned by the object system; the garbage collector
// destroys those that nothing reachable refers to (see GarbageCollection.h).
//
// Object indices are never reused within a process, so an index names one object for the
// whole run ("Kind_ID%d" names, per-object seeds and index-keyed caches stay unique).
class UObject
{
public:
    using ThisClass = UObject;

    // Reads the name, outer, class and flags NewObject prepared; constructing an object any
    // other way is a fatal error.
    UObject();
    virtual ~UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    static UClass* StaticClass();

    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    UObject* GetOuter() const { return OuterPrivate; }
    UClass* GetClass() const { return ClassPrivate; }
    // The outermost object: the package for objects inside one.
    UObject* GetOutermostObject() const;
    UPackage* GetOutermost() const;
    UPackage* GetPackage() const { return GetOutermost(); }
    // "/Game/Dir/Asset.Asset:Sub.Object": "." after a package, ":" after an object whose outer
    // is a package, "." deeper down. Relative to StopOuter when the object lies inside it.
    FString GetPathName(const UObject* StopOuter = nullptr) const;
    // "ClassName /Path/Of.Object".
    FString GetFullName() const;
    // Index in the global object array; unique for the whole run.
    int32 GetUniqueID() const { return InternalIndex; }

    UObject* GetTypedOuter(const UClass* Target) const;
    template <typename T> T* GetTypedOuter() const { return static_cast<T*>(GetTypedOuter(T::StaticClass())); }
    // True when SomeOuter is this object's outer, its outer's outer, and so on.
    bool IsIn(const UObject* SomeOuter) const;

    // Gives the object a new name and/or outer. A null NewName keeps the name (or makes a
    // unique one when the outer changes and the name is taken). False when the name is taken.
    bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr);

    EObjectFlags GetFlags() const { return FlagsPrivate; }
    void SetFlags(EObjectFlags Flags) { FlagsPrivate |= Flags; }
    void ClearFlags(EObjectFlags Flags) { FlagsPrivate &= ~Flags; }
    bool HasAnyFlags(EObjectFlags Flags) const { return (FlagsPrivate & Flags) != RF_NoFlags; }
    bool HasAllFlags(EObjectFlags Flags) const { return (FlagsPrivate & Flags) == Flags; }
    // Class default objects and the subobjects inside them.
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }
    bool IsDefaultSubobject() const { return HasAnyFlags(RF_DefaultSubObject); }

    // A pending-kill object counts as absent everywhere (IsValid, weak pointers, references
    // the garbage collector nulls) and is destroyed by the next collection, rooted or not.
    void MarkPendingKill();
    bool IsPendingKill() const { return bPendingKill; }
    void AddToRoot() { bRooted = true; }
    void RemoveFromRoot() { bRooted = false; }
    bool IsRooted() const { return bRooted; }

    bool IsA(const UClass* SomeBase) const;
    template <typename T> bool IsA() const { return IsA(T::StaticClass()); }
    // True when the object's class implements the interface (UFoo for IFoo).
    template <typename TInterface> bool Implements() const;

    // Looks the function up on the object's class, its super classes and their interfaces.
    UFunction* FindFunction(FName Name) const;
    UFunction* FindFunctionChecked(FName Name) const;
    // Calls Function with a parameter block laid out as the function's parameters.
    virtual void ProcessEvent(UFunction* Function, void* Parms);

    // After construction and after the class defaults were applied.
    virtual void PostInitProperties() {}
    // After an asset's properties were read from content.
    virtual void PostLoad() {}
    // First destruction step of an unreachable object; all unreachable objects get it
    // before any is deleted.
    virtual void BeginDestroy() {}
    virtual void FinishDestroy() {}
    // Lets natively held references keep objects alive (and be nulled when pending kill).
    virtual void AddReferencedObjects(FReferenceCollector& Collector) {}
    // The world the object lives in; null unless a subclass knows it.
    virtual UWorld* GetWorld() const { return nullptr; }
    // The id the asset manager lists this asset under; invalid for objects that are no
    // primary asset. Primary asset classes answer with their type and the object's name.
    virtual FPrimaryAssetId GetPrimaryAssetId() const { return FPrimaryAssetId(); }

private:
    friend struct FObjectInternals;

    FName NamePrivate;
    UObject* OuterPrivate = nullptr;
    UClass* ClassPrivate = nullptr;
    EObjectFlags FlagsPrivate = RF_NoFlags;
    int32 InternalIndex = INDEX_NONE;
    bool bPendingKill = false;
    bool bRooted = false;
    bool bReachable = false;
};

// Null and pending-kill objects are not valid.
inline bool IsValid(const UObject* Test)
{
    return Test && !Test->IsPendingKill();
}

namespace TessaronReflection
{
// The object behind an interface pointer (IFoo::_getUObject).
template <typename I> UObject* GetInterfaceObject(const I* Interface)
{
    return dynamic_cast<UObject*>(const_cast<I*>(Interface));
}
} // namespace TessaronReflection

namespace TessaronCastDetail
{
template <typename From> UObject* ToObject(From* Source)
{
    if constexpr (std::is_base_of_v<UObject, From>)
    {
        return const_cast<UObject*>(static_cast<const UObject*>(Source));
    }
    else
    {
        return dynamic_cast<UObject*>(const_cast<std::remove_const_t<From>*>(Source));
    }
}
} // namespace TessaronCastDetail

// Checked downcast by reflected class; to and from interfaces (I classes) through the C++ type.
template <typename To, typename From> To* Cast(From* Source)
{
    if (!Source)
    {
        return nullptr;
    }
    UObject* Object = TessaronCastDetail::ToObject(Source);
    if constexpr (std::is_base_of_v<UObject, To>)
    {
        return Object && Object->IsA(To::StaticClass()) ? static_cast<To*>(Object) : nullptr;
    }
    else
    {
        return dynamic_cast<To*>(Object);
    }
}

template <typename To, typename From> const To* Cast(const From* Source)
{
    return Cast<To>(const_cast<From*>(Source));
}

// Like Cast, but a null or mismatching object is a fatal error.
template <typename To, typename From> To* CastChecked(From* Source)
{
    To* Result = Cast<To>(Source);
    if (!Result)
    {
        LowLevelFatalError("CastChecked failed: %s is not a %s", Source ? *TessaronCastDetail::ToObject(Source)->GetFullName() : "null",
                           typeid(To).name());
    }
    return Result;
}

template <typename To, typename From> To* ExactCast(From* Source);
