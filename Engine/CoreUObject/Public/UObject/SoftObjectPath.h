#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

// The path of an object that may not be in memory: the asset path "/Game/Dir/Name.Name" and
// a sub path inside it ("PersistentLevel.Node_12"), written "/Game/Dir/Name.Name:Sub.Path".
struct FSoftObjectPath
{
    FSoftObjectPath() = default;
    // "None" and "" give the null path; a package name "/Game/Dir/Name" means "/Game/Dir/Name.Name".
    FSoftObjectPath(const FString& Path) { SetPath(Path); }
    FSoftObjectPath(const TCHAR* Path) { SetPath(Path); }
    FSoftObjectPath(FName InAssetPathName, FString InSubPathString) : AssetPathName(InAssetPathName), SubPathString(std::move(InSubPathString)) {}
    FSoftObjectPath(const UObject* Object);

    static UScriptStruct* StaticStruct();

    void SetPath(const FString& Path);
    void Reset()
    {
        AssetPathName = NAME_None;
        SubPathString.Empty();
    }
    FString ToString() const;
    FName GetAssetPathName() const { return AssetPathName; }
    FString GetAssetPathString() const { return AssetPathName.IsNone() ? FString() : AssetPathName.ToString(); }
    const FString& GetSubPathString() const { return SubPathString; }
    // "/Game/Dir/Name".
    FString GetLongPackageName() const;
    // "Name".
    FString GetAssetName() const;
    bool IsNull() const { return AssetPathName.IsNone(); }
    bool IsValid() const { return !IsNull(); }
    bool IsAsset() const { return !IsNull() && SubPathString.IsEmpty(); }

    // The object when it is in memory (and not pending kill).
    UObject* ResolveObject() const;
    // The object in memory, else what the loader hook (SetLoadObjectHook) loads.
    UObject* TryLoad() const;

    // Text form: the path, quoted with PPF_Delimited; "None" when null.
    bool ExportTextItem(FString& Out, uint32 PortFlags) const;
    bool ImportTextItem(const TCHAR*& Buffer, uint32 PortFlags, FString* OutError);

    bool operator==(const FSoftObjectPath& Other) const { return AssetPathName == Other.AssetPathName && SubPathString == Other.SubPathString; }
    friend uint32 GetTypeHash(const FSoftObjectPath& Path) { return HashCombine(GetTypeHash(Path.AssetPathName), GetTypeHash(Path.SubPathString)); }

private:
    friend struct Z_Reflect_FSoftObjectPath;
    FName AssetPathName;
    FString SubPathString;
};

struct FSoftClassPath : FSoftObjectPath
{
    using FSoftObjectPath::FSoftObjectPath;
    FSoftClassPath() = default;
    FSoftClassPath(const UClass* Class) : FSoftObjectPath(static_cast<const UObject*>(Class)) {}
    static UScriptStruct* StaticStruct();
    UClass* ResolveClass() const { return Cast<UClass>(ResolveObject()); }
    UClass* TryLoadClass() const { return Cast<UClass>(TryLoad()); }
};

// A soft reference: a path plus a weak cache of the object it resolved to.
struct FSoftObjectPtr
{
    FSoftObjectPtr() = default;
    FSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
    FSoftObjectPtr(const UObject* Object) : Path(Object), Cached(Object) {}

    // The object when in memory; never loads.
    UObject* Get() const;
    UObject* LoadSynchronous() const;
    const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
    FString ToString() const { return Path.ToString(); }
    bool IsNull() const { return Path.IsNull(); }
    // Points at an object that is in memory now.
    bool IsValid() const { return Get() != nullptr; }
    // Has a path whose object is not in memory.
    bool IsPending() const { return !IsNull() && !IsValid(); }
    void Reset()
    {
        Path.Reset();
        Cached.Reset();
    }

    bool operator==(const FSoftObjectPtr& Other) const { return Path == Other.Path; }
    friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.Path); }

private:
    FSoftObjectPath Path;
    mutable FWeakObjectPtr Cached;
};

template <typename T> class TSoftObjectPtr : public FSoftObjectPtr
{
public:
    TSoftObjectPtr() = default;
    TSoftObjectPtr(std::nullptr_t) {}
    TSoftObjectPtr(const FSoftObjectPath& InPath) : FSoftObjectPtr(InPath) {}
    TSoftObjectPtr(const T* Object) : FSoftObjectPtr(Object) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TSoftObjectPtr(const TSoftObjectPtr<U>& Other) : FSoftObjectPtr(Other)
    {
    }

    T* Get() const { return Cast<T>(FSoftObjectPtr::Get()); }
    T* LoadSynchronous() const { return Cast<T>(FSoftObjectPtr::LoadSynchronous()); }
    T* operator->() const { return Get(); }
    FString GetAssetName() const { return ToSoftObjectPath().GetAssetName(); }
    FString GetLongPackageName() const { return ToSoftObjectPath().GetLongPackageName(); }
    bool operator==(const TSoftObjectPtr& Other) const { return FSoftObjectPtr::operator==(Other); }
};

template <typename T> class TSoftClassPtr : public FSoftObjectPtr
{
public:
    TSoftClassPtr() = default;
    TSoftClassPtr(std::nullptr_t) {}
    TSoftClassPtr(const FSoftObjectPath& InPath) : FSoftObjectPtr(InPath) {}
    TSoftClassPtr(const UClass* Class) : FSoftObjectPtr(static_cast<const UObject*>(Class)) {}
    template <typename U>
        requires std::is_base_of_v<T, U>
    TSoftClassPtr(const TSoftClassPtr<U>& Other) : FSoftObjectPtr(Other)
    {
    }

    // Null unless the class is in memory and is T or a subclass.
    UClass* Get() const { return Limit(Cast<UClass>(FSoftObjectPtr::Get())); }
    UClass* LoadSynchronous() const { return Limit(Cast<UClass>(FSoftObjectPtr::LoadSynchronous())); }
    FString GetAssetName() const { return ToSoftObjectPath().GetAssetName(); }
    bool operator==(const TSoftClassPtr& Other) const { return FSoftObjectPtr::operator==(Other); }

private:
    static UClass* Limit(UClass* Class) { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
};
