#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

#include <functional>

// Creating, finding and loading objects. Everything here runs on the game thread.

// The package of runtime objects ("/Engine/Transient"); the default outer of NewObject.
UPackage* GetTransientPackage();
// Finds or creates the package of that name ("/Game/Dir/Asset").
UPackage* CreatePackage(const TCHAR* PackageName);

// "ClassName_N", unique within Outer; N counts per class for the whole run.
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);
// Names may not contain " ' , . : / | & ! ~ @ # ( ) { } [ ] = ; ^ % $ ` or white space
// (packages may contain '/'); OutReason says which character was found.
bool IsValidObjectName(const FString& Name, bool bPackage, FString* OutReason = nullptr);

// Makes an object of Class (a subclass of what the caller asked for). A null Outer means the
// transient package; a None name makes a unique "ClassName_N". Fatal for an abstract class,
// an invalid name or a name already taken in Outer by a live object (a pending-kill holder
// of the name is renamed out of the way).
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);

template <typename T> T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    if (!Class || !Class->IsChildOf(T::StaticClass()))
    {
        LowLevelFatalError("NewObject: %s is not a subclass of %s", Class ? *Class->GetName() : "null class", *T::StaticClass()->GetName());
    }
    return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}
template <typename T> T* NewObject(UObject* Outer = nullptr)
{
    return NewObject<T>(Outer, T::StaticClass());
}
template <typename T> T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
    return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}
template <typename T> T* NewObject(UObject* Outer, const TCHAR* Name, EObjectFlags Flags = RF_NoFlags)
{
    return NewObject<T>(Outer, T::StaticClass(), FName(Name), Flags);
}

// From a constructor: makes a subobject of the object being constructed (outer = it).
UObject* CreateDefaultSubobject(UClass* Class, FName Name);
template <typename T> T* CreateDefaultSubobject(FName Name)
{
    return static_cast<T*>(CreateDefaultSubobject(T::StaticClass(), Name));
}

// A copy of Source under NewOuter: same class, every property copied, and references to
// objects inside Source pointing at their copies.
UObject* StaticDuplicateObject(const UObject* Source, UObject* NewOuter, FName NewName = NAME_None);
template <typename T> T* DuplicateObject(const T* Source, UObject* NewOuter, FName NewName = NAME_None)
{
    return static_cast<T*>(StaticDuplicateObject(Source, NewOuter, NewName));
}

// Finds a live object. With a null Outer, Name is a full path ("/Game/Dir/Asset.Asset:Sub");
// with an Outer, a name or a path relative to it ("Asset:Sub.Object"). Null when the object
// is missing or not of Class (exactly Class with bExactClass). Pending-kill objects are found
// only by FindObjectFast with bEvenIfPendingKill.
UObject* StaticFindObject(const UClass* Class, const UObject* Outer, const TCHAR* Name, bool bExactClass = false);
UObject* FindObjectFast(const UObject* Outer, FName Name, bool bEvenIfPendingKill = false);
template <typename T> T* FindObject(const UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
    return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}
template <typename T> T* FindObjectChecked(const UObject* Outer, const TCHAR* Name)
{
    T* Found = FindObject<T>(Outer, Name);
    if (!Found)
    {
        LowLevelFatalError("FindObjectChecked: no %s named %s", *T::StaticClass()->GetName(), Name);
    }
    return Found;
}

// Reflected types by "/Script/Module.Name", "Name" or the C++ name ("UFamilyBase").
UClass* FindClassByName(const FString& NameOrPath);
UScriptStruct* FindStructByName(const FString& NameOrPath);
UEnum* FindEnumByName(const FString& NameOrPath);

// Loading: the Engine module installs the hook that loads a content asset by path. Returns
// what the hook made, or null.
using FLoadObjectHook = std::function<UObject*(UClass* Class, const FString& Path)>;
void SetLoadObjectHook(FLoadObjectHook Hook);
// The object in memory, else the hook's; null (with a warning) when neither has it.
UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Name);
template <typename T> T* LoadObject(UObject* Outer, const TCHAR* Name)
{
    return Cast<T>(StaticLoadObject(T::StaticClass(), Outer, Name));
}

// Class default objects.
template <typename T> const T* GetDefault()
{
    return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}
template <typename T> T* GetMutableDefault()
{
    return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}
template <typename T> const T* GetDefault(UClass* Class)
{
    return Class && Class->IsChildOf(T::StaticClass()) ? static_cast<const T*>(Class->GetDefaultObject()) : nullptr;
}

// Called with every object just before it is deleted (index-keyed caches drop it here).
using FObjectDestroyedListener = std::function<void(UObject* Object)>;
int32 AddObjectDestroyedListener(FObjectDestroyedListener Listener);
void RemoveObjectDestroyedListener(int32 Handle);

// Number of live objects (for tests and statistics).
int32 GetNumLiveObjects();
