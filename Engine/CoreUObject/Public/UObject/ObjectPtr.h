/*
 * Wraps one T* and converts to and from it implicitly, so it can stand where a raw pointer is
 * expected. Copying or destroying it counts nothing and frees nothing.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectBase.h"

#include <cstddef>

// A hard object reference with the layout of a raw pointer; reflected like T*.
template <typename T> class TObjectPtr
{
public:
    TObjectPtr() = default;
    TObjectPtr(std::nullptr_t) {}
    TObjectPtr(T* InObject) : Object(InObject) {}
    // Accepts only pointers that convert implicitly, so derived to base works and a downcast needs
    // Cast.
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TObjectPtr(const TObjectPtr<U>& Other) : Object(Other.Get())
    {
    }

    T* Get() const { return Object; }
    operator T*() const { return Object; }
    T* operator->() const { return Object; }
    T& operator*() const { return *Object; }
    explicit operator bool() const { return Object != nullptr; }

    bool operator==(const TObjectPtr& Other) const { return Object == Other.Object; }
    bool operator==(const T* Other) const { return Object == Other; }
    bool operator==(std::nullptr_t) const { return Object == nullptr; }
    friend uint32 GetTypeHash(const TObjectPtr& Ptr) { return GetTypeHash(Ptr.Object); }

private:
    T* Object = nullptr;
};

// An added member or virtual function would break the raw pointer layout and stop the build here.
static_assert(sizeof(TObjectPtr<UObject>) == sizeof(UObject*));
