#include "ObjectInternals.h"

#include "UObject/WeakObjectPtr.h"

#include <atomic>

namespace
{
// Found once: the array lives as long as the process, and weak pointers are read in every loop
// over the game's objects. A plain pointer, set on first use, costs a load where a guarded static
// or a call across the library would cost a call.
std::atomic<const FUObjectArray*> KnownObjectArray{nullptr};

inline const FUObjectArray& ObjectArray()
{
    const FUObjectArray* Array = KnownObjectArray.load(std::memory_order_acquire);
    if (!Array)
    {
        Array = &FUObjectArray::Get();
        KnownObjectArray.store(Array, std::memory_order_release);
    }
    return *Array;
}
} // namespace

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
    if (Object)
    {
        ObjectIndex = Object->GetUniqueID();
        ObjectSerialNumber = ObjectArray().GetSerialNumber(ObjectIndex);
    }
    else
    {
        Reset();
    }
    return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
    if (ObjectIndex == INDEX_NONE)
    {
        return nullptr;
    }
    const FUObjectArray& Array = ObjectArray();
    UObject* Object = Array.GetObject(ObjectIndex);
    if (!Object || Array.GetSerialNumber(ObjectIndex) != ObjectSerialNumber || (!bEvenIfPendingKill && Object->IsPendingKill()))
    {
        return nullptr;
    }
    return Object;
}
