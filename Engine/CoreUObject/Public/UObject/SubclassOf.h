#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

#include <cstddef>

// A class reference limited to T and its subclasses; reflected as a class property.
template <typename T> class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(std::nullptr_t) {}
    TSubclassOf(UClass* InClass) : Class(InClass) {}
    template <typename U>
        requires std::is_base_of_v<T, U>
    TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
    {
    }

    // Null when the class is not T or a subclass of it.
    UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
    operator UClass*() const { return Get(); }
    UClass* operator->() const { return Get(); }
    UClass* operator*() const { return Get(); }
    T* GetDefaultObject() const
    {
        UClass* Valid = Get();
        return Valid ? static_cast<T*>(Valid->GetDefaultObject()) : nullptr;
    }

    bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
    bool operator==(const UClass* Other) const { return Class == Other; }
    friend uint32 GetTypeHash(const TSubclassOf& Value) { return GetTypeHash(Value.Class); }

private:
    UClass* Class = nullptr;
};

static_assert(sizeof(TSubclassOf<UObject>) == sizeof(UClass*));
