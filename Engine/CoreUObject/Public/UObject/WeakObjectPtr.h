/*
 * Refers to an object by two integers instead of a pointer, so each read has to look the object up
 * again through the untyped Get. The typed template adds casts, dereferencing and conversions,
 * with no state of its own. Hashing and comparing two references use only the stored integers, so
 * neither result changes when the object dies.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectBase.h"

// A reference that does not keep its object alive: the object's index plus its serial number.
// It reads null once the object is pending kill or destroyed.
struct FWeakObjectPtr
{
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* Object) { *this = Object; }
    FWeakObjectPtr& operator=(const UObject* Object);

    UObject* Get() const { return Get(false); }
    UObject* Get(bool bEvenIfPendingKill) const;
    bool IsValid() const { return Get() != nullptr; }
    // Was set to an object that is gone (or pending kill) now.
    bool IsStale() const { return ObjectIndex != INDEX_NONE && !IsValid(); }
    // Tests the stored index only: a reference whose object has died is stale, not explicitly
    // null, although Get returns null for both.
    bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }
    void Reset()
    {
        ObjectIndex = INDEX_NONE;
        ObjectSerialNumber = 0;
    }
    int32 GetObjectIndex() const { return ObjectIndex; }
    int32 GetSerialNumber() const { return ObjectSerialNumber; }

    bool operator==(const FWeakObjectPtr& Other) const
    {
        return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
    }
    friend uint32 GetTypeHash(const FWeakObjectPtr& Weak)
    {
        // The unsigned product wraps by design: index 2 with serial 5 gives 1013904226 ^ 5 =
        // 1013904231.
        return static_cast<uint32>(Weak.ObjectIndex) * 2654435761u ^ static_cast<uint32>(Weak.ObjectSerialNumber);
    }

private:
    int32 ObjectIndex = INDEX_NONE;
    int32 ObjectSerialNumber = 0;
};

template <typename T> class TWeakObjectPtr : public FWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    TWeakObjectPtr(const T* Object) : FWeakObjectPtr(Object) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : FWeakObjectPtr(Other)
    {
    }
    TWeakObjectPtr& operator=(const T* Object)
    {
        FWeakObjectPtr::operator=(Object);
        return *this;
    }

    T* Get() const { return static_cast<T*>(FWeakObjectPtr::Get()); }
    T* Get(bool bEvenIfPendingKill) const { return static_cast<T*>(FWeakObjectPtr::Get(bEvenIfPendingKill)); }
    T* operator->() const { return Get(); }
    // The object must be live here, since a stale or null reference makes Get return null.
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsValid(); }

    bool operator==(const TWeakObjectPtr& Other) const { return FWeakObjectPtr::operator==(Other); }
    // Compares the resolved object, so a stale reference equals nullptr here, yet differs from a
    // reset TWeakObjectPtr in the overload above.
    bool operator==(const T* Object) const { return Get() == Object; }
};

template <typename T> TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
    return TWeakObjectPtr<T>(Object);
}
